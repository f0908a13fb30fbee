#include "base/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace zol {
namespace {

TEST(Crc32Test, IsTheZipCrc32) {
  // The standard check value of the zip CRC-32 for "123456789".
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("", 0), 0u);
  // Eight bytes at a time and the bytes after them agree with the CRC taken
  // a bit at a time, whatever the length and alignment.
  auto bit_by_bit = [](const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : text) {
      crc ^= static_cast<unsigned char>(c);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  std::string text;
  for (int i = 0; i < 40; ++i) text.push_back(static_cast<char>(i * 37 + 200));
  for (size_t start = 0; start < 3; ++start) {
    for (size_t length = 0; start + length <= text.size(); ++length) {
      std::string piece = text.substr(start, length);
      EXPECT_EQ(Crc32(text.data() + start, length), bit_by_bit(piece)) << start << " " << length;
    }
  }
}

}  // namespace
}  // namespace zol
