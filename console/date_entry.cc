/*
 * Shows a date conversion's message on the console and turns day numbers into printable dates.
 */
#include "console/date_entry.h"

#include "base/number_format.h"

namespace zol {

// The message is printed whether or not the date was accepted.
bool DateToDayNumber(Console& console, const std::string& text, float latest, DateParts* out) {
  std::string message;
  bool accepted = DateToDayNumber(text, latest, out, &message);
  if (!message.empty()) console.TextLine(message);
  return accepted;
}

std::string DateText(float day_number) {
  CalendarDate date = DayNumberToDate(day_number);
  return ListForm(date.month) + "/" + ListForm(date.day) + "/" + ListForm(date.year);
}

}  // namespace zol
