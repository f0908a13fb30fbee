/*
 * Hashes the whole string in one EVP_Digest call and spells each digest byte as two hex digits; a
 * failure in OpenSSL throws std::runtime_error.
 */
#include "storage/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zol {

std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: 0xA7 gives 'a', then '7'.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

}  // namespace zol
