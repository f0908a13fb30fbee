// Reports 22 and 32: the maintenance history of one part or of one piece of
// equipment, a line per completed PM, with the total man-hours.
#include "base/cp437.h"
#include "reports/history_lines.h"
#include "reports/history_sort.h"
#include "reports/reports.h"

namespace zol {
namespace {

enum class Subject { kPart, kEquipment };

// What sets the two reports apart; RunHistoryReport holds the rest. The subject decides both which
// identifier is matched and which record's columns come first, so column_heading must name the
// columns in the order PrintIdentifiers gives that subject.
struct HistoryReport {
  Subject subject;
  const char* prompt;
  const char* title;
  int title_column;
  const char* column_heading;
};

const HistoryReport kPartsHistory = {
    Subject::kPart,
    "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):", "PARTS HISTORY ANALYSIS REPORT #22", 22,
    "PART: PART DESCRIPTION     EQMT: EQUIPMNT DESCRIPTION LAST PM DATE T MAN HOURS"};

const HistoryReport kEquipmentHistory = {
    Subject::kEquipment,
    "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):", "EQUIPMENT HISTORY ANALYSIS REPORT #32", 19,
    "EQMT: EQUIPMNT DESCRIPTION PART: PART DESCRIPTION     LAST PM DATE T MAN HOURS"};

constexpr int kDateColumn = 61;
constexpr int kLinesPerPage = 48;

// Compares whole strings, so `wanted` must already have passed through StoredIdentifier: a typed
// "pmp" matches only once it is "PMP" and two blanks.
bool Selected(const HistoryReport& report, const HistoryRecord& history,
              const std::string& wanted) {
  const std::string& id = report.subject == Subject::kPart ? history.part_id : history.equipment_id;
  return id == wanted;
}

// Both orders use the same columns, since an identifier takes 5 and a description 20: 1-5, 7-26,
// 28-32 and 34-53. A column moved here must move in the heading text and the underline row too.
void PrintIdentifiers(PageWriter& page, const HistoryReport& report,
                      const HistoryMasters& masters) {
  const PartRecord& part = masters.part;
  const EquipmentRecord& equipment = masters.equipment;
  if (report.subject == Subject::kPart) {
    page.Print(part.part_id);
    page.Tab(7);
    page.Print(part.part_description);
    page.Tab(28);
    page.Print(equipment.equipment_id);
    page.Tab(34);
    page.Print(equipment.equipment_description);
  } else {
    page.Print(equipment.equipment_id);
    page.Tab(7);
    page.Print(equipment.equipment_description);
    page.Tab(28);
    page.Print(part.part_id);
    page.Tab(34);
    page.Print(part.part_description);
  }
}

// The rule covers columns 70 to 78, the width of the MAN HOURS column, and the colon at 75 falls
// under those of the record lines.
void PrintTotal(PageWriter& page, const ManHoursTotal& total) {
  page.EmptyLine();
  page.Tab(70);
  page.Print(std::string(9, static_cast<char>(kDoubleRule)));
  page.EndLine();
  page.Tab(48);
  page.Print("*** TOTAL MAN HOURS:");
  page.Tab(69);
  page.Print(total.hours());
  page.Tab(75);
  page.Print(":");
  page.Print(total.minutes());
  page.EndLine();
}

void RunHistoryReport(ReportsContext& context, const HistoryReport& report) {
  // Sorting comes before the prompt and the reading, because ForEachHistoryRecord keeps file order
  // and the lines come out by date only if the file is in that order.
  SortHistoryFile(context.console(), context.files());
  context.console().EmptyLine();
  std::string wanted = StoredIdentifier(context.console().ReadText(report.prompt));

  PageWriter page(
      context.printer(), context.state(),
      {report.title, report.title_column, "DATE", kDateColumn, kLinesPerPage, PageBreak::kAtLeast},
      [&report](PageWriter& p) {
        p.EmptyLine();
        p.Line(report.column_heading);
        p.UnderlineRow({{1, 5}, {7, 20}, {28, 5}, {34, 20}, {55, 12}, {68, 1}, {70, 9}});
        p.EmptyLine();
      });
  ManHoursTotal total;
  ForEachHistoryRecord(context.files().history(), [&](const HistoryRecord& history) {
    // Other records are dropped before the page is touched, so they cost no lookup and print no
    // index error.
    if (!Selected(report, history, wanted)) return;
    page.StartItem();
    // May print error lines of its own, so it runs inside the item and ahead of the record's line.
    HistoryMasters masters = FindHistoryMasters(context, page, history, kPartIndexError);
    CalendarDate date = DayNumberToDate(history.pm_date);
    HoursAndMinutes split = SplitManHours(history.man_hours);
    PrintIdentifiers(page, report, masters);
    PrintDateAt(page, date, 54, 58, 63);
    page.Tab(68);
    page.Print(history.pm_type);
    PrintManHoursAt(page, split, 70, 75);
    page.EndLine();
    // Adds the same split that was printed, so the total is built from the figures on the lines.
    total.Add(split);
    page.EndItem(1);
  });
  // Printed even when no record matched.
  PrintTotal(page, total);
}

}  // namespace

void RunPartsHistoryReport(ReportsContext& context) { RunHistoryReport(context, kPartsHistory); }

void RunEquipmentHistoryReport(ReportsContext& context) {
  RunHistoryReport(context, kEquipmentHistory);
}

}  // namespace zol
