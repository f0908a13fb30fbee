// The labour cost of recorded maintenance: the man-hours of a completed PM
// times the hourly rate of the trade that does the part's PM, summed in
// singles as the financial reports sum them.
#ifndef ZOL_PLANT_LABOUR_COST_H_
#define ZOL_PLANT_LABOUR_COST_H_

#include <string>
#include <vector>

#include "base/records.h"

namespace zol {

// The trades of PM$TRADE.DAT's bytes, ID 1 first: as many as the length
// over 10, rounded to the nearest; a last record cut short reads as if
// padded with zero bytes.
std::vector<TradeRecord> DecodeTrades(const std::string& bytes);

// The rate of the first trade (lowest ID) whose name equals all six
// characters of `trade_craft`; 0 when none does.
float HourlyRateOf(const std::vector<TradeRecord>& trades, const std::string& trade_craft);

// The trade expense of one PM: rate times man-hours, as a single.
float TradeExpense(float rate, float man_hours);

// An expense as the reports print it to the cent: 0.004999 is taken off
// first, so that the rounding to cents drops the fraction of a cent instead
// of rounding it up (12.349 prints as 12.34).
float PrintedExpense(float expense);

// A running total of expenses, each added as a single.
class ExpenseTotal {
 public:
  void Add(float expense);
  float value() const { return value_; }

 private:
  float value_ = 0;
};

}  // namespace zol

#endif  // ZOL_PLANT_LABOUR_COST_H_
