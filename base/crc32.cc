#include "base/crc32.h"

namespace zol {
namespace {

// The tables for eight bytes at a time (slicing by 8): of_byte[0] is the
// classic table of one byte value; of_byte[k] gives the CRC of a byte
// followed by k zero bytes. A batch of work orders is 800 KB of journal.
struct CrcTables {
  uint32_t of_byte[8][256];
  constexpr CrcTables() : of_byte() {
    for (uint32_t byte = 0; byte < 256; ++byte) {
      uint32_t crc = byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      of_byte[0][byte] = crc;
    }
    for (int k = 1; k < 8; ++k) {
      for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t previous = of_byte[k - 1][byte];
        of_byte[k][byte] = (previous >> 8) ^ of_byte[0][previous & 0xFFu];
      }
    }
  }
};
constexpr CrcTables kCrc;

}  // namespace

uint32_t Crc32(const char* data, size_t size) {
  const auto* in = reinterpret_cast<const unsigned char*>(data);
  const auto& t = kCrc.of_byte;
  uint32_t crc = 0xFFFFFFFFu;
  for (; size >= 8; size -= 8, in += 8) {
    uint32_t low = crc ^ (uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 |
                          uint32_t{in[3]} << 24);
    crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
          t[4][low >> 24] ^ t[3][in[4]] ^ t[2][in[5]] ^ t[1][in[6]] ^ t[0][in[7]];
  }
  for (; size > 0; --size, ++in) crc = (crc >> 8) ^ t[0][(crc ^ *in) & 0xFFu];
  return ~crc;
}

}  // namespace zol
