// Who may ask: on loopback anyone on the machine; beyond it only a request
// that carries the secret of the token file, as an "Authorization: Bearer"
// header or as the cookie that /login sets.
#ifndef ZOL_WEB_ACCESS_H_
#define ZOL_WEB_ACCESS_H_

#include <string>

namespace zol {
namespace web {

inline constexpr size_t kShortestToken = 32;
inline constexpr const char* kCookieName = "zolweb";

// Reads the token file: its text without the line end; at least 32
// characters, printable and without blanks (it travels in a header).
// False with *why otherwise.
bool ReadTokenFile(const std::string& path, std::string* token, std::string* why);

// Whether `host` is a loopback address (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const std::string& host);

class Access {
 public:
  Access() = default;  // no token: every request passes
  explicit Access(std::string token);

  bool required() const { return !token_.empty(); }
  // The request's Authorization and Cookie headers.
  bool Allows(const std::string& authorization, const std::string& cookie) const;
  // Whether a token typed at /login is the secret.
  bool Matches(const std::string& token) const;
  // The cookie's value: a hash of the secret, so the cookie is not it.
  const std::string& cookie_value() const { return cookie_value_; }

 private:
  std::string token_;
  std::string cookie_value_;
};

// Compares in a time that does not depend on where the texts differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ACCESS_H_
