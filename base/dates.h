// Calendar dates: typed as DDMMMYY, stored as a DayNumber (a single holding
// (year - 1900) x 1000 + day of the year, 0 for no date), printed as
// month / day / two-digit year. Two-digit years 41 to 99 are 1941 to 1999,
// 00 to 40 are 2000 to 2040, so day numbers still compare in calendar order.
#ifndef ZOL_BASE_DATES_H_
#define ZOL_BASE_DATES_H_

#include <array>
#include <cstdint>
#include <string>

namespace zol {

// The days of a month (1..12) of a two-digit year: February has 29 when
// the year's two digits divide by 4.
int DaysInMonth(int month, int two_digit_year);

inline constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The outputs of a conversion, left as they were on a rejection of the
// year, month or day.
struct DateParts {
  float day_number = 0;
  float month = 0;
  float day = 0;
  float year = 0;  // two-digit
};

inline constexpr const char* kYearMessage = "INCORRECT YY YEAR ENTERED";
inline constexpr const char* kMonthMessage = "INCORRECT MM MONTH ENTERED";
inline constexpr const char* kDayMessage = "INCORRECT DD DAY ENTERED";
inline constexpr const char* kLaterMessage = "DATE ENTERED IS GREATER THAN TODAY'S DATE ???";

// Converts a typed DDMMMYY text. Returns whether it was accepted; on a
// rejection *message holds the one line to print. An empty text is
// accepted as day number 0, the other parts untouched. A date later than
// `latest` is rejected with its day number still set.
bool DateToDayNumber(const std::string& text, float latest, DateParts* out, std::string* message);

// The month, day and two-digit year of a day number, and the packed date
// month x 10000 + day x 100 + year. Day number 0 gives 0 in every output.
struct CalendarDate {
  float month = 0;
  float day = 0;
  float year = 0;
  float packed = 0;
};
CalendarDate DayNumberToDate(float day_number);

// Days from a (earlier) to b (later), every year counted as 365 days.
float ElapsedDays(float a, float b);

// The largest whole number not above x, as the reports take INT; values
// beyond any date (NaN, infinite) come out as 0.
double WholePart(double x);

}  // namespace zol

#endif  // ZOL_BASE_DATES_H_
