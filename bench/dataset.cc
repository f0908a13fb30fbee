/*
 * Fills a folder with the data files of an imagined plant, each record computed from its one-based
 * number and the plan, with no random input. WriteDataset drives it: it checks the plan, makes the
 * folder, then writes file after file through the Make functions. Parts come before equipment,
 * because each equipment record stores how many parts name it. Identifiers, dates and the
 * part-to-equipment mapping come from shared helpers, so records in different files agree without
 * being looked up.
 */
#include "bench/dataset.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/record_file.h"
#include "storage/record_file_of.h"

namespace zol {
namespace bench {
namespace {

// History dates run back this many days from today, so that many records
// share a date, as a plant's busy days do.
constexpr int kHistorySpanDays = 1000;

std::string Numbered(const char* prefix, int number, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%0*d", prefix, width, number);
  return text;
}

// Counts from k = 1, hence the k - 1: 10000 gives letter step 9999 / 10000 = 0 and A9999, and
// 10001 moves on to B0000.
std::string LetterAndFourDigits(char first_letter, int k) {
  char letter = static_cast<char>(first_letter + (k - 1) / 10000);
  char text[8];
  std::snprintf(text, sizeof text, "%c%04d", letter, (k - 1) % 10000);
  return text;
}

CommentLines Comments(const char* what, int k) {
  CommentLines lines;
  for (int i = 0; i < 4; ++i) {
    lines[i] =
        std::string(what) + " NOTE " + std::to_string(i + 1) + " OF ITEM " + std::to_string(k);
  }
  return lines;
}

// Right for 1901 to 2099, which covers the years CheckPlan admits and the few years before them
// that the dates reach back to; year 100 (2000) counts as a leap year.
bool IsLeapYear(int years_since_1900) { return (years_since_1900 % 100) % 4 == 0; }

// Part k's schedule: which PM type falls due today (k mod 3) and the cycles.
enum class DueType { kInspection, kLubrication, kReplacement };

DueType DueTypeOf(int k) { return static_cast<DueType>(k % 3); }

// A last date that is due: the cycle and a few days more ago (the elapsed
// days count every year as 365 days, so a margin keeps leap days harmless).
float DueLastDate(float today, float cycle, int k) {
  // The margin is 5 to 24 days. Part 4, with a lubrication cycle of 120, gets 120 + 5 + 4 = 129
  // days back, so 91173 becomes 91044.
  return DaysBefore(today, static_cast<int>(cycle) + 5 + k % 20);
}

// A last date well inside even the shortest cycle (30 days).
float RecentLastDate(float today, int k) { return DaysBefore(today, k % 10); }

// Clears at once, so records of an earlier, longer file cannot remain behind the new ones.
std::unique_ptr<RecordFile> CreateEmpty(const std::string& folder, const char* name,
                                        size_t length) {
  auto file = std::make_unique<RecordFile>(OpenPosixFile(folder + "/" + name), length);
  file->Clear();
  return file;
}

// Makes each level in turn, as mkdir makes only one: a/b takes a, then a/b. A leading slash is
// skipped, and a level that exists already is no error.
void MakeFolder(const std::string& folder) {
  std::string path;
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || (folder[i] == '/' && i > 0)) {
      path = folder.substr(0, i);
      if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot make the folder " + path);
      }
    }
  }
}

}  // namespace

std::string EquipmentIdentifier(int k) { return LetterAndFourDigits('A', k); }
std::string PartIdentifier(int k) { return LetterAndFourDigits('P', k); }
std::string TradeCode(int k) { return Numbered("TRD", k, 3); }

int EquipmentOfPart(const DatasetPlan& plan, int k) {
  // A multiplicative hash spreads the parts unevenly, as in a plant: some
  // equipment carries several parts, some none.
  uint32_t spread = static_cast<uint32_t>(k) * 2654435761u;
  // Unsigned arithmetic, so the product wraps instead of overflowing. With 7 equipment, part 1
  // leaves remainder 5 and belongs to equipment 6. The count must not be zero; CheckPlan refuses
  // parts without equipment.
  return 1 + static_cast<int>(spread % static_cast<uint32_t>(plan.size.equipment));
}

float DaysBefore(float day_number, int days) {
  int year = static_cast<int>(day_number) / 1000;  // years since 1900
  int day = static_cast<int>(day_number) % 1000;
  day -= days;
  while (day < 1) {
    --year;
    // The year is stepped back first, so the days added are those of the year being entered. 91173
    // less 538 starts at day -365, reaches 0 after adding 1990 and ends at 89365.
    day += IsLeapYear(year) ? 366 : 365;
  }
  return static_cast<float>(year * 1000 + day);
}

EquipmentRecord MakeEquipment(const DatasetPlan& plan, int k, int parts_attached) {
  EquipmentRecord e;
  e.record_marker = kActiveMarker;
  e.equipment_id = EquipmentIdentifier(k);
  e.equipment_description = "EQUIPMENT " + std::to_string(k);
  e.department = Numbered("DEPT", k % 20 + 1, 2);
  e.deleted_flag = 0;
  e.equipment_comments = Comments("EQUIPMENT", k);
  e.purchase_date = DaysBefore(plan.today, k % 1000);
  e.parts_attached = static_cast<float>(parts_attached);
  return e;
}

PartRecord MakePart(const DatasetPlan& plan, int k) {
  PartRecord p;
  p.record_marker = kActiveMarker;
  p.part_id = PartIdentifier(k);
  p.part_description = "PART " + std::to_string(k);
  p.equipment_id = EquipmentIdentifier(EquipmentOfPart(plan, k));
  p.inspection_comments = Comments("INSPECT", k);
  p.lubrication_comments = Comments("LUBRICATE", k);
  p.replacement_comments = Comments("REPLACE", k);
  p.pm_basis = "D";
  p.inspection_cycle = static_cast<float>(30 + (k % 4) * 15);
  p.lubrication_cycle = static_cast<float>(90 + (k % 3) * 30);
  p.replacement_cycle = static_cast<float>(365 + (k % 2) * 180);
  DueType due = DueTypeOf(k);
  p.last_inspection_date = due == DueType::kInspection
                               ? DueLastDate(plan.today, p.inspection_cycle, k)
                               : RecentLastDate(plan.today, k);
  p.last_lubrication_date = due == DueType::kLubrication
                                ? DueLastDate(plan.today, p.lubrication_cycle, k)
                                : RecentLastDate(plan.today, k);
  p.last_replacement_date = due == DueType::kReplacement
                                ? DueLastDate(plan.today, p.replacement_cycle, k)
                                : RecentLastDate(plan.today, k);
  p.reserved_code = " ";
  p.deleted_flag = 0;
  // The remainder runs from 0 to trades - 1, so adding 1 keeps to codes that the trade table
  // holds; without trades nothing is divided by zero.
  p.trade_craft = plan.size.trades > 0 ? TradeCode(1 + k % plan.size.trades) : "";
  return p;
}

HistoryRecord MakeHistory(const DatasetPlan& plan, int n) {
  // Without parts the divisor is taken as 1, so the records all name part 1.
  int parts = plan.size.parts > 0 ? plan.size.parts : 1;
  int part = 1 + (n - 1) % parts;
  // Scales the record number to 0 to 999 days back: of 32767 records, the first falls on today and
  // the last 999 days earlier, about 33 to a date. Needs a history size above zero.
  int64_t back = static_cast<int64_t>(n - 1) * kHistorySpanDays / plan.size.history;
  HistoryRecord h;
  h.equipment_id = plan.size.equipment > 0 ? EquipmentIdentifier(EquipmentOfPart(plan, part)) : "";
  h.part_id = PartIdentifier(part);
  h.pm_date = DaysBefore(plan.today, static_cast<int>(back));
  h.pm_type = std::string(1, "ILR"[n % 3]);
  h.percent_wear = 0;
  // Whole hours, one on every other record: the history reports add hours
  // and minutes in 16-bit totals, which then hold the whole file (16384
  // hours for 32767 records, no minutes).
  h.man_hours = static_cast<float>(n % 2);
  return h;
}

TradeRecord MakeTrade(int k) {
  TradeRecord t;
  t.trade_craft = TradeCode(k);
  t.hourly_rate = 10.0f + 0.25f * static_cast<float>(k);
  return t;
}

ControlRecord MakeControl() {
  ControlRecord c;
  c.control_label = kControlLabel;
  c.last_work_order_number = 1000;
  c.initialised_flag = 1;
  c.ticket_layout = "T";
  return c;
}

// Returns the first problem found. 999 trades is the most that the three digits of TradeCode can
// number.
std::string CheckPlan(const DatasetPlan& plan) {
  const DatasetSize& s = plan.size;
  if (s.equipment < 0 || s.equipment > kIndexCapacity) return "equipment must be 0 to 32000";
  if (s.parts < 0 || s.parts > kIndexCapacity) return "parts must be 0 to 32000";
  if (s.parts > 0 && s.equipment == 0) return "parts need at least one piece of equipment";
  if (s.history < 0 || s.history > 32767) return "history must be 0 to 32767";
  if (s.trades < 0 || s.trades > 999) return "trades must be 0 to 999";
  int year = static_cast<int>(plan.today) / 1000;
  if (year < 44 || year > 140) return "today must lie between 1944 and 2040";
  return "";
}

void WriteDataset(const std::string& folder, const DatasetPlan& plan) {
  // Checked before the folder or any file is touched, so a refused plan leaves existing data as it
  // was.
  std::string problem = CheckPlan(plan);
  if (!problem.empty()) throw std::runtime_error(problem);
  MakeFolder(folder);
  const DatasetSize& size = plan.size;

  // One element more than there is equipment, because record numbers start at 1; element 0 stays
  // unused.
  std::vector<int> attached(static_cast<size_t>(size.equipment) + 1, 0);
  auto parts = CreateEmpty(folder, kPartsFile, PartRecord::kLength);
  RecordFileOf<PartRecord> part_records(*parts);
  for (int k = 1; k <= size.parts; ++k) {
    part_records.Write(k, MakePart(plan, k));
    ++attached[EquipmentOfPart(plan, k)];
  }
  auto equipment = CreateEmpty(folder, kEquipmentFile, EquipmentRecord::kLength);
  RecordFileOf<EquipmentRecord> equipment_records(*equipment);
  for (int k = 1; k <= size.equipment; ++k) {
    equipment_records.Write(k, MakeEquipment(plan, k, attached[k]));
  }

  auto index = CreateEmpty(folder, kIndexFile, IndexRecord::kLength);
  RecordFileOf<IndexRecord> index_records(*index);
  // Part and equipment identifiers share slots but are independent columns, so the longer one sets
  // the count and the shorter is blank past its end.
  int slots = size.parts > size.equipment ? size.parts : size.equipment;
  for (int k = 1; k <= slots; ++k) {
    IndexRecord slot;
    slot.part_id = k <= size.parts ? PartIdentifier(k) : "";
    slot.equipment_id = k <= size.equipment ? EquipmentIdentifier(k) : "";
    slot.inventory_id = "";
    index_records.Write(k, slot);
  }

  auto history = CreateEmpty(folder, kHistoryFile, HistoryRecord::kLength);
  RecordFileOf<HistoryRecord> history_records(*history);
  for (int n = 1; n <= size.history; ++n) history_records.Write(n, MakeHistory(plan, n));

  auto trades = CreateEmpty(folder, kTradeFile, TradeRecord::kLength);
  RecordFileOf<TradeRecord> trade_records(*trades);
  for (int k = 1; k <= size.trades; ++k) trade_records.Write(k, MakeTrade(k));

  auto control = CreateEmpty(folder, kControlFile, ControlRecord::kLength);
  RecordFileOf<ControlRecord>(*control).Write(1, MakeControl());
  // Created only so that the file exists, empty; it is closed here and therefore absent from the
  // list below.
  CreateEmpty(folder, kWorkOrderFile, WorkOrderRecord::kLength)->Close();

  for (RecordFile* file :
       {parts.get(), equipment.get(), index.get(), history.get(), trades.get(), control.get()}) {
    file->Close();
  }
}

}  // namespace bench
}  // namespace zol
