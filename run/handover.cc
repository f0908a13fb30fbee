#include "run/handover.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/condition.h"
#include "base/dates.h"
#include "base/signals.h"
#include "plant/data_rules.h"

namespace zol {
namespace {

constexpr const char* kStateVariable = "ZOL_SHARED_STATE";
constexpr int kProgramNotFound = 53;

uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Whether a start-up can have produced the state: today a day number of a
// real date, its month, day and two-digit year those of that date, the
// start flag 0 or 1 and the drive a letter (start-up opens the files on the
// drive before any hand-over, and only a letter names a drive).
bool Plausible(const SharedState& s) {
  if (s.today == 0 || !IsValidDayNumber(s.today)) return false;
  CalendarDate date = DayNumberToDate(s.today);
  unsigned char drive = static_cast<unsigned char>(s.drive_letter);
  return date.month == s.today_month && date.day == s.today_day && date.year == s.today_year &&
         (s.start_flag == 0 || s.start_flag == 1) && drive < 128 && std::isalpha(drive);
}

}  // namespace

std::string EncodeSharedState(const SharedState& s) {
  char text[96];
  std::snprintf(text, sizeof text, "%08X %08X %08X %08X %d %02X", BitsOf(s.today),
                BitsOf(s.today_month), BitsOf(s.today_day), BitsOf(s.today_year), s.start_flag,
                static_cast<unsigned char>(s.drive_letter));
  return text;
}

bool DecodeSharedState(const std::string& text, SharedState* s) {
  unsigned int today, month, day, year, drive;
  int start_flag;
  char tail;
  if (std::sscanf(text.c_str(), "%8X %8X %8X %8X %d %2X%c", &today, &month, &day, &year,
                  &start_flag, &drive, &tail) != 6) {
    return false;
  }
  if (start_flag < INT16_MIN || start_flag > INT16_MAX || drive > 255) return false;
  SharedState decoded;
  decoded.today = FloatOf(today);
  decoded.today_month = FloatOf(month);
  decoded.today_day = FloatOf(day);
  decoded.today_year = FloatOf(year);
  decoded.start_flag = static_cast<int16_t>(start_flag);
  decoded.drive_letter = static_cast<char>(drive);
  if (!Plausible(decoded)) return false;
  *s = decoded;
  return true;
}

bool ReceiveSharedState(SharedState* state) {
  const char* text = std::getenv(kStateVariable);
  if (!text) return false;
  bool ok = DecodeSharedState(text, state);
  ::unsetenv(kStateVariable);
  return ok;
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string full(path);
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? "." : full.substr(0, slash);
}

void StartProgram(const std::string& program, const SharedState& state) {
  std::string path = ProgramFolder() + "/" + program;
  // A stop asked for until now ends this program; one that comes later
  // waits for the next program's handlers.
  HoldStopSignals();
  if (StopRequested()) {
    ReleaseStopSignals();
    throw Interrupted();
  }
  ::setenv(kStateVariable, EncodeSharedState(state).c_str(), 1);
  std::fflush(nullptr);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
  ::execv(path.c_str(), argv.data());
  int err = errno;
  ReleaseStopSignals();
  ::unsetenv(kStateVariable);
  throw Condition(kProgramNotFound, "cannot start " + path + ": " + std::strerror(err));
}

}  // namespace zol
