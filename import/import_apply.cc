#include "import/import_apply.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/field_codec.h"
#include "plant/master_files.h"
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

// Equipment and parts go through the master files, as the dialogues write
// them: the index, the records and every parent's count of attached parts
// follow the rules kept there. A checked identifier that the index still
// refuses is a fault of the plan, never of the operator.
void Require(bool written, const std::string& what, const std::string& id) {
  if (!written) throw std::logic_error("a checked " + what + " was refused: " + id);
}

// Each record decoded into one buffer of its kind, whose room is kept from
// record to record.
void WriteEquipment(MasterBatch& batch, ImportPlan* plan) {
  EquipmentRecord record;
  for (PlannedRecord& planned : plan->new_equipment) {
    EquipmentRecord::Decode(planned.bytes, &record);
    Require(batch.AddEquipment(&record) != 0, "new equipment", planned.id);
  }
  for (PlannedRecord& planned : plan->changed_equipment) {
    EquipmentRecord::Decode(planned.bytes, &record);
    batch.ChangeEquipment(planned.record, &record);
  }
}

void WriteParts(MasterBatch& batch, ImportPlan* plan) {
  PartRecord record;
  for (PlannedRecord& planned : plan->new_parts) {
    PartRecord::Decode(planned.bytes, &record);
    Require(batch.AddPart(&record) != 0, "new part", planned.id);
  }
  for (PlannedRecord& planned : plan->changed_parts) {
    PartRecord::Decode(planned.bytes, &record);
    batch.ReplacePart(planned.record, record);
  }
}

void WriteTrades(DataFiles& files, const ImportPlan& plan, CurrentData* current) {
  for (const TradeRecord& trade : plan.trades) {
    size_t n = 0;
    while (n < current->trades.size() && FitText(current->trades[n].trade_craft, kCodeWidth) !=
                                             FitText(trade.trade_craft, kCodeWidth)) {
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
  // An absent file counts as 0 records. Rounding goes to the nearest whole record, so a tail
  // shorter than half a record is not counted.
  current.history_count =
      std::lround(static_cast<double>(length) / static_cast<double>(HistoryRecord::kLength));
  return current;
}

void ApplyImport(DataFiles& files, ImportPlan* plan, CurrentData* current) {
  MasterFiles master(files);
  MasterBatch batch(master);
  WriteEquipment(batch, plan);
  WriteParts(batch, plan);
  WriteTrades(files, *plan, current);
  WriteHistory(files, *plan, current);
  batch.Commit();
}

}  // namespace zol
