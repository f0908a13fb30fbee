#include "reports/reports_menu.h"

#include <string>

#include "base/field_codec.h"
#include "reports/reports.h"
#include "storage/data_files.h"
#include "storage/index.h"

namespace zol {

void ShowReportsMenu(Console& console) {
  console.Clear();
  console.SetColours(kBlue, kWhite);
  console.FullWidthLine();
  console.TextLine(
      "PM SYSTEM REPORTS MENU                        ENTER THE DESIGNATED REPORT NUMBER");
  console.BarLine();
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  // Every row is 80 columns wide; the right-hand entries begin in column 42.
  for (const char* row : {
           "SCHEDULED MAINTENANCE REPORT. . .# 11    EQUIPMENT MASTERFILE REPORT . . . .# 31",
           "REACTIVE WORK ORDER TICKET. . . .# 12    EQUIPMENT HISTORY ANALYSIS REPORT .# 32",
           "PAST DUE WORK ORDER REPORT. . . .# 13    EQUIPMENT FINANCIAL ANALYSIS RPRT .# 33",
           "                                         EQUIPMENT AVERAGE ACTIVITY REPORT .# 34",
           "                                         EQUIPMENT DEPARTMENTAL REPORT . . .# 35",
           "PARTS MASTERFILE REPORT . . . . .# 21",
           "PARTS HISTORY ANALYSIS REPORT . .# 22",
           "PARTS FINANCIAL ANALYSIS REPORT .# 23",
           "PARTS AVERAGE ACTIVITY REPORT . .# 24",
           "",
           "",
           "",
           "                                         LISTING OF CURRENT IDENTIFIERS. . .# 52",
           "                                         DETAILED HISTORY FILE ACTIVITY. . .# 53",
           "                                         SELF ADHESIVE LABELS. . . . . . . .# 54",
       }) {
    console.TextLine(FitText(row, 80));
  }
  console.EmptyLine();
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE");
}

namespace {

const char kReportPrompt[] =
    "ENTER REPORT NUMBER IF PRINTER IS TURNED ON AND FORM IS AT THE TOP OF PAGE ";

struct MenuEntry {
  const char* answer;
  void (*report)(ReportsContext&);
};

// In the order the answers are compared; the answer must match exactly
// (no upper-casing, no leading zeros or blanks).
const MenuEntry kReports[] = {
    {"11", RunScheduledMaintenanceReport},
    {"21", RunPartsMasterFileReport},
    {"31", RunEquipmentMasterFileReport},
    {"13", RunPastDueReport},
    {"12", RunReactiveTicket},
    {"22", RunPartsHistoryReport},
    {"23", RunPartsFinancialReport},
    {"32", RunEquipmentHistoryReport},
    {"33", RunEquipmentFinancialReport},
    {"24", RunPartsAverageActivityReport},
    {"35", RunDepartmentalReport},
    {"34", RunEquipmentAverageActivityReport},
    {"52", RunCurrentIdentifiersReport},
    {"53", RunDetailedHistoryReport},
    {"54", RunLabels},
};

void RunReportNumbered(ReportsContext& context, const std::string& answer) {
  for (const MenuEntry& entry : kReports) {
    if (answer == entry.answer) {
      entry.report(context);
      // The report reaches the printer while it is on the screen: a
      // printer condition shows on the report's own screen.
      context.run.printer.Deliver();
      return;
    }
  }
}

// "Q": the files are closed before the last form feed goes out; no hand-over
// and the control record is not written. The printer is closed here, so a
// spooler that fails or does not end shows in the trap.
[[noreturn]] void EndReportsProgram(ProgramRun& run) {
  run.CloseAll();
  run.printer.FormFeedLine();
  run.printer.Close();
  run.console.Clear();
  run.End(0);
}

}  // namespace

void RunReportsProgram(ReportsContext& context) {
  ProgramRun& run = context.run;
  run.OpenFiles({DataFile::kParts, DataFile::kWorkOrders, DataFile::kEquipment, DataFile::kControl,
                 DataFile::kHistory, DataFile::kIndex, DataFile::kTrades});
  context.control = run.files->control().Read(1);
  // The reports look up an equipment record for nearly every line and never
  // write one: a file of at most the index's capacity is read once.
  RecordFile& equipment = run.files->file(DataFile::kEquipment);
  if (equipment.LengthBytes() <= uint64_t{kIndexCapacity} * EquipmentRecord::kLength) {
    equipment.KeepInMemory();
  }
  run.console.SetColours(kWhite, kBlue);
  run.console.Clear();
  for (;;) {
    ShowReportsMenu(run.console);
    std::string answer = run.console.ReadText(kReportPrompt);
    if (answer.empty()) {
      run.printer.FormFeedLine();
      ReturnToMainMenu(run, true, &context.control);
    }
    RunReportNumbered(context, answer);
    if (answer == "Q" || answer == "q") EndReportsProgram(run);
  }
}

}  // namespace zol
