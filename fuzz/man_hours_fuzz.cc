// The man-hours answer HHH:MM on any text: accepted answers keep their
// hours and minutes in range and store hours + minutes / 60; a number too
// large for 16 bits is the overflow condition, nothing else.
#include <cmath>

#include "base/condition.h"
#include "fuzz/fuzz_support.h"
#include "plant/man_hours.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zol::fuzz::Text(data, size);
  zol::LeadingNumber(text);
  try {
    zol::ManHours hours = zol::ParseManHours(text);
    if (hours.verdict == zol::ManHours::kAccepted) {
      ZOL_FUZZ_EXPECT(hours.minutes >= 0 && hours.minutes <= 59);
      ZOL_FUZZ_EXPECT(hours.hours >= 0 && hours.hours <= 999);
      ZOL_FUZZ_EXPECT(std::isfinite(hours.value));
      ZOL_FUZZ_EXPECT(std::fabs(hours.value - (hours.hours + hours.minutes / 60.0)) < 1e-3);
    }
  } catch (const zol::Condition& c) {
    ZOL_FUZZ_EXPECT(c.code() == zol::kOverflow);
  }
  return 0;
}
