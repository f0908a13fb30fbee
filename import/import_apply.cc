#include "import/import_apply.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/field_codec.h"
#include "common/plant_data.h"
#include "common/write_group.h"

namespace zol {
namespace {

template <typename Record>
std::vector<Record> ValuesOf(const std::vector<Numbered<Record>>& numbered) {
  std::vector<Record> records;
  records.reserve(numbered.size());
  for (const auto& each : numbered) records.push_back(each.value);
  return records;
}

// The equipment records an import changes, each written once at the end
// with its final count of parts.
class TouchedEquipment {
 public:
  TouchedEquipment(DataFiles& files, std::vector<EquipmentRecord>* equipment)
      : files_(files), equipment_(*equipment) {}

  EquipmentRecord& At(long slot) {
    size_t k = static_cast<size_t>(slot - 1);
    if (equipment_.size() <= k) equipment_.resize(k + 1);
    if (touched_.size() <= k) touched_.resize(equipment_.size(), false);
    touched_[k] = true;
    return equipment_[k];
  }
  // Adds `change` to the count of the equipment of that identifier, if any.
  void Count(const std::string& id, float change) {
    std::string part, equipment = id, inventory;
    long slot = files_.index().FindRecordNumber(part, equipment, inventory);
    if (slot > 0) At(slot).parts_attached += change;
  }
  void WriteAll() {
    for (size_t k = 0; k < touched_.size(); ++k) {
      if (touched_[k]) files_.equipment().Write(static_cast<long>(k) + 1, equipment_[k].Encode());
    }
  }

 private:
  DataFiles& files_;
  std::vector<EquipmentRecord>& equipment_;
  std::vector<bool> touched_;  // record k at k - 1
};

long Register(DataFiles& files, std::string part, std::string equipment) {
  std::string inventory;
  long slot = files.index().RegisterIdentifier(part, equipment, inventory);
  if (slot <= 0) throw std::logic_error("a checked identifier was refused by the index");
  return slot;
}

void WriteEquipment(DataFiles& files, const ImportPlan& plan, TouchedEquipment* touched) {
  for (const EquipmentRecord& record : plan.new_equipment) {
    long slot = Register(files, "", record.equipment_id);
    touched->At(slot) = record;
  }
  for (const auto& [slot, record] : plan.changed_equipment) {
    float count = touched->At(slot).parts_attached;
    touched->At(slot) = record;
    touched->At(slot).parts_attached = count;
  }
}

void WriteParts(DataFiles& files, const ImportPlan& plan, CurrentData* current,
                TouchedEquipment* touched) {
  for (const PartRecord& record : plan.new_parts) {
    long slot = Register(files, record.part_id, "");
    files.parts().Write(slot, record.Encode());
    touched->Count(record.equipment_id, 1);
  }
  for (const auto& [slot, record] : plan.changed_parts) {
    const PartRecord& before = current->parts.at(static_cast<size_t>(slot - 1));
    if (FitText(before.equipment_id, 5) != FitText(record.equipment_id, 5)) {
      touched->Count(before.equipment_id, -1);
      touched->Count(record.equipment_id, 1);
    }
    files.parts().Write(slot, record.Encode());
  }
}

void WriteTrades(DataFiles& files, const ImportPlan& plan, CurrentData* current) {
  for (const TradeRecord& trade : plan.trades) {
    size_t n = 0;
    while (n < current->trades.size() &&
           FitText(current->trades[n].trade_craft, 6) != FitText(trade.trade_craft, 6)) {
      ++n;
    }
    if (n == current->trades.size()) current->trades.push_back(trade);
    current->trades[n] = trade;
    files.trades().Write(static_cast<long>(n) + 1, trade.Encode());
  }
}

void WriteHistory(DataFiles& files, const ImportPlan& plan, CurrentData* current) {
  for (const HistoryRecord& history : plan.history) {
    files.history().Write(++current->history_count, history.Encode());
  }
}

}  // namespace

void OpenImportFiles(DataFiles& files) {
  files.Open({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kIndex,
              DataFile::kHistory, DataFile::kTrades});
}

CurrentData CurrentDataOf(const std::map<std::string, std::string>& files) {
  PlantData data = LoadPlantData(files);
  CurrentData current;
  current.index = ValuesOf(data.index);
  current.equipment = ValuesOf(data.equipment);
  current.parts = ValuesOf(data.parts);
  current.trades = ValuesOf(data.trades);
  auto history = files.find(kHistoryFile);
  size_t length = history == files.end() ? 0 : history->second.size();
  current.history_count =
      std::lround(static_cast<double>(length) / static_cast<double>(HistoryRecord::kLength));
  return current;
}

void ApplyImport(DataFiles& files, const ImportPlan& plan, CurrentData* current) {
  WriteGroup group(files);
  TouchedEquipment touched(files, &current->equipment);
  WriteEquipment(files, plan, &touched);
  WriteParts(files, plan, current, &touched);
  touched.WriteAll();
  WriteTrades(files, plan, current);
  WriteHistory(files, plan, current);
  group.Commit();
}

}  // namespace zol
