#include "base/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zol {
namespace {

TEST(Cp437TableTest, KnownBytes) {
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
  for (const auto& c : cases) EXPECT_EQ(Cp437CodePoint(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437TableTest, PrintableAsciiIsItself) {
  for (int byte = 0x20; byte <= 0x7E; ++byte)
    EXPECT_EQ(Cp437CodePoint(static_cast<unsigned char>(byte)), char32_t(byte));
}

// Every byte has its own glyph, and none of the graphic or upper bytes falls
// back to ASCII: a shifted or truncated table fails here.
TEST(Cp437TableTest, EveryByteHasItsOwnGlyph) {
  std::set<char32_t> glyphs;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const char32_t glyph = Cp437CodePoint(static_cast<unsigned char>(byte));
    glyphs.insert(glyph);
    if (byte > 0 && (byte < 0x20 || byte >= 0x7F)) {
      EXPECT_GE(glyph, char32_t(0xA0)) << "byte " << byte;
    }
  }
  EXPECT_EQ(glyphs.size(), 256u);
}

TEST(Cp437TableTest, ScreenDrawsZeroAsABlank) {
  EXPECT_EQ(Cp437Glyph(0x00), U' ');
  EXPECT_EQ(Cp437Glyph(0x01), char32_t(0x263A));
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x01\xC4"
                                    "A",
                                    4)),
            " \u263A\u2500A");
}

// Every glyph but 0x00's finds its own byte again; the low ASCII codes are
// control characters there, not the PC's graphics, and have no byte.
TEST(Cp437TableTest, EveryGlyphFindsItsByte) {
  for (int byte = 1; byte <= 0xFF; ++byte) {
    const char32_t glyph = Cp437CodePoint(static_cast<unsigned char>(byte));
    EXPECT_TRUE(HasCp437Byte(glyph)) << "byte " << byte;
    EXPECT_EQ(GlyphToCp437(glyph), byte) << "byte " << byte;
  }
  for (char32_t control : {U'\0', U'\t', U'\x1b', U'\x7f'}) {
    EXPECT_FALSE(HasCp437Byte(control));
    EXPECT_EQ(GlyphToCp437(control), '?');
  }
}

TEST(Cp437TableTest, TypedTextAndTheFirstCharacterItCannotHold) {
  const struct {
    std::string typed;
    std::string stored;
    char32_t unstorable;
  } cases[] = {
      {"", "", 0},
      {"PUMP 5", "PUMP 5", 0},
      {"caf\xc3\xa9 \xe2\x98\xba \xe2\x94\x80", "caf\x82 \x01 \xc4", 0},
      {"K\xc3\xbchlwasserpumpe \xc3\x98"
       "50",
       "K\x81hlwasserpumpe ?50", 0xD8},        // Ø
      {"\xe4\xb8\xad\xc3\x98", "??", 0x4E2D},  // the first of two
      {"A\tB", "A?B", 0x09},                   // a control character
      {"A\xff"
       "B",
       "A?B", 0xFFFD},            // not UTF-8
      {"\xe2\x82", "?", 0xFFFD},  // cut short
  };
  for (const auto& c : cases) {
    char32_t unstorable = 1;
    EXPECT_EQ(Utf8ToCp437(c.typed, &unstorable), c.stored) << c.typed;
    EXPECT_EQ(unstorable, c.unstorable) << c.typed;
  }
}

}  // namespace
}  // namespace zol
