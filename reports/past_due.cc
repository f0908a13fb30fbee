// Report 13: the parts whose pending PM has waited at least a given number
// of days, with the order's type, sequence number and requested date. It
// reads the files and changes nothing.
#include <cstdlib>
#include <string>

#include "base/dates.h"
#include "reports/equipment_lookup.h"
#include "reports/page_writer.h"
#include "reports/reports.h"

namespace zol {
namespace {

int16_t AskDaysLate(Console& console) {
  for (;;) {
    console.EmptyLine();
    int16_t days = console.ReadInteger("ENTER NUMBER OF DAYS LATE FOR PAST DUE REPORT (3N): ");
    if (days >= 0 && days < 999) return days;
    console.EmptyLine();
    console.Beep();
    console.TextLine("DATA INPUT ERROR FOR PAST DUE DAYS; PLEASE RE-ENTER");
  }
}

// Elapsed days are counted as reals, so a last date of 0 cannot overflow.
bool WaitedLongEnough(int16_t flag, float last_date, float today, int16_t days_late) {
  return flag != 0 && ElapsedDays(last_date, today) >= days_late;
}

bool IsPastDue(const PartRecord& part, float today, int16_t days_late) {
  return WaitedLongEnough(part.inspection_flag, part.last_inspection_date, today, days_late) ||
         WaitedLongEnough(part.lubrication_flag, part.last_lubrication_date, today, days_late) ||
         WaitedLongEnough(part.replacement_flag, part.last_replacement_date, today, days_late);
}

// What the line says about the pending PM; each later rule overrides an
// earlier one, so the larger job shows. A part listed only through a
// negative lubrication or replacement flag (never stored by the system)
// shows blanks and zeros here.
struct PendingPm {
  std::string type = std::string(9, ' ');
  float requested_date = 0;
  int sequence_number = 0;
};

PendingPm DescribePending(const PartRecord& part) {
  PendingPm pm;
  if (part.inspection_flag > 0) pm.type = " INSPECT ";
  if (part.inspection_flag < 0) pm.type = "RE-ACTIVE";
  if (part.lubrication_flag > 0) pm.type = "LUBRICATE";
  if (part.replacement_flag > 0) pm.type = " REPLACE ";

  if (part.inspection_flag != 0) pm.requested_date = part.last_inspection_date;
  if (part.lubrication_flag > 0) pm.requested_date = part.last_lubrication_date;
  if (part.replacement_flag > 0) pm.requested_date = part.last_replacement_date;

  if (part.inspection_flag > 0) pm.sequence_number = part.inspection_flag;
  if (part.inspection_flag < 0) pm.sequence_number = std::abs(part.inspection_flag);
  if (part.lubrication_flag > 0) pm.sequence_number = part.lubrication_flag;
  if (part.replacement_flag > 0) pm.sequence_number = part.replacement_flag;
  return pm;
}

void PrintPastDuePart(PageWriter& page, ReportsContext& context, const PartRecord& part) {
  EquipmentRecord equipment = ReadEquipmentNamed(context, part.equipment_id);
  PendingPm pm = DescribePending(part);
  CalendarDate requested = DayNumberToDate(pm.requested_date);
  page.StartItem();
  page.Print(part.part_id);
  page.Tab(7);
  page.Print(part.part_description);
  page.Tab(30);
  page.Print(equipment.department);
  page.Tab(38);
  page.Print("DAYS ");
  page.Tab(46);
  page.Print(pm.type);
  page.Tab(58);
  page.Print(pm.sequence_number);
  page.Tab(66);
  page.Print(requested.month);
  page.Tab(70);
  page.Print("/");
  page.Print(requested.day);
  page.Tab(75);
  page.Print("/");
  page.Print(requested.year);
  page.EndLine();
  page.Print(equipment.equipment_id);
  page.Tab(7);
  page.Print(equipment.equipment_description);
  page.Tab(30);
  page.Print(part.trade_craft);
  page.EndLine();
  page.EmptyLine();
  page.EndItem(3);
}

}  // namespace

void RunPastDueReport(ReportsContext& context) {
  Console& console = context.console();
  console.Clear();
  const int16_t days_late = AskDaysLate(console);
  PageLayout layout{"PAST DUE WORK ORDERS REPORT #13", 24, "DATE", 62, 50, PageBreak::kMoreThan};
  PageWriter page(context.printer(), context.state(), layout, [days_late](PageWriter& p) {
    p.Tab(26);
    p.Print("OUTSTANDING");
    p.Print(static_cast<int>(days_late));
    p.Print("OR MORE DAYS");
    p.EndLine();
    p.EmptyLine();
    p.Line("PART:   PART DESCRIPTION      DEPT    PM     REQUESTED    SEQ      REQUESTED ");
    p.Line("EQMT: EQUIPMNT DESCRIPTION   TRADE   BASIS   PM   TYPE   NUMBER   PM      DATE");
    p.UnderlineRow({{1, 5}, {7, 20}, {30, 5}, {38, 5}, {46, 9}, {58, 6}, {67, 12}});
    p.EmptyLine();
  });
  const float today = context.state().today;
  RecordFileOf<PartRecord> parts = context.files().parts();
  PartRecord part;
  for (long k = 1; parts.Read(k, &part); ++k) {
    if (!part.IsActive()) continue;
    if (!IsPastDue(part, today, days_late)) continue;
    PrintPastDuePart(page, context, part);
  }
}

}  // namespace zol
