// The SHA-256 of a file's bytes, as the 64 lower-case hex digits that
// sha256sum prints, so an operator can compare a back-up by hand.
#ifndef ZOL_STORAGE_SHA256_H_
#define ZOL_STORAGE_SHA256_H_

#include <string>

namespace zol {

std::string Sha256Hex(const std::string& bytes);

}  // namespace zol

#endif  // ZOL_STORAGE_SHA256_H_
