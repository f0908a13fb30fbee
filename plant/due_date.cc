#include "plant/due_date.h"

#include <cmath>

#include "base/dates.h"

namespace zol {
namespace {

constexpr int kFirstYear = 41;  // 1941, as thousands of a day number
constexpr int kLastYear = 140;  // 2040

int YearLength(int thousands) { return thousands % 4 == 0 ? 366 : 365; }

}  // namespace

long DaysSinceLastPm(float last_date, float today) {
  double last_year = WholePart(last_date / 1000.0f);
  double this_year = WholePart(today / 1000.0f);
  double years = (this_year - last_year) * 365.0;
  double days = (today - this_year * 1000.0) - (last_date - last_year * 1000.0);
  return std::lround(years) + std::lround(days);
}

bool CycleBlocksOut(float cycle) { return cycle <= 0; }

bool CycleElapsed(float cycle, float last_date, float today) {
  return !CycleBlocksOut(cycle) && static_cast<double>(DaysSinceLastPm(last_date, today)) >= cycle;
}

bool IsCalendarDay(float day_number) {
  if (!std::isfinite(day_number) || day_number != std::floor(day_number)) return false;
  long value = std::lround(day_number);
  long year = value / 1000;
  long day = value % 1000;
  return year >= kFirstYear && year <= kLastYear && day >= 1 &&
         day <= YearLength(static_cast<int>(year));
}

// Between calendar days the elapsed count grows by 1 a day, and by 0 from
// the 366th day of a leap year to 1 January; so the first day of each year
// whose last day is due is found by arithmetic, the years one by one.
float FirstDueDay(float last_date, float cycle) {
  if (CycleBlocksOut(cycle) || std::isnan(cycle) || !IsCalendarDay(last_date)) return 0;
  long last = std::lround(last_date);
  long last_year = last / 1000;
  long last_day = last % 1000;
  double needed = std::ceil(static_cast<double>(cycle));  // elapsed days are whole
  for (long year = last_year; year <= kLastYear; ++year) {
    double years_term = 365.0 * static_cast<double>(year - last_year);
    // The elapsed days on day d of this year: years_term + d - last_day.
    if (years_term + YearLength(static_cast<int>(year)) - static_cast<double>(last_day) < needed)
      continue;
    double day = needed - years_term + static_cast<double>(last_day);
    if (day < 1) day = 1;
    if (year == last_year && day < static_cast<double>(last_day))
      day = static_cast<double>(last_day);
    return static_cast<float>(static_cast<double>(year) * 1000.0 + day);
  }
  return 0;
}

}  // namespace zol
