#include "reports/work_orders.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

TEST(NextSequenceNumberTest, RunsUpToNineThousandNineHundredNinetyNineThenOneThousand) {
  struct {
    int16_t last, next;
  } cases[] = {{1000, 1001}, {1500, 1501}, {9998, 9999}, {9999, 1000}, {32767, 1000}};
  for (const auto& c : cases) EXPECT_EQ(NextSequenceNumber(c.last), c.next) << c.last;
}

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

}  // namespace
}  // namespace zol
