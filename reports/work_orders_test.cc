/*
 * Checks that the number counts up by one and goes back to 1000 after 9999, and after 32767, the
 * int16_t limit.
 */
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

}  // namespace
}  // namespace zol
