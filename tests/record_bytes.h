// Record bytes for the tests, written out here field by field at their
// stored offsets and never through the system's own record codec, so that a
// fault in either shows: little-endian int16, IEEE binary32 singles in
// little-endian order, and blank-padded text cut to its width.
#ifndef ZOL_TESTS_RECORD_BYTES_H_
#define ZOL_TESTS_RECORD_BYTES_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace zol {
namespace testing {

inline std::string Int16Bytes(int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

inline std::string SingleBytes(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// The text blank-padded or cut to the width of its field.
inline std::string TextBytes(const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// Puts bytes at an offset of a record held in a text, in place, when they
// lie wholly inside it; returns whether they did (a field of a record cut
// short is left out).
inline bool PutBytes(std::string* record, size_t offset, const std::string& bytes) {
  if (offset > record->size() || bytes.size() > record->size() - offset) return false;
  record->replace(offset, bytes.size(), bytes);
  return true;
}

// A record's bytes, starting from zero bytes, with fields put at their
// offsets.
class RecordBytes {
 public:
  explicit RecordBytes(size_t length) : bytes_(length, '\0') {}
  RecordBytes& Put(size_t offset, const std::string& bytes) {
    if (!PutBytes(&bytes_, offset, bytes))
      ADD_FAILURE() << "a field past the record's end at " << offset;
    return *this;
  }
  RecordBytes& Text(size_t offset, size_t width, const std::string& text) {
    return Put(offset, TextBytes(text, width));
  }
  RecordBytes& Int16(size_t offset, int16_t value) { return Put(offset, Int16Bytes(value)); }
  RecordBytes& Single(size_t offset, float value) { return Put(offset, SingleBytes(value)); }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_RECORD_BYTES_H_
