// zolmnu: the main program of the PM system.
#include "base/command_line.h"
#include "base/signals.h"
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

const ProgramUsage kUsage{
    "zolmnu",
    "",
    "Starts the PM system: the welcome screen, today's date and the data drive, then\n"
    "the main menu, from which the reports and the completed ticket entry are run.\n"
    "In a terminal it draws the 80 x 25 screen; otherwise it runs in line mode, one\n"
    "answer a line of standard input.",
    {},
    0,
    0,
    "Environment: ZOL_DRIVE_A to ZOL_DRIVE_Z (the folder of a drive letter; ./L\n"
    "otherwise), ZOL_PRINTER, ZOL_PRINTER_CHARSET, ZOL_PRINTER_TIMEOUT (seconds the\n"
    "printer may take no byte before DEVICE TIMEOUT, 30 by default), NO_COLOR.\n"
    "\n"
    "Exit status: 0 the system ended, 1 the drive is in use or the terminal cannot\n"
    "be used, 3 the input ended, 4 the back-up at the end failed or was refused,\n"
    "130 interrupted, 64 bad command line.\n"};

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  InstallSignalHandlers();
  std::unique_ptr<Frontend> frontend = MakeDefaultFrontend();
  if (!frontend) return 1;
  ProgramRun run(ProgramKind::kMainMenu, std::move(frontend));
  MainMenuContext context{run, PartRecord{}};
  context.part_buffer.pm_basis = "D";
  ReceiveSharedState(&run.state);
  return RunUnderTrap(
      run, [&] { StartUp(context); }, [&](int code) { TrapAndShutDown(run, code); });
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
