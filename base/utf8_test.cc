/*
 * Checks DecodeUtf8 and AppendUtf8 against hand-written byte sequences. Decoding runs one
 * parameterised test body over a well-formed and an ill-formed set of cases, while encoding walks
 * a local table. The two directions are tested apart, so an error shared by both could not cancel
 * out as in a round trip.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zol {
namespace {

struct DecodeCase {
  // Becomes the last part of the test's name, so it has to be unique within its set and made of
  // letters, digits or underscores.
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, Decodes) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(WellFormed, DecodeUtf8Test,
                         testing::Values(DecodeCase{"Empty", "", U""},
                                         DecodeCase{"Ascii", "AZ\r\n", U"AZ\r\n"},
                                         DecodeCase{"TwoBytes", "\xC3\xA9", U"\u00E9"},
                                         DecodeCase{"ThreeBytes", "\xE2\x94\x80", U"\u2500"},
                                         DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                         DecodeCase{"Highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"}),
                         [](const auto& test) { return std::string(test.param.name); });

// One U+FFFD per maximal ill-formed part, and the byte that broke a sequence
// is read again on its own.
INSTANTIATE_TEST_SUITE_P(
    IllFormed, DecodeUtf8Test,
    testing::Values(DecodeCase{"StrayContinuation",
                               "A\x80"
                               "B",
                               U"A\uFFFDB"},
                    DecodeCase{"CutShortBeforeLineEnd", "\xE2\x94\r\n", U"\uFFFD\r\n"},
                    DecodeCase{"CutShortAtEnd", "\xF0\x9F\x98", U"\uFFFD"},
                    DecodeCase{"OverlongTwoBytes", "\xC0\x80", U"\uFFFD\uFFFD"},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"NeverALead", "\xFF\xF5", U"\uFFFD\uFFFD"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AppendUtf8Test, EncodesEachLength) {
  // 0x07FF and 0x0800 stand on either side of the step from two bytes to three: eleven set bits
  // just fill DF BF, and the next value needs E0 A0 80.
  const struct {
    char32_t code_point;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {0x00E9, "\xC3\xA9"},
      {0x07FF, "\xDF\xBF"},
      {0x0800, "\xE0\xA0\x80"},
      {0x263A, "\xE2\x98\xBA"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate alone: U+FFFD
      {0x110000, "\xEF\xBF\xBD"},  // past Unicode: U+FFFD
  };
  for (const auto& c : cases) {
    // Starts non-empty so that a call which overwrote the text instead of appending to it would
    // fail.
    std::string out = "x";
    AppendUtf8(c.code_point, &out);
    EXPECT_EQ(out, "x" + c.bytes) << "U+" << std::hex << uint32_t(c.code_point);
  }
}

}  // namespace
}  // namespace zol
