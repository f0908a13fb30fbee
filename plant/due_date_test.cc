#include "plant/due_date.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zol {
namespace {

TEST(DaysSinceLastPmTest, EveryYearCountsThreeHundredSixtyFiveDays) {
  struct {
    float last, today;
    long days;
  } cases[] = {
      {91173, 91173, 0},   {91143, 91173, 30}, {91360, 92005, 10},  // 26DEC91 to 05JAN92
      {92001, 93001, 365},                      // 1992 has 366 days, counted as 365
      {99360, 100005, 10},                      // 26DEC99 to 05JAN00
      {0, 91173, 33388},                        // no date: 91 x 365 + 173, past any 16-bit count
      {0, 99365, 36500},   {91174, 91173, -1},  // a date after today is not due
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysSinceLastPm(c.last, c.today), c.days) << c.last << " to " << c.today;
  }
}

TEST(CycleElapsedTest, DueOnceTheDaysReachTheCycleNeverWithACycleOfZeroOrLess) {
  struct {
    float cycle, last, today;
    bool due;
  } cases[] = {
      {30, 91144, 91173, false},     // 29 days
      {30, 91143, 91173, true},      // 30 days
      {30.5f, 91143, 91173, false},  // compared as a real
      {0, 0, 91173, false},          // blocked out, however old
      {15, 0, 91173, true},          // no last date: due at once
      {-5, 91143, 91173, false},     // blocked out, as the ticket entry takes it
      {-5, 0, 91173, false},         // also with no last date
      {-0.5f, 91143, 91173, false},  // any cycle below 0
      {NAN, 0, 91173, false},        // no number: never reached
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CycleElapsed(c.cycle, c.last, c.today), c.due) << c.cycle << " " << c.last;
  }
}

TEST(IsCalendarDayTest, YearsFrom1941To2040AndTheirDays) {
  struct {
    float day_number;
    bool date;
  } cases[] = {
      {91173, true},   {41001, true},   {140366, true},  // 2040 is a leap year
      {92366, true},   {91366, false},  {91000, false},    {99999, false},
      {40365, false},  {141001, false}, {0, false},        {91173.5f, false},
      {-91173, false}, {NAN, false},    {INFINITY, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsCalendarDay(c.day_number), c.date) << c.day_number;
}

// Worked by hand from the rule: the elapsed days count each year as 365, so
// a leap year's 366th day and 1 January after it count the same.
TEST(FirstDueDayTest, HandWorkedCases) {
  struct {
    float last, cycle, due;
    const char* why;
  } cases[] = {
      {91143, 30, 91173, "23MAY91 + 30: 22JUN91"},
      {91360, 10, 92005, "26DEC91 + 10: 05JAN92"},
      {91059, 1, 91060, "28FEB91 + 1: 01MAR91"},
      {92059, 1, 92060, "28FEB92 + 1: 29FEB92"},
      {92366, 1, 93002, "31DEC92 + 1: 01JAN93 counts 0 days, 02JAN93 counts 1"},
      {92001, 365, 92366, "01JAN92 + 365: 31DEC92, the 366th day of 1992"},
      {92001, 366, 93002, "01JAN92 + 366: 31DEC92 and 01JAN93 both count 365, 02JAN93 366"},
      {91365, 365, 92365, "31DEC91 + 365: 30DEC92 (the leap day is not counted)"},
      {91143, 30.5f, 91174, "a fractional cycle: the 31st day"},
      {91143, 0.25f, 91144, "a cycle below one day: the next day"},
      {99360, 10, 100005, "26DEC99 + 10: 05JAN00"},
      {140300, 65, 140365, "the last year the system holds"},
      {140300, 67, 0, "31DEC40 counts 66 days: no day left"},
      {91143, -5, 0, "a negative cycle: blocked out, as the ticket entry takes it"},
      {91143, -0.25f, 0, "any cycle below 0: blocked out"},
      {91143, 0, 0, "cycle 0: blocked out"},
      {0, 30, 0, "no last date"},
      {99999, 30, 0, "a last date of no year"},
      {91143, NAN, 0, "a cycle that is no number"},
      {91143, INFINITY, 0, "an endless cycle"},
      {91143, 1e9f, 0, "a cycle of a million years"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstDueDay(c.last, c.cycle), c.due) << c.why;
}

// The day found is the first on which the scheduled run's own test holds.
TEST(FirstDueDayTest, AgreesWithTheScheduledRunsTestDayByDay) {
  const float lasts[] = {91001, 91143, 91365, 92060, 92366, 99300, 100001};
  const float cycles[] = {1, 7, 30, 90.5f, 180, 365, 366, 400, 731, 1000};
  for (float last : lasts) {
    for (float cycle : cycles) {
      float due = FirstDueDay(last, cycle);
      ASSERT_TRUE(IsCalendarDay(due)) << last << " + " << cycle;
      EXPECT_TRUE(CycleElapsed(cycle, last, due)) << last << " + " << cycle;
      // The calendar day before: day - 1, or the last day of the year before.
      long d = std::lround(due);
      long before = d % 1000 > 1 ? d - 1 : (d / 1000 - 1) * 1000 + ((d / 1000 - 1) % 4 ? 365 : 366);
      if (before >= std::lround(last)) {
        EXPECT_FALSE(CycleElapsed(cycle, last, static_cast<float>(before)))
            << last << " + " << cycle;
      }
    }
  }
}

}  // namespace
}  // namespace zol
