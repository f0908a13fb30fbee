/*
 * Turns the bytes of a folder copy into typed record lists, one file at a time. An absent file
 * takes the same path as an empty one.
 */
#include "plant/plant_data.h"

namespace zol {
namespace {

const std::string& BytesOf(const std::map<std::string, std::string>& files, const char* name) {
  // Static, so the reference returned for an absent file stays valid after the call.
  static const std::string kNone;
  auto found = files.find(name);
  return found == files.end() ? kNone : found->second;
}

}  // namespace

PlantData LoadPlantData(const std::map<std::string, std::string>& files) {
  PlantData data;
  data.equipment = DecodeRecords<EquipmentRecord>(BytesOf(files, kEquipmentFile));
  data.parts = DecodeRecords<PartRecord>(BytesOf(files, kPartsFile));
  data.history = DecodeRecords<HistoryRecord>(BytesOf(files, kHistoryFile));
  data.trades = DecodeRecords<TradeRecord>(BytesOf(files, kTradeFile));
  data.work_orders = DecodeRecords<WorkOrderRecord>(BytesOf(files, kWorkOrderFile));
  data.index = DecodeRecords<IndexRecord>(BytesOf(files, kIndexFile));
  // An empty list cannot tell an absent file from an empty one, so presence is kept apart.
  data.has_work_orders = files.count(kWorkOrderFile) > 0;
  const std::string& control = BytesOf(files, kControlFile);
  data.control = ControlRecord::Decode(control.substr(0, ControlRecord::kLength));
  return data;
}

}  // namespace zol
