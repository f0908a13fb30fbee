/*
 * Checks that the shortest text of a single reads back to the same bits, and that both parsers
 * accept plain decimal text and nothing around it. Outputs are preset to a value that no row
 * expects, which shows two things at once: a success really wrote its result, and a refusal left
 * the caller's variable alone.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zol {
namespace {

// The rows cover each way of placing the point: before the digits, among them, and after them with
// zeros added, up to the largest single with its 39 digits.
TEST(ShortestDecimalTest, FewestDigitsThatReadBackInPlainDecimal) {
  struct {
    float value;
    const char* text;
  } cases[] = {
      {30, "30"},
      {0.1f, "0.1"},
      {12.5f, "12.5"},
      {1e7f, "10000000"},
      {1e-8f, "0.00000001"},
      {-2.25f, "-2.25"},
      {0, "0"},
      {-0.0f, "-0"},
      {999999, "999999"},
      {2.5f, "2.5"},
      {0.75f, "0.75"},
      {16777216, "16777216"},
      {1.2345678e7f, "12345678"},
      {0.3333333f, "0.3333333"},  // 7 digits are needed to tell it from its neighbours
      {1.f / 3.f, "0.33333334"},  // and 8 here
      {3.4028235e38f, "340282350000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    std::string text;
    ASSERT_TRUE(ShortestDecimal(c.value, &text)) << c.text;
    EXPECT_EQ(text, c.text);
    float back = 1;
    ASSERT_TRUE(ParseSingle(text, &back)) << text;
    // Compared as bytes because == holds between 0 and minus zero, and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text;
  }
}

TEST(ShortestDecimalTest, NoTextForWhatIsNoNumber) {
  for (float value : {NAN, INFINITY, -INFINITY}) {
    std::string text = "kept";
    EXPECT_FALSE(ShortestDecimal(value, &text));
    EXPECT_EQ(text, "kept");
  }
}

// Several refused texts, such as " 1", "0x10", "nan" and "inf", are ones strtof alone would take;
// the walk over the characters is what stops them.
TEST(ParseSingleTest, DecimalTextsOnly) {
  struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"30", true, 30},  {"-2.5", true, -2.5f}, {"+4", true, 4},       {".5", true, 0.5f},
      {"5.", true, 5},   {"1E+07", true, 1e7f}, {"1e-2", true, 0.01f}, {"", false, 0},
      {"-", false, 0},   {".", false, 0},       {"1e", false, 0},      {"1,5", false, 0},
      {" 1", false, 0},  {"1 ", false, 0},      {"0x10", false, 0},    {"nan", false, 0},
      {"inf", false, 0}, {"1e39", false, 0},    {"1..2", false, 0},    {"12abc", false, 0},
  };
  for (const auto& c : cases) {
    float value = 99;
    EXPECT_EQ(ParseSingle(c.text, &value), c.ok) << c.text;
    // In a refused row the table's value is not used; 99 must survive.
    EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
  }
}

// The last row is all digits and fails only for its length, fourteen against the twelve allowed.
TEST(ParseWholeTest, SignAndDigitsOnly) {
  struct {
    const char* text;
    bool ok;
    long value;
  } cases[] = {{"0", true, 0},    {"1001", true, 1001},        {"-5", true, -5},  {"+7", true, 7},
               {"", false, 0},    {"1.0", false, 0},           {"1e3", false, 0}, {"- 1", false, 0},
               {"12x", false, 0}, {"99999999999999", false, 0}};
  for (const auto& c : cases) {
    long value = 99;
    EXPECT_EQ(ParseWhole(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
  }
}

}  // namespace
}  // namespace zol
