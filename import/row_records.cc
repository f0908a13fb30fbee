/*
 * Turns an imported row into records in two stages: the New functions give every field they set a
 * starting value, and the Read functions let RowReader replace those the row supplies. A new
 * record therefore needs its New call first, or a column absent from the file would leave whatever
 * the record held before. A refusal does not stop the reading, so one pass gathers the faults of
 * the whole row. ReadTrade and ReadHistory return the outcome; after ReadEquipmentFields and
 * ReadPartFields the caller has to ask row.ok().
 */
#include "import/row_records.h"

#include "plant/pm_kind.h"

namespace zol {
namespace {

// The span of the int16_t fields Whole fills; flags, warranty days and wear get no narrower limit
// here.
constexpr long kInt16Low = -32768;
constexpr long kInt16High = 32767;

using CommentColumns = const char* const[4];
constexpr CommentColumns kEquipmentComments = {"comment_1", "comment_2", "comment_3", "comment_4"};
// The comment columns of each PM kind, in the order of kPmKinds.
constexpr CommentColumns kScheduleComments[] = {
    {"inspection_comment_1", "inspection_comment_2", "inspection_comment_3",
     "inspection_comment_4"},
    {"lubrication_comment_1", "lubrication_comment_2", "lubrication_comment_3",
     "lubrication_comment_4"},
    {"replacement_comment_1", "replacement_comment_2", "replacement_comment_3",
     "replacement_comment_4"},
};

// The loop runs to the size of `lines` but indexes `columns`, so CommentLines may not hold more
// than four lines.
void Comments(RowReader& row, CommentColumns& columns, CommentLines* lines) {
  for (size_t i = 0; i < lines->size(); ++i) row.Text(columns[i], 40, &(*lines)[i]);
}

// The columns of one PM kind's schedule, in the order of kPmKinds.
struct ScheduleColumns {
  const char* cycle;
  const char* last;
  const char* flag;
};
constexpr ScheduleColumns kScheduleColumns[] = {
    {"inspection_cycle", "inspection_last", "inspection_flag"},
    {"lubrication_cycle", "lubrication_last", "lubrication_flag"},
    {"replacement_cycle", "replacement_last", "replacement_flag"},
};

// The enumerator's value is the row in kScheduleColumns and kScheduleComments, so PmKind must
// count from 0 in the order of both tables.
size_t At(PmKind kind) { return static_cast<size_t>(kind); }

// The cycle, last date and flag of one PM kind; an empty last date is
// `date_when_empty`.
void Schedule(RowReader& row, PmKind kind, float date_when_empty, PartRecord* part) {
  const ScheduleColumns& columns = kScheduleColumns[At(kind)];
  // Nothing is copied back after the reads: they reach the part because the schedule's members
  // refer to the part's own fields.
  PmSchedule schedule = ScheduleOf(*part, kind);
  row.Single(columns.cycle, &schedule.cycle);
  row.Date(columns.last, date_when_empty, &schedule.last_date);
  row.Whole(columns.flag, kInt16Low, kInt16High, &schedule.flag);
}

}  // namespace

void NewEquipment(const std::string& id, EquipmentRecord* e) {
  e->record_marker.assign(kActiveMarker);
  e->equipment_id.assign(id);
  e->equipment_description.clear();
  e->department.clear();
  e->units_consumed = 0;
  e->deleted_flag = 0;
  for (std::string& line : e->equipment_comments) line.clear();
  e->purchase_date = 0;
  e->warranty_days = 0;
  e->warranty_units = 0;
  e->parts_attached = 0;
}

void NewPart(const std::string& id, float today, PartRecord* p) {
  p->record_marker.assign(kActiveMarker);
  p->part_id.assign(id);
  p->part_description.clear();
  p->equipment_id.clear();
  for (CommentLines* lines :
       {&p->inspection_comments, &p->lubrication_comments, &p->replacement_comments}) {
    for (std::string& line : *lines) line.clear();
  }
  p->pm_basis.assign("D");
  p->last_inspection_date = 0;
  p->last_lubrication_date = today;
  p->last_replacement_date = today;
  p->inspection_cycle = 0;
  p->lubrication_cycle = 0;
  p->replacement_cycle = 0;
  // Goes with the zero inspection date above; ReadPartFields works it out again once the row's
  // date is known.
  p->inspection_flag = 1;
  p->lubrication_flag = 0;
  p->replacement_flag = 0;
  p->percent_wear = 0;
  p->units_to_date = 0;
  p->reserved_code.assign(" ");
  p->deleted_flag = 0;
  // Five NUL bytes, not an empty text; the count is needed because a plain literal would end at
  // its first NUL.
  p->reserved_text.assign(5, '\0');
  p->trade_craft.clear();
}

void ReadEquipmentFields(RowReader& row, EquipmentRecord* e) {
  row.Text("description", 20, &e->equipment_description);
  row.Code("department", kCodeWidth, &e->department);
  row.Date("purchase_date", 0, &e->purchase_date);
  row.Whole("warranty_days", kInt16Low, kInt16High, &e->warranty_days);
  row.Single("warranty_units", &e->warranty_units);
  row.Single("units_consumed", &e->units_consumed);
  Comments(row, kEquipmentComments, &e->equipment_comments);
}

void ReadPartFields(RowReader& row, bool new_part, float today, PartRecord* p) {
  row.Text("description", 20, &p->part_description);
  row.Code("trade", kCodeWidth, &p->trade_craft);
  row.PmBasis("pm_basis", &p->pm_basis);
  // An empty last date is today, but for the inspection: no date.
  for (PmKind kind : kPmKinds) Schedule(row, kind, kind == PmKind::kInspection ? 0 : today, p);
  // Has to follow the schedule loop, which reads the date tested here. Given is also false for an
  // empty field, so a new part with an inspection date and a blank flag gets 0, and one with
  // neither gets 1. An existing part is left with what Whole stored.
  if (new_part && !row.Given("inspection_flag")) {
    p->inspection_flag = p->last_inspection_date == 0 ? 1 : 0;
  }
  row.Whole("percent_wear", kInt16Low, kInt16High, &p->percent_wear);
  row.Single("units_to_date", &p->units_to_date);
  for (PmKind kind : kPmKinds) {
    Comments(row, kScheduleComments[At(kind)], &ScheduleOf(*p, kind).comments);
  }
}

bool ReadTrade(RowReader& row, TradeRecord* trade) {
  row.Code("trade", kCodeWidth, &trade->trade_craft);
  // Asked only while the row is still ok, so a trade that Code has just refused is not reported a
  // second time as missing.
  if (row.ok() && trade->trade_craft.empty()) row.Refuse("trade is missing");
  row.Single("hourly_rate", &trade->hourly_rate);
  return row.ok();
}

// Man-hours come from man_hours, the stored value, when the row gives it,
// else from hours_minutes as a ticket gives them.
bool ReadHistory(RowReader& row, HistoryRecord* history) {
  row.Identifier("equipment_id", &history->equipment_id);
  row.Identifier("part_id", &history->part_id);
  // Date alone would accept an empty field and store 0, so this test is what makes the date
  // compulsory.
  if (!row.Given("pm_date")) row.Refuse("pm_date is missing");
  row.Date("pm_date", 0, &history->pm_date);
  row.PmType("pm_type", &history->pm_type);
  // An empty man_hours counts as not given and falls through to hours_minutes. With both filled,
  // say man_hours 2.5, hours_minutes is not even checked.
  if (row.Given("man_hours")) {
    row.ManHours("man_hours", &history->man_hours);
  } else {
    row.HoursMinutes("hours_minutes", &history->man_hours);
  }
  row.Whole("percent_wear", kInt16Low, kInt16High, &history->percent_wear);
  return row.ok();
}

}  // namespace zol
