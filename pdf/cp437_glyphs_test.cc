#include "cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace zol::pdf {
namespace {

TEST(Cp437GlyphsTest, KnownBytes) {
  const struct {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {
      {0x00, 0x0000},                  // drawn as a blank
      {0x01, 0x263A},                  // ☺
      {0x02, 0x263B},                  // ☻
      {0x0A, 0x25D9},                  // ◙, the glyph; as a control code it is a line feed
      {0x1F, 0x25BC},                  // ▼
      {0x20, 0x0020}, {0x7F, 0x2302},  // ⌂
      {0x80, 0x00C7},                  // Ç
      {0xB3, 0x2502},                  // │
      {0xC4, 0x2500},                  // ─
      {0xC5, 0x253C},                  // ┼
      {0xCD, 0x2550},                  // ═
      {0xDB, 0x2588},                  // █
      {0xE1, 0x00DF},                  // ß
      {0xFE, 0x25A0},                  // ■
      {0xFF, 0x00A0},                  // no-break space
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437GlyphsTest, PrintableAsciiIsItself) {
  for (int byte = 0x20; byte <= 0x7E; ++byte)
    EXPECT_EQ(cp437_glyph(static_cast<unsigned char>(byte)), char32_t(byte));
}

// Every byte has its own glyph, and none of the graphic or upper bytes falls
// back to ASCII: a shifted or truncated table fails here.
TEST(Cp437GlyphsTest, EveryByteHasItsOwnGlyph) {
  std::set<char32_t> glyphs;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const char32_t glyph = cp437_glyph(static_cast<unsigned char>(byte));
    glyphs.insert(glyph);
    if (byte > 0 && (byte < 0x20 || byte >= 0x7F)) {
      EXPECT_GE(glyph, char32_t(0xA0)) << "byte " << byte;
    }
  }
  EXPECT_EQ(glyphs.size(), 256u);
}

}  // namespace
}  // namespace zol::pdf
