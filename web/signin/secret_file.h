// The files that hold the web view's secrets (the token file, the users
// file): read only when they are what they claim to be.
#ifndef ZOL_WEB_SIGNIN_SECRET_FILE_H_
#define ZOL_WEB_SIGNIN_SECRET_FILE_H_

#include <cstddef>
#include <string>

namespace zol {
namespace web {

// Reads the file at `path` (`what` names it in a refusal: "token file"): a
// regular file, reached without following a link and opened without
// waiting (a pipe under its name is refused, never waited on), no larger
// than `most` bytes, that nobody but its owner may read or write. False
// with *why, a line naming the file and the fix, otherwise.
bool ReadSecretFile(const std::string& path, const std::string& what, size_t most,
                    std::string* bytes, std::string* why);

// "chmod 600 FILE": the fix for a file that others may read or write.
bool OwnerAlone(unsigned mode);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SIGNIN_SECRET_FILE_H_
