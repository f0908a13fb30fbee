#include "plant/man_hours_split.h"

#include <gtest/gtest.h>

#include "base/condition.h"

namespace zol {
namespace {

TEST(SplitManHoursTest, WholeHoursAndMinutes) {
  struct Case {
    float man_hours;
    int hours, minutes;
  };
  const Case cases[] = {
      {2.5f, 2, 30},
      // 45 - 0.499999 is 44.5 once it is a single: halves round up.
      {0.75f, 0, 45},
      {1.5f, 1, 30},
      {1.0f, 1, 0},
      {0.0f, 0, 0},
      {0.25f, 0, 15},
      // 10 minutes typed as 0:10 and stored as 1/6 of an hour.
      {10.0f / 60, 0, 10},
      {123.75f, 123, 45},
  };
  for (const Case& c : cases) {
    HoursAndMinutes split = SplitManHours(c.man_hours);
    EXPECT_EQ(split.hours, c.hours) << c.man_hours;
    EXPECT_EQ(split.minutes, c.minutes) << c.man_hours;
  }
}

TEST(ManHoursTotalTest, CarriesMinutesIntoHours) {
  ManHoursTotal total;
  total.Add(SplitManHours(1.5f));
  total.Add(SplitManHours(2.5f));  // 3 hours and 60 minutes
  EXPECT_EQ(total.hours(), 4);
  EXPECT_EQ(total.minutes(), 0);
  total.Add(SplitManHours(0.75f));
  EXPECT_EQ(total.hours(), 4);
  EXPECT_EQ(total.minutes(), 45);
}

TEST(ManHoursTotalTest, TheMinutesOfALongReportStayInRange) {
  // 600 lines of 0:59 are 35400 minutes, beyond a 16-bit total: 590 hours.
  ManHoursTotal total;
  for (int i = 0; i < 600; ++i) total.Add({0, 59});
  EXPECT_EQ(total.hours(), 590);
  EXPECT_EQ(total.minutes(), 0);
}

TEST(ManHoursTotalTest, HoursBeyondTheIntegerRangeAreAnOverflow) {
  ManHoursTotal total;
  total.Add({32767, 0});
  try {
    total.Add({1, 0});
    FAIL() << "no overflow";
  } catch (const Condition& c) {
    EXPECT_EQ(c.code(), kOverflow);
  }
}

}  // namespace
}  // namespace zol
