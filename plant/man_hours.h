// The man-hours of a completed ticket, typed as HHH:MM: the hours before
// the first colon, the minutes after it, each taken as the leading number of
// its text and rounded to a 16-bit integer.
#ifndef ZOL_PLANT_MAN_HOURS_H_
#define ZOL_PLANT_MAN_HOURS_H_

#include <cstdint>
#include <string>

namespace zol {

struct ManHours {
  enum Verdict {
    kAccepted,
    kNoColon,         // the answer holds no colon
    kMinutesRefused,  // minutes outside 0..59 (checked before the hours)
    kHoursRefused,    // hours outside 0..999
  };
  Verdict verdict = kAccepted;
  int16_t hours = 0;
  int16_t minutes = 0;
  float value = 0;  // hours + minutes / 60, as stored in the history
};

// Takes an answer apart. Hours or minutes whose number does not fit 16 bits
// throw Condition 6 (overflow), as any integer overflow of the program does.
ManHours ParseManHours(const std::string& answer);

// The leading number of a text: blanks skipped, an optional sign, digits
// with at most one point, an optional exponent (E or D); no digits give 0.
double LeadingNumber(const std::string& text);

}  // namespace zol

#endif  // ZOL_PLANT_MAN_HOURS_H_
