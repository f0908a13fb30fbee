// The password of a database address kept out of every message: libpq
// repeats parts of a connection string it cannot read, and a server's
// message may quote what it was sent.
#ifndef ZOL_DATABASE_REDACTION_H_
#define ZOL_DATABASE_REDACTION_H_

#include <string>
#include <vector>

namespace zol {

// The secrets a connection string holds: the password of a
// postgresql://user:password@host URL (as written and percent-decoded) and
// the value of a password= keyword, also when the string is not well formed.
std::vector<std::string> SecretsOf(const std::string& connection);

// `message` in one line (its line breaks and tabs as blanks, runs of blanks
// as one, no blank at either end), every secret replaced by "***".
std::string OneLineWithout(const std::string& message, const std::vector<std::string>& secrets);

}  // namespace zol

#endif  // ZOL_DATABASE_REDACTION_H_
