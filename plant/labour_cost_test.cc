/*
 * Checks the path from the bytes of the trade table to a printed expense: decoding, the lookup of
 * a rate, the product with the man-hours, the running total and the cut to whole cents.
 */
#include "plant/labour_cost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"

namespace zol {
namespace {

// The name is passed padded to six characters, because the lookup compares it whole.
std::string Trade(const std::string& name, float rate) {
  TradeRecord trade;
  trade.trade_craft = name;
  trade.hourly_rate = rate;
  return trade.Encode();
}

TEST(HourlyRateOfTest, TheLowestIdOfANameCounts) {
  const std::vector<TradeRecord> trades = {TradeRecord::Decode(Trade("WELD  ", 12.5f)),
                                           TradeRecord::Decode(Trade("ELEC  ", 20)),
                                           TradeRecord::Decode(Trade("ELEC  ", 99))};
  // Two trades share this name; the search runs from ID 1 and stops at the first, so 20 is found
  // and not 99.
  EXPECT_EQ(HourlyRateOf(trades, "ELEC  "), 20);
  EXPECT_EQ(HourlyRateOf(trades, "WELD  "), 12.5f);
  EXPECT_EQ(HourlyRateOf(trades, "WELD"), 0);  // all six characters must match
  EXPECT_EQ(HourlyRateOf(trades, "MECH  "), 0);
}

TEST(DecodeTradesTest, TheLengthOverTenRoundedAndAShortLastRecordPadded) {
  std::string two = Trade("WELD  ", 12.5f) + Trade("ELEC  ", 20);
  EXPECT_EQ(DecodeTrades("").size(), 0u);
  EXPECT_EQ(DecodeTrades(two).size(), 2u);
  EXPECT_EQ(DecodeTrades(two + "MECH").size(), 2u);               // 24 bytes: 2.4 trades
  std::vector<TradeRecord> three = DecodeTrades(two + "MECH  ");  // 26 bytes: 2.6
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[1].trade_craft, "ELEC  ");
  EXPECT_EQ(three[1].hourly_rate, 20);
  EXPECT_EQ(three[2].trade_craft, "MECH  ");
  EXPECT_EQ(three[2].hourly_rate, 0);  // the rate's bytes are missing
}

TEST(TradeExpenseTest, RateTimesManHoursSummedInSingles) {
  EXPECT_EQ(TradeExpense(10, 2.5f), 25);  // 2:30 at 10.00
  EXPECT_EQ(TradeExpense(0, 7.25f), 0);   // a trade not in the table
  ExpenseTotal total;
  total.Add(TradeExpense(12.5f, 1.5f));   // 18.75
  total.Add(TradeExpense(12.5f, 0.75f));  // 9.375
  // Both products and their sum are exact in binary, so comparing for equality is sound here.
  EXPECT_EQ(total.value(), 28.125f);
  // A single keeps seven digits: 16777216 + 1 is still 16777216.
  ExpenseTotal big;
  // 16777217 lies halfway between two singles, 16777216 and 16777218, and the tie goes to the even
  // one.
  big.Add(16777216.0f);
  big.Add(1.0f);
  EXPECT_EQ(big.value(), 16777216.0f);
}

TEST(PrintedExpenseTest, TheFractionOfACentIsDropped) {
  // 12.349 - 0.004999 is 12.344001 and prints as 12.34, where 12.349 itself would round to 12.35.
  // Whole cents survive: 25 becomes 24.995001, which still rounds to 25.00.
  EXPECT_EQ(Picture("#####.##", PrintedExpense(12.349f)), "   12.34");
  EXPECT_EQ(Picture("#####.##", PrintedExpense(25)), "   25.00");
  EXPECT_EQ(Picture("#####.##", PrintedExpense(0)), "    0.00");
}

}  // namespace
}  // namespace zol
