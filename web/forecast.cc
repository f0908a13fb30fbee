#include "web/forecast.h"

#include <cmath>

#include "plant/due_date.h"
#include "web/due_list.h"

namespace zol {
namespace web {
namespace {

int KindOfType(const std::string& pm_type) {
  if (pm_type == "I") return kInspection;
  if (pm_type == "L") return kLubrication;
  if (pm_type == "R") return kReplacement;
  return -1;
}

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
  return !IsCalendarDay(pm.last) || pm.flag != 0 || due <= today;
}

}  // namespace

void ForecastFigures::Add(const ForecastFigures& other) {
  pms += other.pms;
  unknown += other.unknown;
  hours += other.hours;
  cost += other.cost;
}

ExpectedHours::ExpectedHours(const Plant& plant)
    : plant_(plant), part_means_(plant.parts().size() * 3) {
  for (const HistoryRecord& record : plant.history()) {
    int kind = KindOfType(record.pm_type);
    if (kind < 0 || !std::isfinite(record.man_hours)) continue;
    int part = plant.FindStoredPart(record.part_id);
    if (part < 0) continue;
    Mean& own = part_means_[static_cast<size_t>(part) * 3 + static_cast<size_t>(kind)];
    own.sum += record.man_hours;
    ++own.count;
    Mean& trade = trade_means_[kind][plant.parts()[static_cast<size_t>(part)].trade];
    trade.sum += record.man_hours;
    ++trade.count;
  }
}

bool ExpectedHours::Of(int part, PmKind kind, double* hours) const {
  const Mean& own = part_means_[static_cast<size_t>(part) * 3 + static_cast<size_t>(kind)];
  if (own.count > 0) {
    *hours = own.sum / static_cast<double>(own.count);
    return true;
  }
  auto trade = trade_means_[kind].find(plant_.parts()[static_cast<size_t>(part)].trade);
  if (trade == trade_means_[kind].end() || trade->second.count == 0) return false;
  *hours = trade->second.sum / static_cast<double>(trade->second.count);
  return true;
}

Forecast MakeForecast(const Plant& plant, int months) {
  Forecast forecast;
  CivilDate today_date;
  long today = 0;
  if (!ToCivil(plant.today(), &today_date) || !SerialOf(plant.today(), &today)) return forecast;
  long first_month = MonthIndex(today_date);
  long last_month = std::min(first_month + months - 1, MonthIndex({2040, 12, 1}));
  for (long index = first_month; index <= last_month; ++index) {
    ForecastMonth month;
    month.month = MonthOfIndex(index);
    month.first = index == first_month ? today : ToSerial(month.month);
    month.last = ToSerial(month.month) + DaysInMonth(month.month.year, month.month.month) - 1;
    forecast.months.push_back(month);
  }
  if (forecast.months.empty()) return forecast;
  long horizon = forecast.months.back().last;

  ExpectedHours expected(plant);
  const std::vector<PartSummary>& parts = plant.parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartSummary& part = parts[i];
    for (int kind = 0; kind < 3; ++kind) {
      const Schedule& pm = part.pm[kind];
      if (CycleBlocksOut(pm.cycle)) continue;
      ForecastFigures one;
      one.pms = 1;
      double hours = 0;
      if (expected.Of(static_cast<int>(i), static_cast<PmKind>(kind), &hours)) {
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
        ForecastMonth& month =
            forecast.months[static_cast<size_t>(MonthIndex(FromSerial(due)) - first_month)];
        month.total.Add(one);
        month.by_kind[kind].Add(one);
        month.by_trade[part.trade].Add(one);
        month.by_trade_kind[part.trade][kind].Add(one);
        forecast.by_trade[part.trade].Add(one);
        forecast.total.Add(one);
        float next = FirstDueDay(day, pm.cycle);
        long next_serial = 0;
        if (!SerialOf(next, &next_serial) || next_serial <= due) break;
        due = next_serial;
        day = next;
      }
    }
  }
  return forecast;
}

}  // namespace web
}  // namespace zol
