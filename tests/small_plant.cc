#include "tests/small_plant.h"

namespace zol {
namespace testing {

Plant::Plant() {
  EquipmentRecord eq;
  eq.record_marker = "PM$";
  eq.equipment_id = "EQ001";
  eq.equipment_description = "CONVEYOR";
  eq.department = "PLANT1";
  eq.parts_attached = 2;
  eq.purchase_date = 90001;
  equipment = {eq};
  for (const char* id : {"PA001", "PA002"}) {
    PartRecord part;
    part.record_marker = "PM$";
    part.part_id = id;
    part.equipment_id = "EQ001";
    part.pm_basis = "D";
    part.inspection_cycle = 30;
    part.last_inspection_date = 91150;
    part.trade_craft = "MECH";
    parts.push_back(part);
  }
  parts[0].inspection_flag = 1001;
  index = {{"PA001", "EQ001", ""}, {"PA002", "", ""}};
  HistoryRecord h;
  h.equipment_id = "EQ001";
  h.part_id = "PA001";
  h.pm_date = 91120;
  h.pm_type = "I";
  h.man_hours = 1.5f;
  history = {h};
  control.control_label = "PM CONTROL";
  control.last_work_order_number = 1001;
  control.initialised_flag = 1;
  control.ticket_layout = "T";
}

void Plant::WriteTo(const std::string& folder) const {
  std::string bytes;
  for (const auto& r : parts) bytes += r.Encode();
  WriteFileBytes(folder + "/" + kPartsFile, bytes + parts_tail);
  bytes.clear();
  for (const auto& r : equipment) bytes += r.Encode();
  WriteFileBytes(folder + "/" + kEquipmentFile, bytes);
  bytes.clear();
  for (const auto& r : index) bytes += r.Encode();
  WriteFileBytes(folder + "/" + kIndexFile, bytes);
  bytes.clear();
  for (const auto& r : history) bytes += r.Encode();
  WriteFileBytes(folder + "/" + kHistoryFile, bytes);
  WriteFileBytes(folder + "/" + kControlFile, control.Encode());
}

}  // namespace testing
}  // namespace zol
