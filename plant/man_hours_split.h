// Man-hours as the reports print them: whole hours, then ":" and minutes.
#ifndef ZOL_PLANT_MAN_HOURS_SPLIT_H_
#define ZOL_PLANT_MAN_HOURS_SPLIT_H_

#include <cstdint>

namespace zol {

struct HoursAndMinutes {
  int16_t hours = 0;
  int16_t minutes = 0;
};

// Whole hours: man_hours - 0.499999 as a single, rounded to the nearest
// integer; minutes: (man_hours - hours) x 60 - 0.499999 the same way.
// Halves round away from zero, so 0.75 (44.5 minutes after the rounding to
// a single) gives 0 : 45.
HoursAndMinutes SplitManHours(float man_hours);

// The total of the printed lines: hours and minutes added separately, the
// minutes carried into hours at 60. The carry is made as the lines are
// added, so that the minutes of a long report cannot pass the 16-bit range;
// the result is that of one carry at the end. Hours beyond 32767 are
// condition 6.
class ManHoursTotal {
 public:
  void Add(HoursAndMinutes line);
  int16_t hours() const { return hours_; }
  int16_t minutes() const { return minutes_; }

 private:
  int16_t hours_ = 0;
  int16_t minutes_ = 0;
};

}  // namespace zol

#endif  // ZOL_PLANT_MAN_HOURS_SPLIT_H_
