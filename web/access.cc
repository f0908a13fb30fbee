/*
 * Decides whether a request may be answered and in whose name. Identify tries the session cookie
 * first, then lets the request pass if no token or accounts are set, and last compares a bearer
 * token. Before an account or a role is looked up, the users file is checked for a change and
 * loaded anew if need be. The accounts, the file's path and its last seen identity are shared
 * between requests under users_mutex_.
 */
#include "web/access.h"

#include <arpa/inet.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "storage/file_system.h"
#include "web/signin/secret_file.h"

namespace zol {
namespace web {

std::string CookieValue(const std::string& header, const std::string& name) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(at, end - at);
    size_t start = pair.find_first_not_of(' ');
    if (start != std::string::npos) pair = pair.substr(start);
    // The "=" is part of the comparison, so "zolweb2=x" does not pass for zolweb. In "a=1;
    // zolweb=abc" the second pair loses its blank and yields "abc".
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return "";
}

bool ReadTokenFile(const std::string& path, std::string* token, std::string* why) {
  std::string secret;
  if (!ReadSecretFile(path, "token file", kLongestTokenFile, &secret, why)) return false;
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
  const std::string make =
      " (for example: head -c 32 /dev/urandom | base64 > " + path + "; chmod 600 " + path + ")";
  for (char c : secret) {
    // A byte above 127 is refused whether char is signed (negative, so below the blank) or
    // unsigned (above "~").
    if (c <= ' ' || c > '~') {
      *why = "the token file " + path +
             " must hold one line of printable characters without blanks" + make;
      return false;
    }
  }
  if (secret.empty()) {
    *why =
        "the token file " + path + " is empty: it needs a secret of at least 32 characters" + make;
    return false;
  }
  if (secret.size() < kShortestToken) {
    *why = "the token in " + path + " is too short: it needs at least 32 characters" + make;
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

Access::Access(std::string token, Accounts* accounts)
    : token_(std::move(token)), accounts_(accounts) {}

void Access::WatchUsersFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(users_mutex_);
  users_path_ = path;
  PosixFileSystem().IdentityOf(path, &users_seen_);
}

void Access::ReadUsersFileIfChanged() {
  std::string path;
  FileIdentity seen;
  {
    std::lock_guard<std::mutex> lock(users_mutex_);
    if (users_path_.empty()) return;
    path = users_path_;
    seen = users_seen_;
  }
  // The file is looked at and loaded without the lock, into a local copy, so other requests need
  // not wait for the disk.
  FileIdentity now;
  Accounts fresh;
  std::string why;
  bool changed = PosixFileSystem().IdentityOf(path, &now) &&
                 (!now.Unchanged(seen) || now.status_changed_ns != seen.status_changed_ns);
  // A file that cannot be read as it should (its rights, a half-written
  // one) leaves the accounts as they were.
  if (!changed || !fresh.Load(path, false, &why)) return;
  std::lock_guard<std::mutex> lock(users_mutex_);
  *accounts_ = std::move(fresh);
  // This identity was taken before the load: if the file changes in between, the next call sees a
  // difference and reads again. After a failed load the old identity stays, so the next call tries
  // again.
  users_seen_ = now;
}

Accounts Access::CurrentAccounts() {
  ReadUsersFileIfChanged();
  std::lock_guard<std::mutex> lock(users_mutex_);
  return *accounts_;
}

bool Access::CurrentRole(const std::string& name, Role* role) {
  // Must come before the lock below: it takes the same mutex, which is not recursive.
  ReadUsersFileIfChanged();
  std::lock_guard<std::mutex> lock(users_mutex_);
  const Account* account = accounts_->Find(name);
  if (account) *role = account->role;
  return account != nullptr;
}

bool Access::Verify(const std::string& name, const std::string& secret, Role* role) {
  if (!accounts_) return false;
  return CurrentAccounts().Verify(name, secret, role);
}

bool SameSecret(const std::string& a, const std::string& b) {
  unsigned char differ = a.size() == b.size() ? 0 : 1;
  // Runs over the whole of `a` without an early exit; differing lengths have already set a bit
  // that no later step clears.
  for (size_t i = 0; i < a.size(); ++i) {
    differ |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  }
  return differ == 0;
}

bool Access::Matches(const std::string& token) const {
  // Without has_token() an empty text would match the empty token_.
  return has_token() && SameSecret(token, token_);
}

Visitor Access::Identify(const std::string& authorization, const std::string& cookie) {
  Visitor visitor;
  std::string id = CookieValue(cookie, kCookieName);
  if (!id.empty()) {
    std::optional<Session> session = sessions_.Use(id);
    // A person's session lasts while the users file names them, in the
    // role it now gives them.
    if (session && accounts_ && session->name != kTokenSessionName) {
      // Writes the role into this request's copy of the session; the next request asks again.
      if (!CurrentRole(session->name, &session->role)) {
        sessions_.End(id);
        session.reset();
      }
    }
    if (session) {
      visitor.allowed = visitor.signed_in = true;
      visitor.session = id;
      visitor.who = *session;
      return visitor;
    }
  }
  // A cookie whose session has ended is no refusal by itself: the request goes on as if it had
  // none.
  if (!required()) {
    visitor.allowed = true;
    return visitor;
  }
  // The scheme's name is read in any case, as HTTP has it.
  const std::string bearer = "bearer ";
  bool is_bearer = has_token() && authorization.size() > bearer.size();
  for (size_t i = 0; is_bearer && i < bearer.size(); ++i) {
    is_bearer = std::tolower(static_cast<unsigned char>(authorization[i])) == bearer[i];
  }
  // substr runs only once is_bearer has proved the header longer than the prefix. Such a visitor
  // is allowed but not signed in.
  visitor.allowed = is_bearer && SameSecret(authorization.substr(bearer.size()), token_);
  return visitor;
}

Visitor Access::Identify(const http::Request& request) {
  return Identify(request.Header("authorization"), request.Header("cookie"));
}

}  // namespace web
}  // namespace zol
