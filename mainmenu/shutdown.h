// The normal end of the system: files closed, the back-up question, the
// copy of every data file to a diskette folder, and the goodbye lines.
#ifndef ZOL_MAINMENU_SHUTDOWN_H_
#define ZOL_MAINMENU_SHUTDOWN_H_

#include "run/program_run.h"

namespace zol {

// The exit status of a run whose back-up was asked for and failed (the
// diskette keeps what it held), so that a scripted back-up is seen to fail.
inline constexpr int kBackUpFailedStatus = 4;

// Ends the program with `status` after the goodbye lines; with
// kBackUpFailedStatus instead of 0 when the back-up failed.
[[noreturn]] void Shutdown(ProgramRun& run, int status = 0);

}  // namespace zol

#endif  // ZOL_MAINMENU_SHUTDOWN_H_
