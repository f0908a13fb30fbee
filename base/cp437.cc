/*
 * Converts between stored code page 437 bytes and Unicode. Bytes become text through the code
 * point table; the way back uses a map built from that same table, so both directions agree.
 * Characters without a byte become '?'.
 */
#include "base/cp437.h"

#include <unordered_map>

#include "base/utf8.h"

namespace zol {
namespace {

// Built at the first call and not freed, so the reference stays good until the program ends.
const std::unordered_map<char32_t, unsigned char>& ByteOfGlyph() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<char32_t, unsigned char>;
    // 0x00 is no glyph of its own; printable ASCII keeps its own byte.
    for (int b = 255; b >= 1; --b)
      (*map)[Cp437CodePoint(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
    for (int b = 0x20; b < 0x7F; ++b)
      (*map)[static_cast<char32_t>(b)] = static_cast<unsigned char>(b);
    return map;
  }();
  return *table;
}

}  // namespace

char32_t Cp437Glyph(unsigned char byte) { return byte == 0 ? U' ' : Cp437CodePoint(byte); }

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(Cp437Glyph(static_cast<unsigned char>(b)), &out);
  return out;
}

bool HasCp437Byte(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return true;
  if (code_point < 0x20 || code_point == 0x7F) return false;
  return ByteOfGlyph().count(code_point) != 0;
}

unsigned char GlyphToCp437(char32_t code_point) {
  if (!HasCp437Byte(code_point)) return '?';
  // Control characters were turned away above, so what is below 0x7F here is printable ASCII.
  if (code_point < 0x7F) return static_cast<unsigned char>(code_point);
  return ByteOfGlyph().at(code_point);
}

std::string Utf8ToCp437(const std::string& text, char32_t* unstorable) {
  if (unstorable) *unstorable = 0;
  std::string out;
  for (char32_t c : DecodeUtf8(text)) {
    bool storable = c != kReplacementCharacter && HasCp437Byte(c);
    // Zero means none found so far, so a later character does not replace the first.
    if (!storable && unstorable && *unstorable == 0) *unstorable = c;
    out.push_back(static_cast<char>(GlyphToCp437(c)));
  }
  return out;
}

}  // namespace zol
