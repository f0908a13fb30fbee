// Today's date for the programs started from a command line (the export,
// the import, the sync): given as DDMMMYY, as the operator types it at
// start-up, or taken from the system clock.
#ifndef ZOL_BASE_TODAY_H_
#define ZOL_BASE_TODAY_H_

#include <optional>
#include <string>

#include "base/command_line.h"

namespace zol {

// The day number of a DDMMMYY text; false with the reason for the operator
// when it is no date (an empty text is none either).
bool TodayFromText(const std::string& text, float* today, std::string* why);

// The local date of the system clock; false when it lies outside the years
// the system holds (1941 to 2040).
bool TodayFromClock(float* today);

// The date of a --today option when it was given (`text` not null), else
// of the system clock; false with the reason for the operator.
bool TodayFromOptionOrClock(const std::string* text, float* today, std::string* why);

// Today for a program's run from its --today option, else from the system
// clock. Nothing when there is one; else the status to end with, the
// reason on standard error: a --today that is no date is a bad command
// line (kExitUsage), a clock outside the years the system holds a run that
// cannot go on (`cannot_run`).
std::optional<int> TodayOfCommandLine(const ProgramUsage& usage, const CommandLine& line,
                                      float* today, int cannot_run);

}  // namespace zol

#endif  // ZOL_BASE_TODAY_H_
