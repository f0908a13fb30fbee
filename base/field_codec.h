// Field-by-field encoding of fixed-length records: little-endian int16,
// IEEE binary32 little-endian singles, and blank-padded text cut to width.
#ifndef ZOL_BASE_FIELD_CODEC_H_
#define ZOL_BASE_FIELD_CODEC_H_

#include <cstdint>
#include <string>
#include <utility>

namespace zol {

// Reads fields out of a record's bytes. A short record reads as if it were
// padded with zero bytes, so a torn or foreign file never reads out of range.
class FieldReader {
 public:
  explicit FieldReader(const std::string& bytes) : bytes_(bytes) {}
  std::string Text(size_t offset, size_t width) const;
  // The same into a text, reusing its room (a record decoded in a loop).
  void Text(size_t offset, size_t width, std::string* into) const;
  int16_t Int16(size_t offset) const;
  float Single(size_t offset) const;
  // Unsigned fields of the system's own files (the journal's counts).
  uint8_t Uint8(size_t offset) const;
  uint32_t Uint32(size_t offset) const;

 private:
  uint8_t Byte(size_t offset) const { return Uint8(offset); }
  const std::string& bytes_;
};

// Builds a record's bytes, starting from zero bytes.
class FieldWriter {
 public:
  explicit FieldWriter(size_t length) : bytes_(length, '\0') {}
  // Pads with blanks or cuts to the width.
  void Text(size_t offset, size_t width, const std::string& value);
  void Int16(size_t offset, int16_t value);
  void Single(size_t offset, float value);
  void Uint8(size_t offset, uint8_t value);
  void Uint32(size_t offset, uint32_t value);
  // Copies the bytes as they are, at their own length.
  void Raw(size_t offset, const std::string& value);
  // Bytes that are never read or written one by one, kept as read: cut to
  // the width, or padded with zero bytes.
  void Bytes(size_t offset, size_t width, const std::string& value);
  const std::string& bytes() const { return bytes_; }
  // Hands the bytes over; the writer is empty afterwards.
  std::string Release() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Pads with blanks or cuts a text to the width of its field.
std::string FitText(const std::string& value, size_t width);

// A text field as the operator reads it: trailing blanks and zero bytes off.
std::string TrimField(const std::string& value);

}  // namespace zol

#endif  // ZOL_BASE_FIELD_CODEC_H_
