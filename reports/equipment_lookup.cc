/*
 * Turns an equipment identifier into its record by asking the index for a slot and reading it; the
 * returning form calls the filling form, so both treat a failed read alike.
 */
#include "reports/equipment_lookup.h"

namespace zol {

EquipmentRecord ReadEquipmentNamed(ReportsContext& context, const std::string& equipment_id) {
  EquipmentRecord equipment;
  ReadEquipmentNamed(context, equipment_id, &equipment);
  return equipment;
}

void ReadEquipmentNamed(ReportsContext& context, const std::string& equipment_id,
                        EquipmentRecord* equipment) {
  RecordNumber k = context.index().Find(IndexColumn::kEquipment, equipment_id);
  if (!context.files().equipment().Read(k, equipment)) {
    // Past the end of the file: a record of blanks.
    EquipmentRecord::Decode(std::string(EquipmentRecord::kLength, ' '), equipment);
  }
}

}  // namespace zol
