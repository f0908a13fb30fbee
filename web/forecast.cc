/*
 * Projects each scheduled PM forward from its first due day, or from today when its work is due
 * now, and adds up the count, hours and cost by month, trade and kind. Averages from the history
 * are built first, so the hours of one PM are looked up once and reused for each recurrence. The
 * sums go into one flat table indexed by month, trade and kind; a last pass copies the filled
 * cells into the maps keyed by trade name.
 */
#include "web/forecast.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "plant/due_date.h"
#include "web/due_list.h"

namespace zol {
namespace web {
namespace {

// Numbers months without a gap across years, so that subtraction gives a distance: December 1990
// is 23891 and January 1991 is 23892. MonthOfIndex reverses it.
long MonthIndex(const CivilDate& date) { return date.year * 12L + (date.month - 1); }

CivilDate MonthOfIndex(long index) {
  CivilDate date;
  date.year = static_cast<int>(index / 12);
  date.month = static_cast<int>(index % 12) + 1;
  date.day = 1;
  return date;
}

// Whether the PM's next work is due now rather than on its due day.
bool DueNow(const Schedule& pm, long due, long today) {
  // A flag other than 0 makes the PM due now even when its due day lies ahead, so open orders,
  // re-active orders and the due mark all count from today.
  return !IsCalendarDay(pm.last) || pm.flag != 0 || due <= today;
}

}  // namespace

void ForecastFigures::Add(const ForecastFigures& other) {
  pms += other.pms;
  unknown += other.unknown;
  hours += other.hours;
  cost += other.cost;
}

TradeIndex IndexTrades(const Plant& plant) {
  TradeIndex index;
  std::unordered_map<std::string, int> seen;
  index.of_part.reserve(plant.parts().size());
  for (const PartSummary& part : plant.parts()) {
    // The size of names is the index a new trade would get. For a trade already seen, emplace
    // inserts nothing and returns the entry with its first index.
    auto found = seen.emplace(part.trade, static_cast<int>(index.names.size()));
    if (found.second) index.names.push_back(part.trade);
    index.of_part.push_back(found.first->second);
  }
  return index;
}

ExpectedHours::ExpectedHours(const Plant& plant) : ExpectedHours(plant, IndexTrades(plant)) {}

ExpectedHours::ExpectedHours(const Plant& plant, const TradeIndex& trades)
    : part_means_(plant.parts().size() * 3), trade_of_(trades.of_part) {
  trade_means_.resize(trades.names.size() * 3);
  for (const HistoryRecord& record : plant.history()) {
    int kind = KindIndexOf(record.pm_type);
    // One NaN or infinite value would spoil the sum, and with it the average of the part and of
    // its whole trade.
    if (kind < 0 || !std::isfinite(record.man_hours)) continue;
    int part = plant.FindStoredPart(record.part_id);
    if (part < 0) continue;
    Mean& own = part_means_[static_cast<size_t>(part) * 3 + static_cast<size_t>(kind)];
    own.sum += record.man_hours;
    ++own.count;
    // Each record also counts towards its trade, so the trade's average weighs records, not parts:
    // 1 hour and 2 hours on one part and 6 on another give 3.
    Mean& trade = trade_means_[static_cast<size_t>(trade_of_[static_cast<size_t>(part)]) * 3 +
                               static_cast<size_t>(kind)];
    trade.sum += record.man_hours;
    ++trade.count;
  }
}

bool ExpectedHours::Of(int part, KindIndex kind, double* hours) const {
  const Mean& own = part_means_[static_cast<size_t>(part) * 3 + static_cast<size_t>(kind)];
  if (own.count > 0) {
    *hours = own.sum / static_cast<double>(own.count);
    return true;
  }
  const Mean& trade = trade_means_[static_cast<size_t>(trade_of_[static_cast<size_t>(part)]) * 3 +
                                   static_cast<size_t>(kind)];
  if (trade.count == 0) return false;
  *hours = trade.sum / static_cast<double>(trade.count);
  return true;
}

Forecast MakeForecast(const Plant& plant, int months) {
  Forecast forecast;
  CivilDate today_date;
  long today = 0;
  if (!ToCivil(plant.today(), &today_date) || !SerialOf(plant.today(), &today)) return forecast;
  long first_month = MonthIndex(today_date);
  // Both ends count: 3 months from January end with March.
  long last_month = std::min(first_month + months - 1, MonthIndex({2040, 12, 1}));
  for (long index = first_month; index <= last_month; ++index) {
    ForecastMonth month;
    month.month = MonthOfIndex(index);
    month.first = index == first_month ? today : ToSerial(month.month);
    month.last = ToSerial(month.month) + DaysInMonth(month.month.year, month.month.month) - 1;
    forecast.months.push_back(month);
  }
  // Zero or fewer months, or a today after December 2040, leave no month, and back() needs one.
  if (forecast.months.empty()) return forecast;
  long horizon = forecast.months.back().last;

  // Summed by month, trade and kind in one table (32000 parts recur some
  // half a million times in a year), named at the end.
  TradeIndex trades = IndexTrades(plant);
  size_t trade_count = trades.names.size();
  std::vector<ForecastFigures> cells(forecast.months.size() * trade_count * 3);
  ExpectedHours expected(plant, trades);
  const std::vector<PartSummary>& parts = plant.parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartSummary& part = parts[i];
    size_t trade = static_cast<size_t>(trades.of_part[i]);
    for (int kind = 0; kind < 3; ++kind) {
      const Schedule& pm = part.pm[kind];
      if (CycleBlocksOut(pm.cycle)) continue;
      ForecastFigures one;
      one.pms = 1;
      double hours = 0;
      if (expected.Of(static_cast<int>(i), static_cast<KindIndex>(kind), &hours)) {
        one.hours = hours;
        one.cost = hours * part.rate;
      } else {
        one.unknown = 1;
      }
      long due = 0;
      bool dated = SerialOf(pm.due, &due);
      float day = dated ? pm.due : 0;
      if (!dated || DueNow(pm, due, today)) {
        due = today;
        day = plant.today();
      }
      // Each due day within the horizon, the next counted from it.
      while (due <= horizon) {
        // The index cannot fall outside the table: a due day before today was moved to today
        // above, and the loop ends at the horizon, the last day of the last month.
        size_t month = static_cast<size_t>(MonthIndex(FromSerial(due)) - first_month);
        cells[(month * trade_count + trade) * 3 + static_cast<size_t>(kind)].Add(one);
        float next = FirstDueDay(day, pm.cycle);
        long next_serial = 0;
        // Stops where the calendar ends. The second test guards against a cycle too short to reach
        // a later day, which would keep the loop on the same day forever.
        if (!SerialOf(next, &next_serial) || next_serial <= due) break;
        due = next_serial;
        day = next;
      }
    }
  }
  for (size_t m = 0; m < forecast.months.size(); ++m) {
    ForecastMonth& month = forecast.months[m];
    for (size_t t = 0; t < trade_count; ++t) {
      for (int kind = 0; kind < 3; ++kind) {
        const ForecastFigures& cell = cells[(m * trade_count + t) * 3 + static_cast<size_t>(kind)];
        // Skipping empty cells also keeps the maps small, since indexing them by name would create
        // an entry for a trade with nothing due that month.
        if (cell.pms == 0) continue;
        const std::string& name = trades.names[t];
        month.total.Add(cell);
        month.by_kind[kind].Add(cell);
        month.by_trade[name].Add(cell);
        month.by_trade_kind[name][kind].Add(cell);
        forecast.by_trade[name].Add(cell);
        forecast.total.Add(cell);
      }
    }
  }
  return forecast;
}

}  // namespace web
}  // namespace zol
