// zolwot: the completed work order entry of the PM system.
#include "common/signals.h"
#include "workorder/ticket_entry.h"

namespace zol {
namespace {

int Main() {
  InstallSignalHandlers();
  SharedState state;
  if (!ReceiveHandedOverState(kWorkOrderProgram, &state)) return 2;
  ProgramRun run(ProgramKind::kWorkOrder, MakeDefaultFrontend());
  run.state = state;
  return RunUnderTrap(
      run, [&] { RunTicketEntry(run); },
      [&](int code) {
        // The trap, then back to the main menu (the control record is not written).
        run.trap.ShowTermination(code);
        run.console.SetColours(kWhite, kBlue);
        run.console.FullWidthLine();
        ReturnToMainMenu(run, false, nullptr);
      });
}

}  // namespace
}  // namespace zol

int main() { return zol::Main(); }
