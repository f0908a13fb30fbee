// zolrpt: the reports program of the PM system.
#include "base/command_line.h"
#include "base/signals.h"
#include "reports/reports_menu.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolrpt",
    "",
    "The reports program of the PM system: the reports menu, the scheduled work\n"
    "orders and every printed report.\n"
    "It is started by zolmnu, which hands it today's date and the data drive;\n"
    "start the system with zolmnu.",
    {},
    0,
    0,
    "Exit status: 0 the system ended (Q at the reports menu), 1 the drive is in\n"
    "use or the terminal cannot be used, 2 started by hand, 3 the input ended,\n"
    "130 interrupted, 64 bad command line; otherwise it hands back to zolmnu.\n"};

int Main(int argc, char** argv) {
  CommandLine line;
  // A status returned here settles the outcome, so the program ends before the signal handlers are
  // installed; an empty optional lets it go on.
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  InstallSignalHandlers();
  SharedState state;
  // Comes before a frontend is made, so a start by hand ends with 2 and no run is set up.
  if (!ReceiveHandedOverState(kReportsProgram, &state)) return 2;
  std::unique_ptr<Frontend> frontend = MakeDefaultFrontend();
  if (!frontend) return 1;
  ProgramRun run(ProgramKind::kReports, std::move(frontend));
  run.state = state;
  // Stands outside both lambdas, which hold it by reference: the handler passes on the control
  // record as the reports program left it when it broke off.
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

int main(int argc, char** argv) { return zol::Main(argc, argv); }
