/*
 * Builds one small set of stored data as records in memory and turns it into file contents. The
 * constructor fills the records, a test may then change them, and Files() encodes them as they
 * stand at that moment. WriteTo() writes exactly those bytes, so a change made after it reaches no
 * file.
 */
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
  // The same number as the control record's counter below: change one alone and the open order and
  // the counter disagree.
  parts[0].inspection_flag = 1001;
  // There is one piece of equipment but two parts, so the second row has a part only.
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

Plant Plant::DayLater() {
  Plant plant;
  // Copies the first record whole, so the two differ in their date alone.
  plant.history.push_back(plant.history[0]);
  plant.history[1].pm_date = 91121;
  return plant;
}

std::map<std::string, std::string> Plant::Files() const {
  std::map<std::string, std::string> files = {
      {kPartsFile, ""}, {kEquipmentFile, ""}, {kIndexFile, ""}, {kHistoryFile, ""}};
  for (const auto& r : parts) files[kPartsFile] += r.Encode();
  files[kPartsFile] += parts_tail;
  for (const auto& r : equipment) files[kEquipmentFile] += r.Encode();
  for (const auto& r : index) files[kIndexFile] += r.Encode();
  for (const auto& r : history) files[kHistoryFile] += r.Encode();
  files[kControlFile] = control.Encode();
  return files;
}

void Plant::WriteTo(const std::string& folder) const {
  for (const auto& [name, bytes] : Files()) WriteFileBytes(folder + "/" + name, bytes);
}

}  // namespace testing
}  // namespace zol
