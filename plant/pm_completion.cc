/*
 * Applies a finished PM to a part from the smallest kind up, returning as soon as the fields the
 * kind covers are set.
 */
#include "plant/pm_completion.h"

#include "plant/due_date.h"

namespace zol {

void RecordCompletion(PmKind kind, float maintenance_date, PartRecord* part) {
  // Every kind includes the inspection.
  part->last_inspection_date = maintenance_date;
  // Cleared whatever it held: the due mark or an order number of either sign.
  part->inspection_flag = 0;
  if (kind == PmKind::kInspection) return;
  part->last_lubrication_date = maintenance_date;
  part->lubrication_flag = 0;
  if (kind == PmKind::kLubrication) return;
  part->last_replacement_date = maintenance_date;
  part->replacement_flag = 0;
}

}  // namespace zol
