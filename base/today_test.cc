/*
 * Checks both sources of today's date, the typed option and the clock, with the exact reasons
 * shown to the operator.
 */
#include "base/today.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

TEST(TodayTest, FromTheOptionAsTheOperatorTypesIt) {
  // 29feb00 is in 2000, year 100, and is day 31 + 29 = 60, hence 100060; lower case is accepted.
  // Where a text is refused, `today` must keep the 0 it started with.
  struct {
    const char* text;
    bool ok;
    float today;
    const char* why;
  } cases[] = {
      {"22JUN91", true, 91173, ""},
      {"29feb00", true, 100060, ""},
      {"31FEB91", false, 0, "31FEB91 is no date as DDMMMYY (INCORRECT DD DAY ENTERED)"},
      {"22JUN40X", false, 0, "22JUN40X is no date as DDMMMYY (INCORRECT YY YEAR ENTERED)"},
      {"", false, 0, " is no date as DDMMMYY"},
  };
  for (const auto& c : cases) {
    float today = 0;
    std::string why;
    std::string text = c.text;
    EXPECT_EQ(TodayFromOptionOrClock(&text, &today, &why), c.ok) << c.text;
    EXPECT_EQ(today, c.today) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(TodayTest, WithoutTheOptionTheClocksDate) {
  float today = 0;
  std::string why;
  if (!TodayFromOptionOrClock(nullptr, &today, &why)) {  // a clock past 2040
    EXPECT_EQ(why, "the system clock's date lies outside 1941 to 2040; give --today");
    return;
  }
  // The real date varies, so only the ranges of its two parts are checked: year 41 to 140, day 1
  // to 366, the last for leap years.
  long day_number = static_cast<long>(today);
  EXPECT_GE(day_number / 1000, 41);
  EXPECT_LE(day_number / 1000, 140);
  EXPECT_GE(day_number % 1000, 1);
  EXPECT_LE(day_number % 1000, 366);
}

}  // namespace
}  // namespace zol
