// zolrpt: the reports program of the PM system.
#include <cstdio>
#include <functional>

#include "common/condition.h"
#include "common/index.h"
#include "common/signals.h"
#include "reports/reports_menu.h"

namespace zol {
namespace {

int Main() {
  InstallSignalHandlers();
  SharedState state;
  if (!ReceiveSharedState(&state)) {
    std::fprintf(stderr, "zolrpt is part of the PM system: start the system with zolmnu\n");
    return 2;
  }
  ProgramRun run(ProgramKind::kReports, MakeDefaultFrontend());
  run.state = state;
  ReportsContext context{run, ControlRecord{}};
  std::function<void()> work = [&] { RunReportsProgram(context); };
  for (;;) {
    try {
      work();
      return 0;
    } catch (const Condition& condition) {
      int code = condition.code();
      // The trap, then back to the main menu with the control record written.
      work = [&context, code] {
        context.run.trap.ShowTermination(code);
        ReturnToMainMenu(context.run, true, &context.control);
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
