// Dates as other tools read and write them: ISO 8601 YYYY-MM-DD. A day
// number's year is 1900 + its thousands (2000 to 2040 are 100 to 140).
#ifndef ZOL_PLANT_ISO_DATE_H_
#define ZOL_PLANT_ISO_DATE_H_

#include <string>

namespace zol {

// "1991-06-22" for 91173; false (and *text untouched) for a day number that
// is no calendar day of the system (see IsCalendarDay), 0 included.
bool IsoDate(float day_number, std::string* text);

// The day number of a "YYYY-MM-DD" text for a day from 1941-01-01 to
// 2040-12-31; false for any other text (a missing zero, a day the month
// does not have, a year out of that range).
bool ParseIsoDate(const std::string& text, float* day_number);

}  // namespace zol

#endif  // ZOL_PLANT_ISO_DATE_H_
