// zolwot: the completed work order entry of the PM system.
#include <cstdio>
#include <functional>

#include "common/condition.h"
#include "common/index.h"
#include "common/signals.h"
#include "workorder/ticket_entry.h"

namespace zol {
namespace {

int Main() {
  InstallSignalHandlers();
  SharedState state;
  if (!ReceiveSharedState(&state)) {
    std::fprintf(stderr, "zolwot is part of the PM system: start the system with zolmnu\n");
    return 2;
  }
  ProgramRun run(ProgramKind::kWorkOrder, MakeDefaultFrontend());
  run.state = state;
  std::function<void()> work = [&] { RunTicketEntry(run); };
  for (;;) {
    try {
      work();
      return 0;
    } catch (const Condition& condition) {
      int code = condition.code();
      // The trap, then back to the main menu (the control record is not written).
      work = [&run, code] {
        run.trap.ShowTermination(code);
        run.console.SetColours(kWhite, kBlue);
        run.console.FullWidthLine();
        ReturnToMainMenu(run, false, nullptr);
      };
    } catch (const IndexFull&) {
      run.EndIndexFull();
    } catch (const EndOfInput&) {
      run.EndAtEndOfInput();
    } catch (const Interrupted&) {
      run.EndInterrupted();
    }
  }
}

}  // namespace
}  // namespace zol

int main() { return zol::Main(); }
