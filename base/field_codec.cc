/*
 * Reads and writes the fields of a fixed-length record at byte offsets. Numbers are put together
 * and taken apart byte by byte, lowest first, so the stored form doesn't depend on the machine's
 * byte order. Reads go through a bounds check that gives zero for missing bytes; the text and byte
 * writers have a quick path for fields that lie inside the record and a slower one for the others.
 */
#include "base/field_codec.h"

#include <cstring>

namespace zol {

uint8_t FieldReader::Uint8(size_t offset) const {
  return offset < bytes_.size() ? static_cast<uint8_t>(bytes_[offset]) : 0;
}

std::string FieldReader::Text(size_t offset, size_t width) const {
  // The offset is tested first, so the subtraction can't wrap round; adding offset and width
  // could.
  if (offset <= bytes_.size() && width <= bytes_.size() - offset) {
    return bytes_.substr(offset, width);  // the whole field is there
  }
  std::string text(width, '\0');
  for (size_t i = 0; i < width; ++i) text[i] = static_cast<char>(Byte(offset + i));
  return text;
}

void FieldReader::Text(size_t offset, size_t width, std::string* into) const {
  if (offset <= bytes_.size() && width <= bytes_.size() - offset) {
    // With the length already right, the bytes are copied over the old ones and the string is left
    // at its size.
    if (into->size() == width) {
      std::memcpy(&(*into)[0], bytes_.data() + offset, width);  // the field of the last record
    } else {
      into->assign(bytes_, offset, width);
    }
    return;
  }
  into->assign(width, '\0');
  for (size_t i = 0; i < width; ++i) (*into)[i] = static_cast<char>(Byte(offset + i));
}

int16_t FieldReader::Int16(size_t offset) const {
  // The bytes 34 12 (hex) give 0x1234. The value is built unsigned and then cast, so FF FF comes
  // out as -1.
  uint16_t value = static_cast<uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
  return static_cast<int16_t>(value);
}

uint32_t FieldReader::Uint32(size_t offset) const {
  uint32_t value = 0;
  // Counts i from 3 down to 0, so the highest byte goes in first and is shifted up by the rest: 01
  // 02 00 00 gives 2 x 256 + 1 = 513.
  for (size_t i = 4; i-- > 0;) value = (value << 8) | Byte(offset + i);
  return value;
}

float FieldReader::Single(size_t offset) const {
  uint32_t bits = Uint32(offset);
  float value;
  // Copies the bit pattern; a plain assignment would convert the integer's value to a float
  // instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void FieldWriter::Text(size_t offset, size_t width, const std::string& value) {
  // A field that runs over the end goes through replace, which makes the record longer: width 4 at
  // offset 8 of 10 bytes leaves 12. An offset beyond the end makes replace throw
  // std::out_of_range.
  if (offset > bytes_.size() || width > bytes_.size() - offset) {
    bytes_.replace(offset, width, FitText(value, width));
    return;
  }
  // In place: a record is written for every order of a batch.
  size_t copied = value.size() < width ? value.size() : width;
  std::memcpy(&bytes_[offset], value.data(), copied);
  std::memset(&bytes_[offset + copied], ' ', width - copied);
}

// Both bytes, at offset and offset + 1, must lie inside the record.
void FieldWriter::Int16(size_t offset, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  bytes_[offset] = static_cast<char>(bits & 0xFF);
  bytes_[offset + 1] = static_cast<char>(bits >> 8);
}

void FieldWriter::Single(size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Uint32(offset, bits);
}

void FieldWriter::Uint8(size_t offset, uint8_t value) { bytes_[offset] = static_cast<char>(value); }

void FieldWriter::Uint32(size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Replaces as many bytes as the value has, so later fields keep their places as long as the value
// ends inside the record.
void FieldWriter::Raw(size_t offset, const std::string& value) {
  bytes_.replace(offset, value.size(), value);
}

void FieldWriter::Bytes(size_t offset, size_t width, const std::string& value) {
  if (offset > bytes_.size() || width > bytes_.size() - offset) {
    std::string field = value.substr(0, width);
    field.resize(width, '\0');
    bytes_.replace(offset, width, field);
    return;
  }
  size_t copied = value.size() < width ? value.size() : width;
  std::memcpy(&bytes_[offset], value.data(), copied);
  // Zero bytes fill the rest, where Text puts blanks; without this a shorter value would leave the
  // tail of an earlier one.
  std::memset(&bytes_[offset + copied], '\0', width - copied);
}

std::string FitText(const std::string& value, size_t width) {
  if (value.size() >= width) return value.substr(0, width);
  std::string text;
  text.reserve(width);
  text.append(value).append(width - value.size(), ' ');
  return text;
}

// Blanks and zero bytes may be mixed at the end. Leading blanks stay, and a field of nothing but
// padding comes out empty.
std::string TrimField(const std::string& value) {
  size_t end = value.size();
  while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\0')) --end;
  return value.substr(0, end);
}

}  // namespace zol
