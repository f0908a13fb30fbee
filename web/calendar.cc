/*
 * Converts dates between the forms the program uses: the float day number, a CivilDate, the serial
 * count of days, and ISO text. CivilDate stands in the middle, so a step such as adding days goes
 * from ToCivil to ToSerial, then through FromSerial to ToDayNumber. ToCivil and ParseIso check
 * their input and write to the output only on success; the other conversions take the date as
 * given. No state is kept between calls.
 */
#include "web/calendar.h"

#include <cmath>
#include <cstdio>

namespace zol {
namespace web {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DayOfYear(const CivilDate& date) {
  int day = date.day;
  for (int m = 1; m < date.month; ++m) day += DaysInMonth(date.year, m);
  return day;
}

bool AllDigits(const std::string& text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  // Month must be 1 to 12, since it indexes the table unchecked.
  return kDays[month - 1];
}

bool ValidCivil(const CivilDate& date) {
  // The tests run from left to right, so a month out of range stops here before DaysInMonth would
  // index its table with it.
  return date.year >= 1941 && date.year <= 2040 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

bool ToCivil(float day_number, CivilDate* out) {
  // NaN and infinity must go before the cast below, as converting them to long is undefined.
  if (!std::isfinite(day_number) || day_number <= 0 || day_number != std::floor(day_number)) {
    return false;
  }
  long value = static_cast<long>(day_number);
  CivilDate date;
  date.year = 1900 + static_cast<int>(value / 1000);
  // 91173 gives the year 1991 and day 173. January to May take 151 of those days, which leaves 22
  // June.
  int day_of_year = static_cast<int>(value % 1000);
  if (date.year < 1941 || date.year > 2040 || day_of_year < 1) return false;
  for (date.month = 1; date.month <= 12; ++date.month) {
    int length = DaysInMonth(date.year, date.month);
    if (day_of_year <= length) {
      date.day = day_of_year;
      *out = date;
      return true;
    }
    day_of_year -= length;
  }
  // Reached when the year is too short for the day, such as day 366 of 1991.
  return false;
}

float ToDayNumber(const CivilDate& date) {
  // The largest value, 140366 for the end of 2040, is still exact in a float.
  return static_cast<float>((date.year - 1900) * 1000 + DayOfYear(date));
}

// Days from civil, the proleptic Gregorian calendar counted in eras of 400
// years (146097 days each).
long ToSerial(const CivilDate& date) {
  // The year is taken to begin in March, so that a leap day comes last and shifts no other month.
  long y = date.year - (date.month <= 2 ? 1 : 0);
  long era = (y >= 0 ? y : y - 399) / 400;
  long year_of_era = y - era * 400;
  long month = date.month + (date.month > 2 ? -3 : 9);
  // The first term is the number of days before the month, counted from March: 0, 31, 61, 92. 22
  // June gives 92 + 22 - 1 = 113.
  long day_of_year = (153 * month + 2) / 5 + date.day - 1;
  long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CivilDate FromSerial(long serial) {
  long z = serial + 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long day_of_era = z - era * 146097;
  // Taking the leap days out first lets 365 divide evenly. The last day of an era, 146096, becomes
  // 145999 and so falls in year 399, not 400.
  long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  long mp = (5 * day_of_year + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int Weekday(const CivilDate& date) {
  long serial = ToSerial(date);  // 1 January 1970 was a Thursday
  // The remainder of a negative serial is negative in C++, hence the added 7. Serial -1 gives (-1
  // + 7 + 3) % 7 = 2, a Wednesday.
  return static_cast<int>(((serial % 7) + 7 + 3) % 7);
}

std::string IsoText(const CivilDate& date) {
  // Written digit by digit: the API writes three dates a part.
  std::string text = "0000-00-00";
  int year = date.year % 10000;
  for (int i = 3; i >= 0; --i, year /= 10)
    text[static_cast<size_t>(i)] = static_cast<char>('0' + year % 10);
  text[5] = static_cast<char>('0' + date.month / 10 % 10);
  text[6] = static_cast<char>('0' + date.month % 10);
  text[8] = static_cast<char>('0' + date.day / 10 % 10);
  text[9] = static_cast<char>('0' + date.day % 10);
  return text;
}

bool ParseIso(const std::string& text, CivilDate* out, bool month_only) {
  size_t length = month_only ? 7 : 10;
  // The length is tested first, so the fixed positions read after it exist.
  if (text.size() != length || text[4] != '-' || !AllDigits(text, 0, 4) || !AllDigits(text, 5, 2)) {
    return false;
  }
  CivilDate date;
  date.year = std::stoi(text.substr(0, 4));
  date.month = std::stoi(text.substr(5, 2));
  date.day = 1;
  if (!month_only) {
    if (text[7] != '-' || !AllDigits(text, 8, 2)) return false;
    date.day = std::stoi(text.substr(8, 2));
  }
  if (!ValidCivil(date)) return false;
  *out = date;
  return true;
}

}  // namespace web
}  // namespace zol
