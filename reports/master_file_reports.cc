// Report 21, the parts master file (all parts or those of one piece of
// equipment, four lines a part), and report 31, the equipment master file.
#include <string>

#include "base/condition.h"
#include "base/dates.h"
#include "base/field_codec.h"
#include "base/records.h"
#include "reports/equipment_listing.h"
#include "reports/page_writer.h"
#include "reports/reports.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr const char* kEquipmentQuestion =
    "TO LIST PARTS WITHIN A PIECE OF EQUIPMENT; ENTER EQUIPMENT IDENTIFIER (5AR):";
constexpr const char* kEntireFilePrompt = "OTHERWISE TO PRINT ENTIRE FILE; HIT THE 'ENTER' KEY";

constexpr int kPartsPerPage = 12;

void PartsHeadings(PageWriter& page) {
  page.EmptyLine();
  page.Line("PART: PART DESCRIPTION       DEPT    PM    PM   LAST  CYCLE  %%  UNIT   UNITS ");
  page.Line("EQMT: EQUIPMNT DESCRIPTION   TRADE  BASIS TYPE   PM   AMOUNT WR  BASE  TO-DATE");
  page.Line("                                                DATE                          ");
  page.UnderlineRow(
      {{1, 5}, {7, 20}, {30, 6}, {37, 5}, {43, 4}, {48, 6}, {55, 6}, {62, 2}, {66, 4}, {72, 7}});
  page.EmptyLine();
}

// The equipment identifier to list, padded or cut to the five stored
// characters so that a short identifier matches its stored form; all
// blanks (the empty answer) lists every part.
std::string AskEquipmentFilter(Console& console) {
  console.Clear();
  console.EmptyLine();
  console.TextLine(kEquipmentQuestion);
  std::string answer = console.ReadText(kEntireFilePrompt);
  UpperCase(answer);
  return FitText(answer, kIdentifierWidth);
}

bool Listed(const PartRecord& part, const std::string& filter) {
  return part.IsActive() && (ComparesBelowZero(filter) || part.equipment_id == filter);
}

// The part's equipment through the index. A part whose equipment is not in
// the index has no record to read: record number 0 is a run-time condition.
void ReadEquipmentOf(ReportsContext& context, const PartRecord& part, EquipmentRecord* equipment) {
  RecordNumber k = context.index().Find(IndexColumn::kEquipment, part.equipment_id);
  if (k == 0) {
    throw Condition(kBadRecordNumber, "equipment " + part.equipment_id + " is not in the index");
  }
  context.files().equipment().ReadOrZeros(k, equipment);
}

// The last date of a PM after its type, as the packed date number.
void PrintLastDate(PageWriter& page, const char* type, float day_number) {
  page.Tab(43);
  page.Print(type);
  page.Print(DayNumberToDate(day_number).packed);
}

// `equipment` is the room for the part's equipment, kept from part to part.
void PrintPart(ReportsContext& context, PageWriter& page, const PartRecord& part,
               EquipmentRecord& equipment) {
  page.StartItem();
  ReadEquipmentOf(context, part, &equipment);

  page.Print(part.part_id);
  page.Tab(7);
  page.Print(part.part_description);
  page.Tab(30);
  page.Print(equipment.department);
  page.Tab(37);
  page.Print(part.pm_basis == "D" ? "DAYS " : "");
  PrintLastDate(page, "INSP", part.last_inspection_date);
  page.Tab(55);
  page.Print(part.inspection_cycle);
  page.Tab(61);
  page.Print(static_cast<int>(part.percent_wear));
  page.Tab(72);
  page.Print(part.units_to_date);
  page.EndLine();

  page.Print(equipment.equipment_id);
  page.Tab(7);
  page.Print(equipment.equipment_description);
  page.Tab(30);
  page.Print(part.trade_craft);
  PrintLastDate(page, "LUBE", part.last_lubrication_date);
  page.Tab(55);
  page.Print(part.lubrication_cycle);
  page.EndLine();

  PrintLastDate(page, "REPL", part.last_replacement_date);
  page.Tab(55);
  page.Print(part.replacement_cycle);
  page.EndLine();

  page.EmptyLine();
  page.EndItem(1);  // the page holds twelve parts, whatever their lines
}

}  // namespace

void RunPartsMasterFileReport(ReportsContext& context) {
  std::string filter = AskEquipmentFilter(context.console());
  PageWriter page(
      context.printer(), context.state(),
      {"PARTS MASTERFILE REPORT #21", 27, "DATE", 62, kPartsPerPage, PageBreak::kAtLeast},
      PartsHeadings);
  RecordFileOf<PartRecord> parts = context.files().parts();
  PartRecord part;
  EquipmentRecord equipment;
  for (long n = 1; parts.Read(n, &part); ++n) {
    if (Listed(part, filter)) PrintPart(context, page, part, equipment);
  }
}

void RunEquipmentMasterFileReport(ReportsContext& context) {
  context.console().Clear();
  PageWriter page = EquipmentListingPage(context, "EQUIPMENT MASTER FILE REPORT #31", 23);
  RecordFileOf<EquipmentRecord> file = context.files().equipment();
  EquipmentRecord equipment;
  for (long n = 1; file.Read(n, &equipment); ++n) {
    if (equipment.IsActive()) PrintEquipmentItem(page, equipment);
  }
}

}  // namespace zol
