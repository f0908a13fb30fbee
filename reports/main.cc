// zolrpt: the reports program of the PM system.
#include "common/signals.h"
#include "reports/reports_menu.h"

namespace zol {
namespace {

int Main() {
  InstallSignalHandlers();
  SharedState state;
  if (!ReceiveHandedOverState(kReportsProgram, &state)) return 2;
  ProgramRun run(ProgramKind::kReports, MakeDefaultFrontend());
  run.state = state;
  ReportsContext context{run, ControlRecord{}};
  return RunUnderTrap(
      run, [&] { RunReportsProgram(context); },
      [&](int code) {
        // The trap, then back to the main menu with the control record written.
        run.trap.ShowTermination(code);
        ReturnToMainMenu(run, true, &context.control);
      });
}

}  // namespace
}  // namespace zol

int main() { return zol::Main(); }
