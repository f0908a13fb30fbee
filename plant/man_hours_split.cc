#include "plant/man_hours_split.h"

#include "base/number_format.h"

namespace zol {
namespace {

// Not 0.5: a value just above a whole number still counts as that number.
constexpr double kBelowHalf = 0.499999;

int16_t RoundedDown(double value) { return ToInt16(ToSingle(value - kBelowHalf)); }

}  // namespace

HoursAndMinutes SplitManHours(float man_hours) {
  HoursAndMinutes split;
  split.hours = RoundedDown(man_hours);
  split.minutes = RoundedDown((static_cast<double>(man_hours) - split.hours) * 60.0);
  return split;
}

void ManHoursTotal::Add(HoursAndMinutes line) {
  int hours = hours_ + line.hours;
  int minutes = minutes_ + line.minutes;
  while (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
  hours_ = ToInt16(hours);
  minutes_ = ToInt16(minutes);
}

}  // namespace zol
