/*
 * Turns an identifier into a record number through the index and reads that equipment record; the
 * form that returns a record calls the one that fills it, so both give blanks past the end of the
 * file.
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
  std::string no_part, key = equipment_id, no_inventory;
  int k = context.index().FindRecordNumber(no_part, key, no_inventory);
  if (!context.files().equipment().Read(k, equipment)) {
    // Past the end of the file: a record of blanks.
    EquipmentRecord::Decode(std::string(EquipmentRecord::kLength, ' '), equipment);
  }
}

}  // namespace zol
