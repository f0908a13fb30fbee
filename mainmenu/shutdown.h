// The normal end of the system: files closed, the back-up question, the
// copy of every data file to a diskette folder, and the goodbye lines.
#ifndef ZOL_MAINMENU_SHUTDOWN_H_
#define ZOL_MAINMENU_SHUTDOWN_H_

#include "run/program_run.h"

namespace zol {

// Ends the program with `status` after the goodbye lines.
[[noreturn]] void Shutdown(ProgramRun& run, int status = 0);

}  // namespace zol

#endif  // ZOL_MAINMENU_SHUTDOWN_H_
