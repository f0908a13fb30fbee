/*
 * Checks the history count on both sides of its rounding steps and at the 16-bit limit.
 */
#include "plant/history_count.h"

#include <gtest/gtest.h>

#include "base/condition.h"

namespace zol {
namespace {

TEST(HistoryCountTest, LengthOverTwentyOneRoundedToNearest) {
  struct Case {
    uint64_t length;
    int count;
  } cases[] = {
      {0, 0},        {10, 0},       {11, 1},         {21, 1},         {41958, 1998},
      {41968, 1998}, {41969, 1999}, {688107, 32767}, {688117, 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(HistoryCountOfLength(c.length), c.count) << c.length;
}

TEST(HistoryCountTest, TooLongForSixteenBitsIsOverflow) {
  // 688117 bytes are 32767.48 records and still round down to 32767; one byte more makes 32767.52,
  // which rounds to 32768 and overflows.
  for (uint64_t length : {uint64_t{688118}, uint64_t{688128}, uint64_t{1} << 40}) {
    try {
      HistoryCountOfLength(length);
      ADD_FAILURE() << length;
    } catch (const Condition& c) {
      EXPECT_EQ(c.code(), kOverflow);
    }
  }
}

}  // namespace
}  // namespace zol
