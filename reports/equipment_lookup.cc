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
  std::string bytes;
  if (!context.files().equipment().Read(k, &bytes)) {
    bytes.assign(EquipmentRecord::kLength, ' ');
  }
  EquipmentRecord::Decode(bytes, equipment);
}

}  // namespace zol
