/*
 * Turns typed dates into day numbers and back, and counts the days between two day numbers. Typed
 * text is read from its end for the year and month and from its start for the day, and the first
 * part that fails ends the conversion with its message. Both directions take month lengths from
 * DaysInMonth, so they agree on leap years, while ElapsedDays leaves leap days out.
 */
#include "base/dates.h"

#include <cctype>
#include <cmath>

namespace zol {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The numeric value of a short piece of text: leading blanks skipped, an
// optional sign, then digits up to the first other character; none gives 0.
int LeadingNumber(const std::string& piece) {
  // The caller passes at most two characters, so the value can't overflow. For 1JAN91 the piece is
  // "1J", which gives 1.
  size_t i = 0;
  while (i < piece.size() && piece[i] == ' ') ++i;
  int sign = 1;
  if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) {
    if (piece[i] == '-') sign = -1;
    ++i;
  }
  int value = 0;
  for (; i < piece.size() && IsDigit(piece[i]); ++i) value = value * 10 + (piece[i] - '0');
  return sign * value;
}

int MonthNumber(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int m = 0; m < 12; ++m) {
    if (upper == kMonthNames[m]) return m + 1;
  }
  return 0;
}

// Year 00 counts as a leap year, which is right for 2000, and 1941 to 2040 holds no other century
// year.
bool IsLeapYear(int two_digit_year) { return two_digit_year % 4 == 0; }

}  // namespace

int DaysInMonth(int month, int two_digit_year) {
  static constexpr int kCommonYear[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(two_digit_year)) return 29;
  // The month must be 1 to 12, as it indexes the table.
  return kCommonYear[month - 1];
}

bool DateToDayNumber(const std::string& text, float latest, DateParts* out, std::string* message) {
  message->clear();
  if (text.empty()) {
    out->day_number = 0;
    return true;
  }
  size_t n = text.size();
  // The year: the last two characters, which must both be digits.
  if (n < 2 || !IsDigit(text[n - 2]) || !IsDigit(text[n - 1])) {
    *message = kYearMessage;
    return false;
  }
  int year = (text[n - 2] - '0') * 10 + (text[n - 1] - '0');

  // The sizes are unsigned, so n - 5 would wrap round on a shorter text; that one gives its first
  // three characters instead and fails as a month.
  std::string month_name = n < 5 ? text.substr(0, 3) : text.substr(n - 5, 3);
  int month = MonthNumber(month_name);
  if (month < 1 || month > 12) {
    *message = kMonthMessage;
    return false;
  }

  int day = LeadingNumber(text.substr(0, 2));
  if (day < 1 || day > DaysInMonth(month, year)) {
    *message = kDayMessage;
    return false;
  }

  // For 22JUN91 the months before June add up to 151, so the result is 91 x 1000 + 151 + 22 =
  // 91173.
  int days_before = 0;
  for (int m = 1; m < month; ++m) days_before += DaysInMonth(m, year);
  int years_since_1900 = year >= 41 ? year : year + 100;
  out->day_number = static_cast<float>(years_since_1900 * 1000 + days_before + day);
  out->month = static_cast<float>(month);
  out->day = static_cast<float>(day);
  out->year = static_cast<float>(year);
  // Tested only after the outputs are filled, so a date that is too late still hands back its
  // parts.
  if (out->day_number > latest) {
    *message = kLaterMessage;
    return false;
  }
  return true;
}

double WholePart(double x) {
  if (!std::isfinite(x)) return 0;
  return std::floor(x);
}

CalendarDate DayNumberToDate(float day_number) {
  CalendarDate date;
  if (day_number == 0 || !std::isfinite(day_number)) return date;
  double year = WholePart(static_cast<float>(day_number / 1000.0f));
  double two_digit = std::fmod(year, 100.0);
  // fmod keeps the sign of its first argument, so a negative year is brought into 0 to 99 here.
  if (two_digit < 0) two_digit += 100;
  int year_digits = static_cast<int>(two_digit);
  double remaining = WholePart(static_cast<float>(day_number - static_cast<float>(year) * 1000.0f));
  double day = remaining;
  int month = 1;
  // Takes whole months off the day of the year. A remainder equal to the month's length stays in
  // that month, so 91031 is January 31. Days beyond the year run through all twelve and leave
  // month 13: 91366 gives month 13, day 1.
  for (; month <= 12; ++month) {
    if (remaining - DaysInMonth(month, year_digits) <= 0) break;
    remaining -= DaysInMonth(month, year_digits);
    day = remaining;
  }
  date.month = static_cast<float>(month);
  date.day = static_cast<float>(day);
  date.year = static_cast<float>(two_digit);
  date.packed = static_cast<float>(WholePart(month * 10000.0 + day * 100.0 + two_digit));
  return date;
}

// Years and days of the year are subtracted apart: from 91360 to 92005 is 365 + 5 - 360 = 10.
float ElapsedDays(float a, float b) {
  float year_a = static_cast<float>(WholePart(a / 1000.0f));
  float year_b = static_cast<float>(WholePart(b / 1000.0f));
  return (year_b - year_a) * 365.0f + (b - year_b * 1000.0f) - (a - year_a * 1000.0f);
}

}  // namespace zol
