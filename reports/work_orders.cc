#include "reports/work_orders.h"

#include "plant/due_date.h"
#include "plant/order_numbers.h"

namespace zol {
namespace {

// A cycle of 0 or less blocks the type out; a flag already set is left as it is.
void MarkDueWhenElapsed(PmSchedule schedule, float today) {
  if (schedule.flag != 0) return;
  if (CycleElapsed(schedule.cycle, schedule.last_date, today)) schedule.flag = 1;
}

}  // namespace

int16_t NextSequenceNumber(int16_t last) { return static_cast<int16_t>(NextOrderNumber(last)); }

bool ChooseScheduledPm(PartRecord& part, float today, PmKind* type) {
  for (PmKind each : kPmKinds) {
    MarkDueWhenElapsed(ScheduleOf(part, each), today);
  }
  int16_t& inspection = part.inspection_flag;
  int16_t& lubrication = part.lubrication_flag;
  int16_t& replacement = part.replacement_flag;
  if (inspection == 0 && lubrication == 0 && replacement == 0) return false;
  // The replacement flag, not its cycle, is what this test looks at.
  if (CycleBlocksOut(part.inspection_cycle) && CycleBlocksOut(part.lubrication_cycle) &&
      replacement == 0)
    return false;
  if (replacement > 0) {
    lubrication = 0;
    inspection = 0;
  }
  if (replacement > 1) return false;  // a replacement order is open
  if (lubrication > 0) inspection = 0;
  if (lubrication > 1 || inspection > 1) return false;  // an order is open
  // Negative flags (an open re-active order) count as set here.
  if (replacement != 0) {
    *type = PmKind::kReplacement;
  } else if (lubrication != 0) {
    *type = PmKind::kLubrication;
  } else {
    *type = PmKind::kInspection;
  }
  return true;
}

WorkOrderRecord IssueWorkOrder(PartRecord& part, PmKind type, int16_t sequence_number,
                               float today) {
  PmSchedule schedule = ScheduleOf(part, type);
  schedule.last_date = today;
  schedule.flag = sequence_number;

  WorkOrderRecord order;
  order.part_id = part.part_id;
  order.equipment_id = part.equipment_id;
  order.part_description = part.part_description;
  order.reserved_code = part.reserved_code;
  order.work_comments = schedule.comments;
  order.sequence_number = sequence_number;
  order.pm_basis = part.pm_basis;
  order.inspection_flag = part.inspection_flag;
  order.lubrication_flag = part.lubrication_flag;
  order.replacement_flag = part.replacement_flag;
  order.trade_craft = part.trade_craft;
  order.reserved_text = part.reserved_text;
  return order;
}

}  // namespace zol
