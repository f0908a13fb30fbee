#include "reports/reports_menu.h"

#include "common/data_files.h"

namespace zol {

void RunReportsProgram(ReportsContext& context) {
  ProgramRun& run = context.run;
  run.OpenFiles({DataFile::kParts, DataFile::kWorkOrders, DataFile::kEquipment, DataFile::kControl,
                 DataFile::kHistory, DataFile::kIndex, DataFile::kTrades});
  context.control = ReadControlRecord(run.files->control());
  run.months = MonthTable();
  run.console.SetColours(kWhite, kBlue);
  run.console.Clear();
  // The menu itself is not built yet: straight back to the main menu.
  run.printer.FormFeedLine();
  ReturnToMainMenu(run, true, &context.control);
}

}  // namespace zol
