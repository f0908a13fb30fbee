/*
 * Turns secrets into salted PBKDF2 hashes and keeps the accounts that hold them, in memory and in
 * a text file of one account a line. HashSecret makes a hash, and SecretMatches takes it apart
 * again and derives a key from the offered secret to compare. Load checks each line before it
 * hands the account to Put, and Verify goes through Find and SecretMatches. What Put and Remove
 * change stays in memory until Save is called.
 */
#include "web/signin/accounts.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <sstream>

#include "web/signin/secret_file.h"

namespace zol {
namespace web {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr const char* kScheme = "pbkdf2-sha256";

// The high four bits come first: the byte 0xa7 gives "a7".
std::string Hex(const unsigned char* bytes, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 15];
  }
  return hex;
}

// Takes lower case only, which is what Hex writes; -1 for anything else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An odd length is refused first, so hex[i + 1] is there in every round. "0a" gives 0 * 16 + 10,
// the byte 10. After false, *bytes may hold the part read so far.
bool FromHex(const std::string& hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string Derive(const std::string& secret, const std::string& salt, int iterations) {
  unsigned char key[kKeyBytes];
  PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), iterations, EVP_sha256(), kKeyBytes, key);
  return std::string(reinterpret_cast<const char*>(key), kKeyBytes);
}

// "pbkdf2-sha256$600000$SALT$KEY" into its parts; false when it is not one.
bool SplitHash(const std::string& hash, int* iterations, std::string* salt, std::string* key) {
  std::vector<std::string> parts;
  std::stringstream in(hash);
  for (std::string part; std::getline(in, part, '$');) parts.push_back(part);
  // At most eight digits, so the largest count is 99999999: it fits a 32-bit int and std::stoi
  // cannot throw.
  if (parts.size() != 4 || parts[0] != kScheme || parts[1].empty() || parts[1].size() > 8 ||
      parts[1].find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *iterations = std::stoi(parts[1]);
  // The key's length is checked here because SecretMatches compares kKeyBytes bytes without
  // looking at the size.
  return *iterations >= 1000 && FromHex(parts[2], salt) && FromHex(parts[3], key) &&
         key->size() == kKeyBytes;
}

}  // namespace

// With no space or "$" allowed, a name stays one field of its line in the users file; "#" is out
// too, or Load would skip the line as a comment.
bool ValidAccountName(const std::string& name) {
  if (name.empty() || name.size() > 20) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

bool ValidSecret(const std::string& secret, std::string* why) {
  if (secret.size() < kShortestSecret || secret.size() > kLongestSecret) {
    *why = "a secret has 4 to 128 characters";
    return false;
  }
  for (char c : secret) {
    if (c == '\n' || c == '\r' || c == '\0') {
      *why = "a secret is one line";
      return false;
    }
  }
  return true;
}

// A fresh salt each time, so the same secret hashed twice gives two different texts. `iterations`
// has to lie between 1000 and 99999999, or SplitHash will refuse the result.
std::string HashSecret(const std::string& secret, int iterations) {
  unsigned char salt[kSaltBytes];
  if (RAND_bytes(salt, kSaltBytes) != 1)
    throw std::runtime_error("the system gives no random bytes");
  std::string salt_text(reinterpret_cast<const char*>(salt), kSaltBytes);
  std::string key = Derive(secret, salt_text, iterations);
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt, kSaltBytes) +
         "$" + Hex(reinterpret_cast<const unsigned char*>(key.data()), key.size());
}

// A malformed hash matches no secret. CRYPTO_memcmp takes the same time wherever the first
// difference lies.
bool SecretMatches(const std::string& secret, const std::string& hash) {
  int iterations = 0;
  std::string salt, key;
  if (!SplitHash(hash, &iterations, &salt, &key)) return false;
  std::string derived = Derive(secret, salt, iterations);
  return CRYPTO_memcmp(derived.data(), key.data(), kKeyBytes) == 0;
}

// The accounts held before are dropped first, even when the read then fails. With
// `missing_is_empty`, only a file that does not exist counts as an empty list; other errors are
// left to ReadSecretFile to report.
bool Accounts::Load(const std::string& path, bool missing_is_empty, std::string* why) {
  accounts_.clear();
  if (missing_is_empty && ::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return true;
  std::string text;
  if (!ReadSecretFile(path, "users file", kLongestUsersFile, &text, why)) return false;
  std::stringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the message gives the line's number
    // as an editor shows it.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    Account account;
    std::string role, rest;
    int iterations = 0;
    std::string salt, key;
    // Exactly three fields: a fourth one refuses the line. The hash is split only to check its
    // form; the account keeps the text.
    if (!(fields >> account.name >> role >> account.hash) || (fields >> rest) ||
        !ValidAccountName(account.name) || !RoleFromName(role, &account.role) ||
        !SplitHash(account.hash, &iterations, &salt, &key)) {
      *why = "line " + std::to_string(number) + " of the users file " + path +
             " is not NAME ROLE HASH: make it again with zolweb --add-user";
      return false;
    }
    Put(account);
  }
  return true;
}

bool Accounts::Save(const std::string& path, std::string* why) const {
  std::string text = "# zolweb accounts: NAME ROLE pbkdf2-sha256$ITERATIONS$SALT$HASH\n";
  for (const Account& account : accounts_) {
    text += account.name + " " + RoleName(account.role) + " " + account.hash + "\n";
  }
  // Written beside the old file and renamed over it, so a failure on the way leaves the old
  // accounts in place.
  std::string temporary = path + ".new";
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  size_t written = 0;
  while (ok && written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  // The contents must be on the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    *why = "cannot write the users file " + path;
  }
  return ok;
}

// The pointer leads into accounts_: do not keep it across Put, Remove or Load.
const Account* Accounts::Find(const std::string& name) const {
  for (const Account& account : accounts_) {
    if (account.name == name) return &account;
  }
  return nullptr;
}

// Replaces the account of the same name, so names stay unique and of two lines with one name in
// the file the later wins.
void Accounts::Put(const Account& account) {
  for (Account& known : accounts_) {
    if (known.name == account.name) {
      known = account;
      return;
    }
  }
  accounts_.push_back(account);
}

bool Accounts::Remove(const std::string& name) {
  for (auto i = accounts_.begin(); i != accounts_.end(); ++i) {
    if (i->name == name) {
      accounts_.erase(i);
      return true;
    }
  }
  return false;
}

bool Accounts::Verify(const std::string& name, const std::string& secret, Role* role) const {
  // A name there is not costs as long as one there is: the time of an
  // answer does not tell which names exist.
  static const std::string kNobody = HashSecret("no such account");
  const Account* account = Find(name);
  bool matches = SecretMatches(secret, account ? account->hash : kNobody);
  // `!account` is still needed after the comparison: the text hashed into kNobody would otherwise
  // match for an unknown name. *role is set only on success.
  if (!account || !matches) return false;
  *role = account->role;
  return true;
}

}  // namespace web
}  // namespace zol
