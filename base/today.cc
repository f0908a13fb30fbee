/*
 * Finds today's day number, year since 1900 times 1000 plus day of the year, from a typed date or
 * the system clock. TodayOfCommandLine picks the source and turns a failure into an exit status.
 */
#include "base/today.h"

#include <cstdio>
#include <ctime>

#include "base/dates.h"

namespace zol {

bool TodayFromText(const std::string& text, float* today, std::string* why) {
  DateParts date;
  std::string message;
  // Day number 0 is refused even when the conversion succeeds; the message may then be empty, and
  // the brackets are left out.
  if (!DateToDayNumber(text, 999999, &date, &message) || date.day_number == 0) {
    *why = text + " is no date as DDMMMYY" + (message.empty() ? "" : " (" + message + ")");
    return false;
  }
  *today = date.day_number;
  return true;
}

// 22 June 1991 has tm_year 91 and tm_yday 172, counted from 0, so it gives 91 * 1000 + 172 + 1 =
// 91173.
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

std::optional<int> TodayOfCommandLine(const ProgramUsage& usage, const CommandLine& line,
                                      float* today, int cannot_run) {
  std::string why;
  if (line.Has("today")) {
    if (TodayFromText(line.Value("today"), today, &why)) return std::nullopt;
    return RefuseCommandLine(usage, "option --today: " + why);
  }
  // The option is already ruled out, so a failure here can only come from the clock.
  if (TodayFromOptionOrClock(nullptr, today, &why)) return std::nullopt;
  std::fprintf(stderr, "%s: %s\n", usage.program.c_str(), why.c_str());
  return cannot_run;
}

}  // namespace zol
