// DateToDayNumber on any text, and the conversions back on any single: an
// accepted date is a day number the files can hold and converts back to the
// month, day and year it came from; no input crashes or loops.
#include "base/dates.h"
#include "fuzz/fuzz_support.h"
#include "plant/data_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zol::fuzz::Text(data, size);
  zol::DateParts date;
  std::string message;
  float latest = size > 0 && data[0] % 2 == 0 ? 999999 : 91173;
  bool accepted = zol::DateToDayNumber(text, latest, &date, &message);
  ZOL_FUZZ_EXPECT(accepted == message.empty());
  if (accepted && date.day_number != 0) {
    ZOL_FUZZ_EXPECT(zol::IsValidDayNumber(date.day_number));
    ZOL_FUZZ_EXPECT(date.day_number <= latest);
    zol::CalendarDate back = zol::DayNumberToDate(date.day_number);
    ZOL_FUZZ_EXPECT(back.month == date.month && back.day == date.day && back.year == date.year);
  }
  if (text.empty()) ZOL_FUZZ_EXPECT(accepted && date.day_number == 0);
  // Stored dates of damaged files: any single at all.
  float stored = zol::fuzz::FloatAt(text, 0), other = zol::fuzz::FloatAt(text, 4);
  zol::DayNumberToDate(stored);
  zol::ElapsedDays(stored, other);
  zol::WholePart(stored);
  return 0;
}
