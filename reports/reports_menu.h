// The reports program: start-up on the handed-over state and the REPORTS MENU.
#ifndef ZOL_REPORTS_REPORTS_MENU_H_
#define ZOL_REPORTS_REPORTS_MENU_H_

#include "base/records.h"
#include "run/program_run.h"

namespace zol {

struct ReportsContext {
  ProgramRun& run;
  ControlRecord control;  // read at start, written back by the reports that change it

  Console& console() { return run.console; }
  Printer& printer() { return run.printer; }
  DataFiles& files() { return *run.files; }
  IdentifierIndex& index() { return run.files->index(); }
  SharedState& state() { return run.state; }
};

// Clears the screen and shows the REPORTS MENU down to the line above its
// prompt.
void ShowReportsMenu(Console& console);

// Opens the seven files, reads the control record and runs the menu until
// the operator leaves (neither way returns).
[[noreturn]] void RunReportsProgram(ReportsContext& context);

}  // namespace zol

#endif  // ZOL_REPORTS_REPORTS_MENU_H_
