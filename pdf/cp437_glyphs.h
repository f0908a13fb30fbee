// The glyphs of the printer's character set, code page 437.
#ifndef ZOL_PDF_CP437_GLYPHS_H_
#define ZOL_PDF_CP437_GLYPHS_H_

namespace zol::pdf {

// The Unicode code point of the glyph the printer strikes for `byte`. Bytes
// 0x01-0x1F and 0x7F are the PC's graphic characters here (0x01 is U+263A),
// because a caller only asks for bytes it has already found not to be control
// codes; 0x00 gives U+0000, which is drawn as a blank.
char32_t cp437_glyph(unsigned char byte);

}  // namespace zol::pdf

#endif  // ZOL_PDF_CP437_GLYPHS_H_
