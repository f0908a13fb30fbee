/*
 * Decodes the trade table, finds a rate in it by name and works out expenses from that rate. The
 * arithmetic runs in doubles, and ToSingle brings each result back to a single.
 */
#include "plant/labour_cost.h"

#include <cmath>

#include "base/number_format.h"

namespace zol {

std::vector<TradeRecord> DecodeTrades(const std::string& bytes) {
  std::vector<TradeRecord> trades;
  long count = std::lround(static_cast<double>(bytes.size()) / TradeRecord::kLength);
  for (long id = 1; id <= count; ++id) {
    size_t offset = static_cast<size_t>(id - 1) * TradeRecord::kLength;
    std::string record = offset < bytes.size() ? bytes.substr(offset, TradeRecord::kLength) : "";
    record.resize(TradeRecord::kLength, '\0');
    trades.push_back(TradeRecord::Decode(record));
  }
  return trades;
}

float HourlyRateOf(const std::vector<TradeRecord>& trades, const std::string& trade_craft) {
  for (const TradeRecord& trade : trades) {
    if (trade.trade_craft == trade_craft) return trade.hourly_rate;
  }
  return 0;
}

float TradeExpense(float rate, float man_hours) {
  return ToSingle(static_cast<double>(rate) * man_hours);
}

float PrintedExpense(float expense) { return ToSingle(static_cast<double>(expense) - 0.004999); }

// The sum is cut to a single after each addition, so the order of the expenses can change the
// total.
void ExpenseTotal::Add(float expense) { value_ = ToSingle(static_cast<double>(value_) + expense); }

}  // namespace zol
