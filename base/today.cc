#include "base/today.h"

#include <ctime>

#include "base/dates.h"

namespace zol {

bool TodayFromText(const std::string& text, float* today, std::string* why) {
  DateParts date;
  std::string message;
  if (!DateToDayNumber(text, 999999, &date, &message) || date.day_number == 0) {
    *why = text + " is no date as DDMMMYY" + (message.empty() ? "" : " (" + message + ")");
    return false;
  }
  *today = date.day_number;
  return true;
}

bool TodayFromClock(float* today) {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  if (!localtime_r(&now, &local)) return false;
  int year = local.tm_year;  // since 1900
  if (year < 41 || year > 140) return false;
  *today = static_cast<float>(year * 1000 + local.tm_yday + 1);
  return true;
}

bool TodayFromOptionOrClock(const std::string* text, float* today, std::string* why) {
  if (text) return TodayFromText(*text, today, why);
  if (TodayFromClock(today)) return true;
  *why = "the system clock's date lies outside 1941 to 2040; give --today";
  return false;
}

}  // namespace zol
