// The accounts of the web view (--users FILE): a line a person, their name,
// their role and a salted hash of their passphrase or PIN (PBKDF2-SHA256 of
// libcrypto), never the secret itself:
//
//   # zolweb accounts: NAME ROLE pbkdf2-sha256$ITERATIONS$SALT$HASH
//   ANNA close pbkdf2-sha256$600000$9f2c...$51ab...
#ifndef ZOL_WEB_SIGNIN_ACCOUNTS_H_
#define ZOL_WEB_SIGNIN_ACCOUNTS_H_

#include <string>
#include <vector>

#include "web/signin/sessions.h"

namespace zol {
namespace web {

inline constexpr int kHashIterations = 600000;
inline constexpr size_t kShortestSecret = 4;  // a PIN
inline constexpr size_t kLongestSecret = 128;
inline constexpr size_t kLongestUsersFile = 1024 * 1024;

struct Account {
  std::string name;
  Role role = Role::kView;
  std::string hash;  // "pbkdf2-sha256$ITERATIONS$SALT$HASH", hex
};

// A name: 1 to 20 letters, digits, ".", "_" or "-".
bool ValidAccountName(const std::string& name);
// A secret: 4 to 128 characters, no line end. False with *why.
bool ValidSecret(const std::string& secret, std::string* why);

// The hash of a secret with a new random salt.
std::string HashSecret(const std::string& secret, int iterations = kHashIterations);
// Whether the secret is the one hashed; the hash's bytes are compared in a
// time that does not depend on where they differ.
bool SecretMatches(const std::string& secret, const std::string& hash);

class Accounts {
 public:
  // Reads the users file by the rules of a secret file (a regular file
  // only its owner may read or write). A missing file is no accounts when
  // `missing_is_empty` (the first --add-user makes it). False with *why.
  bool Load(const std::string& path, bool missing_is_empty, std::string* why);
  // Writes the accounts to `path` (mode 600, synced, put in place at once).
  bool Save(const std::string& path, std::string* why) const;

  const Account* Find(const std::string& name) const;
  // Adds the account, or replaces the one of its name.
  void Put(const Account& account);
  bool Remove(const std::string& name);
  // Whether `secret` is the named person's; false for a name there is not,
  // after as long a check as for one there is.
  bool Verify(const std::string& name, const std::string& secret, Role* role) const;
  size_t size() const { return accounts_.size(); }

 private:
  std::vector<Account> accounts_;
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SIGNIN_ACCOUNTS_H_
