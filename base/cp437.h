// Code page 437, the character set of the stored texts, the screen and the
// line printer, and its mapping to Unicode for today's terminals. The one
// table of the system is written from base/cp437.tsv.
#ifndef ZOL_BASE_CP437_H_
#define ZOL_BASE_CP437_H_

#include <string>

namespace zol {

inline constexpr unsigned char kFace = 0x01;
inline constexpr unsigned char kRule = 0xC4;        // single horizontal line
inline constexpr unsigned char kDoubleRule = 0xCD;  // double horizontal line

// The Unicode code point of a byte's glyph as the table has it: 0x01 to
// 0x1F and 0x7F are the PC's graphic characters, 0x00 is U+0000.
char32_t Cp437CodePoint(unsigned char byte);
// The glyph a screen draws for a byte: the code point, 0x00 as a blank.
char32_t Cp437Glyph(unsigned char byte);
std::string Cp437ToUtf8(const std::string& bytes);
// The byte of a glyph, or '?' when code page 437 has none. ASCII control
// characters are not glyphs and also give '?'.
unsigned char GlyphToCp437(char32_t code_point);
// True when GlyphToCp437 finds the glyph's own byte.
bool HasCp437Byte(char32_t code_point);
// Typed text to stored bytes: each character that code page 437 cannot hold
// (and each ill-formed part of the UTF-8) gives '?'. The first of them goes
// to *unstorable when asked for (0 when there is none; U+FFFD for text that
// is not UTF-8).
std::string Utf8ToCp437(const std::string& text, char32_t* unstorable = nullptr);

}  // namespace zol

#endif  // ZOL_BASE_CP437_H_
