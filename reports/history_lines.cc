#include "reports/history_lines.h"

#include "base/field_codec.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr size_t kDescriptionWidth = 20;
constexpr size_t kTradeWidth = 6;

// The record the index names, or false when it names none (or one past the
// end of the file, which a damaged index could).
template <typename Record>
bool ReadMaster(RecordFileOf<Record> file, RecordNumber record_number, Record* record) {
  // The number is tested first, so the file is not asked for record 0 or below.
  return record_number > 0 && file.Read(record_number, record);
}

}  // namespace

bool FindPart(ReportsContext& context, std::string part_id, PartRecord* part) {
  RecordNumber n = context.index().Find(IndexColumn::kPart, part_id);
  return ReadMaster(context.files().parts(), n, part);
}

bool FindEquipment(ReportsContext& context, std::string equipment_id, EquipmentRecord* equipment) {
  RecordNumber n = context.index().Find(IndexColumn::kEquipment, equipment_id);
  return ReadMaster(context.files().equipment(), n, equipment);
}

// Sets just the text fields shown here; the others keep what a new EquipmentRecord holds.
EquipmentRecord BlankEquipment(const std::string& equipment_id) {
  EquipmentRecord equipment;
  equipment.equipment_id = FitText(equipment_id, kIdentifierWidth);
  equipment.equipment_description = std::string(kDescriptionWidth, ' ');
  return equipment;
}

PartRecord BlankPart(const std::string& part_id) {
  PartRecord part;
  part.part_id = FitText(part_id, kIdentifierWidth);
  part.part_description = std::string(kDescriptionWidth, ' ');
  part.trade_craft = std::string(kTradeWidth, ' ');
  return part;
}

// An empty answer becomes five blanks, and "ab12345" becomes "AB123".
std::string StoredIdentifier(std::string answer) {
  UpperCase(answer);
  return FitText(answer, kIdentifierWidth);
}

void ForEachHistoryRecord(RecordFileOf<HistoryRecord> history,
                          const std::function<void(const HistoryRecord&)>& visit) {
  // One read of the whole file: a history holds at most 32767 records of 21 bytes.
  const std::string bytes = history.file().ReadAll();
  std::string one;
  // One record is reused for all visits, so a visitor must copy what it wants to keep.
  HistoryRecord record;
  for (size_t offset = 0; offset < bytes.size(); offset += HistoryRecord::kLength) {
    // At the end of the file assign takes only the bytes left: 50 bytes give pieces of 21, 21 and
    // 8.
    one.assign(bytes, offset, HistoryRecord::kLength);
    HistoryRecord::Decode(one, &record);
    visit(record);
  }
}

std::string KindLabel(const std::string& pm_type) {
  if (pm_type == "I") return "INSP";
  if (pm_type == "L") return "LUBE";
  if (pm_type == "R") return "REPL";
  return "";
}

HistoryMasters FindHistoryMasters(ReportsContext& context, PageWriter& page,
                                  const HistoryRecord& history, const std::string& part_error) {
  HistoryMasters masters;
  if (!FindEquipment(context, history.equipment_id, &masters.equipment)) {
    page.Line(kEquipmentIndexError);
    // Replaces the whole record, so nothing from the failed lookup is printed. Only the part has a
    // found flag; a caller sees missing equipment just as blanks.
    masters.equipment = BlankEquipment(history.equipment_id);
  }
  masters.part_found = FindPart(context, history.part_id, &masters.part);
  if (!masters.part_found) {
    page.Line(part_error);
    masters.part = BlankPart(history.part_id);
  }
  return masters;
}

// The columns must ascend, as the line is filled from left to right. Each slash stands at the
// column given and its number follows it: with 54, 58 and 63 the slashes are at 58 and 63.
void PrintDateAt(PageWriter& page, const CalendarDate& date, int month_column, int day_column,
                 int year_column) {
  page.Tab(month_column);
  page.Print(date.month);
  page.Tab(day_column);
  page.Print("/");
  page.Print(date.day);
  page.Tab(year_column);
  page.Print("/");
  page.Print(date.year);
}

void PrintManHoursAt(PageWriter& page, HoursAndMinutes split, int hours_column,
                     int minutes_column) {
  page.Tab(hours_column);
  page.Print(split.hours);
  page.Tab(minutes_column);
  page.Print(":");
  page.Print(split.minutes);
}

}  // namespace zol
