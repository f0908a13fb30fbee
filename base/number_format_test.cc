/*
 * Pins the exact text of list form and of pictures, blanks included, and the rounding and range
 * limits of the 16-bit conversion. Most cases are tables of a value and its text, with the value
 * streamed so that a failing row can be told. They crowd around the points where the form changes:
 * seven digits, ten million, a halfway eighth digit, a picture too narrow.
 */
#include "base/number_format.h"

#include <gtest/gtest.h>

#include "base/condition.h"

namespace zol {
namespace {

TEST(ListFormTest, Integers) {
  EXPECT_EQ(ListForm(6), " 6 ");
  EXPECT_EQ(ListForm(0), " 0 ");
  EXPECT_EQ(ListForm(-32768), "-32768 ");
  EXPECT_EQ(ListForm(61), " 61 ");
  EXPECT_EQ(ListForm(2147483647), " 2147483647 ");
  // Written as a subtraction because 2147483648 is no int: its negation would be a wider type, and
  // the call could not choose between the int and float forms.
  EXPECT_EQ(ListForm(-2147483647 - 1), "-2147483648 ");
}

TEST(ListFormTest, Singles) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {6, " 6 "},
      {-2.5f, "-2.5 "},
      {1234.5f, " 1234.5 "},
      {0.25f, " .25 "},
      {0.5f, " .5 "},
      {12345678, " 1.234568E+07 "},
      {10000000, " 1E+07 "},
      {9999999, " 9999999 "},
      {91173, " 91173 "},
      {1.0f / 3, " .3333333 "},
      {0, " 0 "},
      {-0.75f, "-.75 "},
      {129.99499512f, " 129.995 "},
      {-545, "-545 "},
      {-0.0f, " 0 "},
  };
  for (const Case& c : cases) EXPECT_EQ(ListForm(c.value), c.text) << c.value;
}

// Leading zeros count towards the seven digits: .0001234 has three zeros and four digits and stays
// fixed, while .01234567 needs one zero and seven digits, eight in all, and takes the exponent.
TEST(ListFormTest, ExponentFormOfLargeAndSmallSingles) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {15000000, " 1.5E+07 "},         {1e10f, " 1E+10 "},  {-12345678, "-1.234568E+07 "},
      {1e-7f, " .0000001 "},  // seven digits: still fixed
      {0.0001234f, " .0001234 "},      {1e-8f, " 1E-08 "},  {-1.5e-8f, "-1.5E-08 "},
      {0.01234567f, " 1.234567E-02 "}, {1e-30f, " 1E-30 "},
  };
  for (const Case& c : cases) EXPECT_EQ(ListForm(c.value), c.text) << c.value;
}

TEST(ListFormTest, SevenDigitsRoundHalvesAwayFromZero) {
  // Exact in binary, and exactly halfway in the eighth digit.
  EXPECT_EQ(ListForm(123456.25f), " 123456.3 ");
  EXPECT_EQ(ListForm(-2345678.5f), "-2345679 ");
  EXPECT_EQ(ListForm(1234567.5f), " 1234568 ");
  // 2.000000476837158 rounds down: its eighth digit is a 4, though eight
  // rounded digits would show 2.0000005.
  EXPECT_EQ(ListForm(2.0000004f), " 2 ");
  EXPECT_EQ(ListForm(-3.0000004f), "-3 ");
  // The seven-digit step already turns 12345.125 into 12345.13; the picture has nothing left to
  // round.
  EXPECT_EQ(Picture("#####.##", 12345.125f), "12345.13");
}

// Rounding happens twice. 130 less 0.004999 is held just below 129.995, becomes 129.9950 in seven
// digits, and only then rounds up to 130.00.
TEST(PictureTest, RoundsTheSevenDigitFormHalvesAwayFromZero) {
  struct Case {
    const char* picture;
    float value;
    const char* text;
  } cases[] = {
      {"###.##", 7.5f, "  7.50"},
      {"###.##", 1234.5f, "%1234.50"},
      {"###.##", 12.349f - 0.004999f, " 12.34"},
      {"###.##", 130.0f - 0.004999f, "130.00"},
      {"#####.##", 1000.0f - 0.004999f, " 1000.00"},
      {"###.##", 999.99f - 0.004999f, "999.99"},
      {"###.##", 0, "  0.00"},
      {"###.##", -0.001f, "  0.00"},
      {"###.##", -7.5f, " -7.50"},
      {"###.##", -99.5f, "-99.50"},  // the sign takes the first digit position
      {"###.##", -123.456f, "%-123.46"},
      {"###.##", -0.5f, " -0.50"},
      {"###.##", 0.005f, "  0.01"},
      {"######.##", 25, "    25.00"},
      {"###.##", 999.996f, "%1000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Picture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

TEST(ToInt16Test, RoundsHalvesAwayFromZeroAndRefusesOverflow) {
  EXPECT_EQ(ToInt16(44.5), 45);
  EXPECT_EQ(ToInt16(-44.5), -45);
  EXPECT_EQ(ToInt16(2.4), 2);
  EXPECT_EQ(ToInt16(32767.4), 32767);
  // Caught by hand, since the condition's code is checked as well as the throw.
  try {
    ToInt16(32767.5);
    FAIL() << "no overflow";
  } catch (const Condition& c) {
    EXPECT_EQ(c.code(), kOverflow);
  }
  EXPECT_THROW(ToInt16(-40000), Condition);
}

}  // namespace
}  // namespace zol
