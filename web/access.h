// Who may ask. Without a token file or accounts: anyone on the machine
// (the view then listens on loopback only). With a token file: a request
// that carries its secret as an "Authorization: Bearer" header, or the
// cookie of a session signed in with it. With accounts (--users): the
// cookie of a session a person signed in with their name and secret. The
// users file is read again when it changes (--add-user, --remove-user while
// the view runs): a new person signs in at once, a removed one's sessions
// end, a changed role holds from the next request.
#ifndef ZOL_WEB_ACCESS_H_
#define ZOL_WEB_ACCESS_H_

#include <mutex>
#include <string>

#include "storage/raw_file.h"
#include "web/http/message.h"
#include "web/signin/accounts.h"
#include "web/signin/lockout.h"
#include "web/signin/sessions.h"

namespace zol {
namespace web {

inline constexpr size_t kShortestToken = 32;
inline constexpr size_t kLongestTokenFile = 4096;
inline constexpr const char* kCookieName = "zolweb";
// The name of a session signed in with the token: no account's name (those
// are letters, digits, ".", "_" and "-" alone).
inline constexpr const char* kTokenSessionName = "the token";

// Reads the token file by the rules of a secret file: its text without the
// line end; at least 32 characters, printable and without blanks (it
// travels in a header). False with *why, naming the fix, otherwise.
bool ReadTokenFile(const std::string& path, std::string* token, std::string* why);

// Whether `host` is a loopback address (127.0.0.0/8, ::1, localhost).
bool IsLoopback(const std::string& host);

// The one who sent a request.
struct Visitor {
  bool allowed = false;    // may read the pages
  bool signed_in = false;  // has a session: its forms can post
  std::string session;     // the cookie's value
  Session who;             // the session's name, role and form token
};

class Access {
 public:
  Access() = default;  // no token, no accounts: every request passes
  explicit Access(std::string token, Accounts* accounts = nullptr);
  // The file the accounts were read from, to be read again when it changes.
  void WatchUsersFile(const std::string& path);

  bool required() const { return !token_.empty() || accounts_ != nullptr; }
  bool has_token() const { return !token_.empty(); }
  bool has_accounts() const { return accounts_ != nullptr; }
  // Whether `secret` is the named person's, by the users file as it now is.
  bool Verify(const std::string& name, const std::string& secret, Role* role);
  Sessions& sessions() { return sessions_; }
  Lockout& lockout() { return lockout_; }

  // The request's Authorization and Cookie headers.
  Visitor Identify(const std::string& authorization, const std::string& cookie);
  Visitor Identify(const http::Request& request);
  bool Allows(const std::string& authorization, const std::string& cookie) {
    return Identify(authorization, cookie).allowed;
  }
  // Whether a token typed at /login is the secret.
  bool Matches(const std::string& token) const;

 private:
  // Reads the users file again when it has changed since it was last read.
  void ReadUsersFileIfChanged();
  // The accounts as the users file now holds them (a copy, so that the slow
  // check of a secret holds no lock).
  Accounts CurrentAccounts();
  // The named person's role as the users file now gives it: false when it
  // names them no more. Every request of a session asks: no copy is made.
  bool CurrentRole(const std::string& name, Role* role);

  std::string token_;
  Accounts* accounts_ = nullptr;
  std::string users_path_;
  FileIdentity users_seen_;
  std::mutex users_mutex_;
  Sessions sessions_;
  Lockout lockout_;
};

// The value of cookie `name` in a Cookie header ("a=1; zolweb=...").
std::string CookieValue(const std::string& header, const std::string& name);

// Compares in a time that does not depend on where the texts differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_ACCESS_H_
