/*
 * Turns the text of a token file into a secret and tests requests against it. ReadTokenFile
 * delivers the token from which an Access is built, and the constructor derives the cookie value
 * from it once. Allows then accepts either the token itself in the header or the derived value in
 * the cookie, both compared by SameSecret. Access never asks IsLoopback, so a caller must combine
 * the two.
 */
#include "web/access.h"

#include <arpa/inet.h>
#include <openssl/sha.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace zol {
namespace web {
namespace {

// Gives 64 lower-case digits, high half of each byte first: 0x3f becomes "3f".
std::string HexSha256(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

// The value of cookie `name` in a Cookie header ("a=1; zolweb=...").
std::string CookieValue(const std::string& header, const std::string& name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(at, end - at);
    size_t start = pair.find_first_not_of(' ');
    if (start != std::string::npos) pair = pair.substr(start);
    // Including the "=" keeps a longer name such as "zolweb2" from matching. The first match wins.
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return "";
}

}  // namespace

bool ReadTokenFile(const std::string& path, std::string* token, std::string* why) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *why = "cannot read the token file " + path;
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string secret = text.str();
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
  for (char c : secret) {
    // Bytes above 127 fail one of the two tests whether char is signed or not.
    if (c <= ' ' || c > '~') {
      *why =
          "the token file " + path + " must hold one line of printable characters without blanks";
      return false;
    }
  }
  // An empty file gets past the loop and is refused here.
  if (secret.size() < kShortestToken) {
    *why = "the token in " + path +
           " is too short: it needs at least 32 characters (for "
           "example: head -c 32 /dev/urandom | base64 > " +
           path + ")";
    return false;
  }
  *token = secret;
  return true;
}

bool IsLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6;
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return std::equal(kLoopback, kLoopback + 16, v6.s6_addr);
  }
  return false;
}

// token_ is declared first and so initialized first; the hash must read token_, as the parameter
// has been moved from.
Access::Access(std::string token)
    : token_(std::move(token)), cookie_value_(HexSha256("zolweb session\n" + token_)) {}

bool SameSecret(const std::string& a, const std::string& b) {
  unsigned char differ = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    // A shorter b is padded with 0; the length test above has already settled the result.
    differ |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  }
  return differ == 0;
}

bool Access::Matches(const std::string& token) const {
  // Without a token nothing matches, not even an empty one.
  return required() && SameSecret(token, token_);
}

bool Access::Allows(const std::string& authorization, const std::string& cookie) const {
  if (!required()) return true;
  // The scheme's name is read in any case, as HTTP has it.
  const std::string bearer = "bearer ";
  bool is_bearer = authorization.size() > bearer.size();
  for (size_t i = 0; is_bearer && i < bearer.size(); ++i) {
    is_bearer = std::tolower(static_cast<unsigned char>(authorization[i])) == bearer[i];
  }
  if (is_bearer && SameSecret(authorization.substr(bearer.size()), token_)) {
    return true;
  }
  std::string value = CookieValue(cookie, kCookieName);
  return !value.empty() && SameSecret(value, cookie_value_);
}

}  // namespace web
}  // namespace zol
