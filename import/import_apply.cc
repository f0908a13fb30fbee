#include "import/import_apply.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/field_codec.h"
#include "plant/plant_data.h"
#include "storage/write_group.h"

namespace zol {
namespace {

template <typename Record>
std::vector<Record> ValuesOf(const std::vector<Numbered<Record>>& numbered) {
  std::vector<Record> records;
  records.reserve(numbered.size());
  for (const auto& each : numbered) records.push_back(each.value);
  return records;
}

// The equipment records an import writes, each once at the end with its
// final count of parts: the bytes the plan made, or those on the file for a
// parent whose count alone changes.
class TouchedEquipment {
 public:
  TouchedEquipment(DataFiles& files, const CurrentData& current)
      : files_(files), current_(current) {}

  void Take(long slot, std::string&& bytes) { Slot(slot).bytes = std::move(bytes); }
  // Adds `change` to the count of the equipment of that identifier, if any.
  void Count(const std::string& id, float change) {
    std::string part, equipment = id, inventory;
    long slot = files_.index().FindRecordNumber(part, equipment, inventory);
    if (slot > 0) Slot(slot).change += change;
  }
  void WriteAll() {
    for (size_t k = 0; k < slots_.size(); ++k) {
      Touched& touched = slots_[k];
      if (touched.bytes.empty()) {
        if (touched.change == 0) continue;
        touched.bytes = current_.equipment.at(k).Encode();
      }
      if (touched.change != 0) {
        float count = FieldReader(touched.bytes).Single(kPartsAttachedOffset) + touched.change;
        FieldWriter single(4);
        single.Single(0, count);
        touched.bytes.replace(kPartsAttachedOffset, 4, single.bytes());
      }
      files_.file(DataFile::kEquipment).Write(static_cast<long>(k) + 1, std::move(touched.bytes));
    }
  }

 private:
  static constexpr size_t kPartsAttachedOffset = 210;
  struct Touched {
    std::string bytes;  // empty: the record on the file
    float change = 0;
  };
  Touched& Slot(long slot) {
    size_t k = static_cast<size_t>(slot - 1);
    if (slots_.size() <= k) slots_.resize(k + 1);
    return slots_[k];
  }
  DataFiles& files_;
  const CurrentData& current_;
  std::vector<Touched> slots_;  // record k at k - 1
};

long Register(DataFiles& files, std::string part, std::string equipment) {
  std::string inventory;
  long slot = files.index().RegisterIdentifier(part, equipment, inventory);
  if (slot <= 0) throw std::logic_error("a checked identifier was refused by the index");
  return slot;
}

void WriteEquipment(DataFiles& files, ImportPlan* plan, TouchedEquipment* touched) {
  for (PlannedRecord& record : plan->new_equipment) {
    touched->Take(Register(files, "", record.id), std::move(record.bytes));
  }
  for (PlannedRecord& record : plan->changed_equipment) {
    touched->Take(record.record, std::move(record.bytes));
  }
}

void WriteParts(DataFiles& files, ImportPlan* plan, const CurrentData& current,
                TouchedEquipment* touched) {
  for (PlannedRecord& record : plan->new_parts) {
    long slot = Register(files, record.id, "");
    files.file(DataFile::kParts).Write(slot, std::move(record.bytes));
    touched->Count(record.equipment_id, 1);
  }
  for (PlannedRecord& record : plan->changed_parts) {
    const PartRecord& before = current.parts.at(static_cast<size_t>(record.record - 1));
    if (FitText(before.equipment_id, 5) != FitText(record.equipment_id, 5)) {
      touched->Count(before.equipment_id, -1);
      touched->Count(record.equipment_id, 1);
    }
    files.file(DataFile::kParts).Write(record.record, std::move(record.bytes));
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
    files.trades().Write(static_cast<long>(n) + 1, trade);
  }
}

void WriteHistory(DataFiles& files, const ImportPlan& plan, CurrentData* current) {
  for (const HistoryRecord& history : plan.history) {
    files.history().Write(++current->history_count, history);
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

void ApplyImport(DataFiles& files, ImportPlan* plan, CurrentData* current) {
  WriteGroup group(files);
  TouchedEquipment touched(files, *current);
  WriteEquipment(files, plan, &touched);
  WriteParts(files, plan, *current, &touched);
  touched.WriteAll();
  WriteTrades(files, *plan, current);
  WriteHistory(files, *plan, current);
  group.Commit();
}

}  // namespace zol
