/*
 * Walks each record's fields in column order and hands them one by one to a FieldSink, which
 * decides how a value is written. The order of the calls is the order of the columns, so adding,
 * dropping or moving a call shifts every column after it. Nothing is kept between calls.
 */
#include "plant/record_fields.h"

#include <cstdlib>

#include "plant/pm_kind.h"
#include "plant/returns_log.h"

namespace zol {
namespace {

// One column for each line, empty ones included, so the row keeps its width.
void Comments(const CommentLines& lines, FieldSink& row) {
  for (const std::string& line : lines) row.Text(line);
}

// The cycle, last date, flag and due day of one PM kind.
void Schedule(const PartRecord& part, PmKind kind, FieldSink& row) {
  ConstPmSchedule schedule = ScheduleOf(part, kind);
  std::string name = PmKindName(kind);
  // The joined name is a temporary that ends with this statement, so a sink must not keep the
  // pointer.
  row.Single((name + "_cycle").c_str(), schedule.cycle);
  row.Date((name + "_last").c_str(), schedule.last_date);
  row.Whole(schedule.flag);
  // The sink gets the last date and the cycle, not a finished day, and works out the due day
  // itself.
  row.Due(schedule.last_date, schedule.cycle);
}

}  // namespace

void EquipmentFields(const EquipmentRecord& e, FieldSink& row) {
  row.Text(e.equipment_id);
  row.Text(e.equipment_description);
  row.Text(e.department);
  row.Date("purchase_date", e.purchase_date);
  row.Whole(e.warranty_days);
  row.Single("warranty_units", e.warranty_units);
  row.Single("units_consumed", e.units_consumed);
  row.Single("parts_attached", e.parts_attached);
  Comments(e.equipment_comments, row);
}

void PartFields(const PartRecord& p, FieldSink& row) {
  row.Text(p.part_id);
  row.Text(p.part_description);
  row.Text(p.equipment_id);
  row.Text(p.trade_craft);
  row.Text(p.pm_basis);
  // Four columns for each kind, in the order of kPmKinds. The comments need a second loop because
  // their columns come after the wear and the units.
  for (PmKind kind : kPmKinds) Schedule(p, kind, row);
  row.Whole(p.percent_wear);
  row.Single("units_to_date", p.units_to_date);
  for (PmKind kind : kPmKinds) Comments(ScheduleOf(p, kind).comments, row);
}

void HistoryFields(const HistoryRecord& h, FieldSink& row) {
  row.Text(h.equipment_id);
  row.Text(h.part_id);
  row.Date("pm_date", h.pm_date);
  row.Text(h.pm_type);
  row.Single("man_hours", h.man_hours);
  // The same man-hours a second time, as hours and minutes: 2.5 is 2:30.
  row.HoursMinutes("hours_minutes", h.man_hours);
  row.Whole(h.percent_wear);
}

void TradeFields(const TradeRecord& t, FieldSink& row) {
  row.Text(t.trade_craft);
  row.Single("hourly_rate", t.hourly_rate);
}

void WorkOrderFields(const WorkOrderRecord& w, FieldSink& row) {
  row.Whole(w.sequence_number);
  row.Text(w.part_id);
  row.Text(w.equipment_id);
  row.Text(w.part_description);
  row.Text(w.pm_basis);
  row.Whole(w.inspection_flag);
  row.Whole(w.lubrication_flag);
  row.Whole(w.replacement_flag);
  row.Text(w.trade_craft);
  Comments(w.work_comments, row);
}

void ReturnFields(const ReturnRecord& r, FieldSink& row) {
  // A re-active order is stored as minus its number, so -1005 goes out as 1005.
  row.Whole(std::abs(r.order_flag));
  row.Text(r.part_id);
  row.Text(r.pm_type);
  row.Date("date_done", r.date_done);
  row.Single("man_hours", r.man_hours);
  row.Text(r.note);
  row.Text(r.person);
  row.Text(r.recorded_at);
  // Worked out from the whole record, not stored as a field of its own.
  row.Text(ReturnStateText(r));
  row.Text(r.entered_at);
}

}  // namespace zol
