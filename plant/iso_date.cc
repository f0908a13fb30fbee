/*
 * Converts between day numbers and YYYY-MM-DD texts digit by digit. Both functions finish their
 * checks before they write to the output, so a false result leaves the caller's variable as it
 * was.
 */
#include "plant/iso_date.h"

#include <cmath>

#include "base/dates.h"
#include "plant/due_date.h"

namespace zol {

bool IsoDate(float day_number, std::string* text) {
  if (!IsCalendarDay(day_number)) return false;
  CalendarDate date = DayNumberToDate(day_number);
  // The thousands carry the century: 100060 / 1000 is 100, which gives the year 2000.
  int year = 1900 + static_cast<int>(std::lround(day_number) / 1000);
  int month = static_cast<int>(date.month);
  int day = static_cast<int>(date.day);
  char buffer[10] = {static_cast<char>('0' + year / 1000),
                     static_cast<char>('0' + year / 100 % 10),
                     static_cast<char>('0' + year / 10 % 10),
                     static_cast<char>('0' + year % 10),
                     '-',
                     static_cast<char>('0' + month / 10),
                     static_cast<char>('0' + month % 10),
                     '-',
                     static_cast<char>('0' + day / 10),
                     static_cast<char>('0' + day % 10)};
  // The buffer has no closing zero, so its size must be passed.
  text->assign(buffer, sizeof buffer);
  return true;
}

bool ParseIsoDate(const std::string& text, float* day_number) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int digits[8];
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (text[i] < '0' || text[i] > '9') return false;
    digits[n++] = text[i] - '0';
  }
  int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  int month = digits[4] * 10 + digits[5];
  int day = digits[6] * 10 + digits[7];
  if (year < 1941 || year > 2040 || month < 1 || month > 12 || day < 1) return false;
  if (day > DaysInMonth(month, year % 100)) return false;
  // Adds the lengths of the months before: 1992-02-29 gives 29 + 31 = 60, and with 92 x 1000 the
  // day number 92060.
  int day_of_year = day;
  for (int m = 1; m < month; ++m) day_of_year += DaysInMonth(m, year % 100);
  *day_number = static_cast<float>((year - 1900) * 1000 + day_of_year);
  return true;
}

}  // namespace zol
