// A typed date converted on the screen: the conversion's own message, if
// any, is printed as a line at the cursor.
#ifndef ZOL_CONSOLE_DATE_ENTRY_H_
#define ZOL_CONSOLE_DATE_ENTRY_H_

#include <string>

#include "base/dates.h"
#include "console/console.h"

namespace zol {

bool DateToDayNumber(Console& console, const std::string& text, float latest, DateParts* out);

// The printed form of a date: month / day / two-digit year, each number in
// list form (22JUN91 gives " 6 / 22 / 91 ").
std::string DateText(float day_number);

}  // namespace zol

#endif  // ZOL_CONSOLE_DATE_ENTRY_H_
