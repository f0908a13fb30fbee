// Day numbers as calendar days: the year is 1900 plus the day number's
// thousands (1941 to 2040 are the years the programs take), the rest is the
// day of the year. Serial days count calendar days, so that the pages can
// add days and lay out months.
#ifndef ZOL_WEB_CALENDAR_H_
#define ZOL_WEB_CALENDAR_H_

#include <string>

namespace zol {
namespace web {

struct CivilDate {
  int year = 0;   // four digits
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// False for 0, for a value that is no whole number, and for a day of the
// year the year does not have.
bool ToCivil(float day_number, CivilDate* out);
float ToDayNumber(const CivilDate& date);
bool ValidCivil(const CivilDate& date);
int DaysInMonth(int year, int month);

// Days since 1 January 1970 (negative before it).
long ToSerial(const CivilDate& date);
CivilDate FromSerial(long serial);
// 0 Monday .. 6 Sunday.
int Weekday(const CivilDate& date);

// "1991-06-22".
std::string IsoText(const CivilDate& date);
// "YYYY-MM-DD" (or "YYYY-MM" with day 1 when `month_only`); false when the
// text is no such date.
bool ParseIso(const std::string& text, CivilDate* out, bool month_only = false);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CALENDAR_H_
