// Today's date for the programs started from a command line (the export and
// the import): given as DDMMMYY, as the operator types it at start-up, or
// taken from the system clock.
#ifndef ZOL_BASE_TODAY_H_
#define ZOL_BASE_TODAY_H_

#include <string>

namespace zol {

// The day number of a DDMMMYY text; false with the reason for the operator
// when it is no date (an empty text is none either).
bool TodayFromText(const std::string& text, float* today, std::string* why);

// The local date of the system clock; false when it lies outside the years
// the system holds (1941 to 2040).
bool TodayFromClock(float* today);

// The date of a --today option when it was given (`text` not null), else
// of the system clock; false with the reason for the operator.
bool TodayFromOptionOrClock(const std::string* text, float* today, std::string* why);

}  // namespace zol

#endif  // ZOL_BASE_TODAY_H_
