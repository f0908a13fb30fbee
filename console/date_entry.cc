#include "console/date_entry.h"

#include "base/number_format.h"

namespace zol {

int16_t DateToDayNumber(Console& console, const std::string& text, float latest, MonthTable& table,
                        DateParts* out) {
  std::string message;
  int16_t error = DateToDayNumber(text, latest, table, out, &message);
  if (!message.empty()) console.TextLine(message);
  return error;
}

std::string DateText(float day_number, MonthTable& table) {
  CalendarDate date = DayNumberToDate(day_number, table);
  return ListForm(date.month) + "/" + ListForm(date.day) + "/" + ListForm(date.year);
}

}  // namespace zol
