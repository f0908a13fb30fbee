// zolwot: the completed work order entry of the PM system.
#include "base/command_line.h"
#include "base/signals.h"
#include "workorder/ticket_entry.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolwot",
    "",
    "The completed work order entry of the PM system: the tickets the crews\n"
    "returned, taken back into the parts and the history files.\n"
    "It is started by zolmnu, which hands it today's date and the data drive;\n"
    "start the system with zolmnu.",
    {},
    0,
    0,
    "Exit status: 1 the drive is in use or the terminal cannot be used, 2 started\n"
    "by hand, 3 the input ended, 130 interrupted, 64 bad command line; otherwise\n"
    "it hands back to zolmnu.\n"};

int Main(int argc, char** argv) {
  CommandLine line;
  // A status here means the run is already over, so it is returned before any handler or terminal
  // is set up.
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  InstallSignalHandlers();
  SharedState state;
  // Without a state handed over by the menu there is no date or drive to work with, so the run
  // stops before a frontend is made.
  if (!ReceiveHandedOverState(kWorkOrderProgram, &state)) return 2;
  std::unique_ptr<Frontend> frontend = MakeDefaultFrontend();
  if (!frontend) return 1;
  ProgramRun run(ProgramKind::kWorkOrder, std::move(frontend));
  // The state must be in place before the entry starts, because it checks maintenance dates
  // against today's date there.
  run.state = state;
  return RunUnderTrap(
      run, [&] { RunTicketEntry(run); },
      [&](int code) {
        // The trap, then back to the main menu (the control record is not written).
        run.trap.ShowTermination(code);
        // A failure can strike while the red history warning colours are set, so normal colours
        // are restored before the menu takes over.
        run.console.SetColours(kWhite, kBlue);
        run.console.FullWidthLine();
        ReturnToMainMenu(run, false, nullptr);
      });
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
