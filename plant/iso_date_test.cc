/*
 * Checks the two conversions against each other, up to the first and last day of the years 1941 to
 * 2040. Refused input must leave the output alone, so those tests put a marker value in it first
 * and compare it afterwards.
 */
#include "plant/iso_date.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zol {
namespace {

// Day 60 is 29 February in a leap year but 1 March in any other, as 92060 and 91060 show.
TEST(IsoDateTest, DayNumbersAndTheirDates) {
  struct {
    float day_number;
    const char* text;
  } cases[] = {
      {91173, "1991-06-22"},  {92060, "1992-02-29"},  {91060, "1991-03-01"},
      {96366, "1996-12-31"},  {41001, "1941-01-01"},  {100001, "2000-01-01"},
      {100060, "2000-02-29"}, {126357, "2026-12-23"}, {140366, "2040-12-31"},
  };
  for (const auto& c : cases) {
    std::string text;
    ASSERT_TRUE(IsoDate(c.day_number, &text)) << c.day_number;
    EXPECT_EQ(text, c.text);
    float back = 0;
    ASSERT_TRUE(ParseIsoDate(c.text, &back)) << c.text;
    EXPECT_EQ(back, c.day_number) << c.text;
  }
}

TEST(IsoDateTest, NoDateGivesNoText) {
  // 91366 fails because 1991 has 365 days; 40001 and 141001 lie one year outside the range.
  for (float day_number : {0.0f, 99999.0f, 91366.0f, 91000.0f, 40001.0f, 141001.0f, 91173.5f,
                           -91173.0f, NAN, INFINITY}) {
    std::string text = "kept";
    EXPECT_FALSE(IsoDate(day_number, &text)) << day_number;
    EXPECT_EQ(text, "kept");
  }
}

TEST(ParseIsoDateTest, RefusesWhatIsNoDayOfTheSystem) {
  for (const char* text : {"", "1991-6-22", "1991-06-2", "91-06-22", "1991/06/22", "1991-13-01",
                           "1991-00-10", "1991-02-29", "1991-04-31", "1991-06-00", "1940-12-31",
                           "2041-01-01", "1991-06-22 ", " 1991-06-22", "1991-06-2x", "22JUN91"}) {
    float day_number = 7;
    EXPECT_FALSE(ParseIsoDate(text, &day_number)) << text;
    EXPECT_EQ(day_number, 7) << text;
  }
}

}  // namespace
}  // namespace zol
