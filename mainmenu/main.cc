// zolmnu: the main program of the PM system.
#include "common/signals.h"
#include "mainmenu/main_menu.h"
#include "mainmenu/shutdown.h"
#include "mainmenu/startup.h"

namespace zol {
namespace {

void StartUp(MainMenuContext& context) {
  // White on blue from the start, also when another program hands back and
  // the main menu is the first screen.
  context.console().SetColours(kWhite, kBlue);
  if (context.state().start_flag != 1) {
    if (AskDateAndDrive(context) == StartupResult::kShutdown) Shutdown(context.run);
  }
  OpenMainMenuFiles(context);
  RunMainMenu(context);
}

// A terminating condition: the trap's lines, then the shutdown. A failure
// during the shutdown runs the trap again, and the shutdown from its start.
void TrapAndShutDown(ProgramRun& run, int code) {
  run.trap.ShowTermination(code);
  run.console.SetColours(kWhite, kBlue);
  run.console.FullWidthLine();
  Shutdown(run, 1);
}

int Main() {
  InstallSignalHandlers();
  ProgramRun run(ProgramKind::kMainMenu, MakeDefaultFrontend());
  MainMenuContext context{run, PartRecord{}};
  context.part_buffer.pm_basis = "D";
  ReceiveSharedState(&run.state);
  return RunUnderTrap(
      run, [&] { StartUp(context); }, [&](int code) { TrapAndShutDown(run, code); });
}

}  // namespace
}  // namespace zol

int main() { return zol::Main(); }
