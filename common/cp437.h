// Code page 437, the character set of the stored texts, the screen and the
// line printer, and its mapping to Unicode for today's terminals.
#ifndef ZOL_COMMON_CP437_H_
#define ZOL_COMMON_CP437_H_

#include <string>

namespace zol {

inline constexpr unsigned char kFace = 0x01;
inline constexpr unsigned char kRule = 0xC4;        // single horizontal line
inline constexpr unsigned char kDoubleRule = 0xCD;  // double horizontal line

// The Unicode glyph of a byte; 0x00 is a blank.
char32_t Cp437Glyph(unsigned char byte);
std::string Cp437ToUtf8(const std::string& bytes);
// The byte of a glyph, or '?' when code page 437 has none. ASCII control
// characters are not glyphs and also give '?'.
unsigned char GlyphToCp437(char32_t code_point);
// Typed text to stored bytes; invalid UTF-8 gives '?' per bad byte.
std::string Utf8ToCp437(const std::string& text);

}  // namespace zol

#endif  // ZOL_COMMON_CP437_H_
