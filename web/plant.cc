#include "web/plant.h"

#include <cmath>

#include "common/cp437.h"
#include "common/due_date.h"
#include "common/labour_cost.h"
#include "web/html.h"

namespace zol {
namespace web {
namespace {

const std::string kNoBytes;

// Record n of a file's bytes, a last record cut short padded with zero bytes.
std::string RecordBytes(const std::string& file, size_t length, long n) {
  size_t offset = static_cast<size_t>(n - 1) * length;
  std::string bytes = offset < file.size() ? file.substr(offset, length) : std::string();
  bytes.resize(length, '\0');
  return bytes;
}

// Whole records, the last one counted even when cut short.
long RecordCount(const std::string& file, size_t length) {
  return static_cast<long>((file.size() + length - 1) / length);
}

Schedule MakeSchedule(float cycle, float last, int16_t flag) {
  Schedule schedule;
  schedule.cycle = cycle;
  schedule.last = last;
  schedule.flag = flag;
  schedule.due = FirstDueDay(last, cycle);
  return schedule;
}

}  // namespace

std::string StoredIdentifier(const std::string& id) {
  std::string stored = Utf8ToCp437(id);
  if (stored.size() > 5) return "";
  for (char& c : stored) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  stored.resize(5, ' ');
  return stored;
}

std::string LastBackup(const std::string& log) {
  size_t at = log.rfind("BACK-UP ");
  while (at != std::string::npos && at != 0 && log[at - 1] != '\n') {
    at = at == 0 ? std::string::npos : log.rfind("BACK-UP ", at - 1);
  }
  if (at == std::string::npos) return "";
  size_t end = log.find('\n', at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

Plant::Plant(Snapshot snapshot, float today) : files_(std::move(snapshot)), today_(today) {
  DecodeEquipment();
  DecodeParts();
  const std::string& history = Bytes(kHistoryFile);
  // The programs count the history by its length over 21, rounded.
  long count = std::lround(static_cast<double>(history.size()) / HistoryRecord::kLength);
  history_.reserve(static_cast<size_t>(count));
  for (long n = 1; n <= count; ++n) {
    history_.push_back(HistoryRecord::Decode(RecordBytes(history, HistoryRecord::kLength, n)));
  }
  trades_ = DecodeTrades(Bytes(kTradeFile));
  work_orders_ = RecordCount(Bytes(kWorkOrderFile), WorkOrderRecord::kLength);
}

const std::string& Plant::Bytes(const char* name) const {
  const std::string* bytes = files_.Find(name);
  return bytes ? *bytes : kNoBytes;
}

void Plant::DecodeEquipment() {
  const std::string& file = Bytes(kEquipmentFile);
  long count = RecordCount(file, EquipmentRecord::kLength);
  EquipmentRecord record;
  for (long n = 1; n <= count; ++n) {
    EquipmentRecord::Decode(RecordBytes(file, EquipmentRecord::kLength, n), &record);
    if (!record.IsActive()) continue;
    EquipmentSummary summary;
    summary.record = n;
    summary.stored_id = record.equipment_id;
    summary.id = StoredText(record.equipment_id);
    summary.description = StoredText(record.equipment_description);
    summary.department = StoredText(record.department);
    // The first active record of an identifier is the one the pages show.
    if (equipment_index_.emplace(record.equipment_id, static_cast<int>(equipment_.size())).second) {
      equipment_.push_back(std::move(summary));
    }
  }
}

void Plant::DecodeParts() {
  const std::string& file = Bytes(kPartsFile);
  long count = RecordCount(file, PartRecord::kLength);
  PartRecord record;
  for (long n = 1; n <= count; ++n) {
    PartRecord::Decode(RecordBytes(file, PartRecord::kLength, n), &record);
    if (!record.IsActive()) continue;
    PartSummary part;
    part.record = n;
    part.stored_id = record.part_id;
    part.id = StoredText(record.part_id);
    part.description = StoredText(record.part_description);
    part.equipment_id = StoredText(record.equipment_id);
    part.trade = StoredText(record.trade_craft);
    part.stored_trade = record.trade_craft;
    part.pm[kInspection] =
        MakeSchedule(record.inspection_cycle, record.last_inspection_date, record.inspection_flag);
    part.pm[kLubrication] = MakeSchedule(record.lubrication_cycle, record.last_lubrication_date,
                                         record.lubrication_flag);
    part.pm[kReplacement] = MakeSchedule(record.replacement_cycle, record.last_replacement_date,
                                         record.replacement_flag);
    int index = static_cast<int>(parts_.size());
    if (!part_index_.emplace(record.part_id, index).second) continue;
    auto equipment = equipment_index_.find(record.equipment_id);
    if (equipment != equipment_index_.end()) {
      part.equipment = equipment->second;
      equipment_[static_cast<size_t>(equipment->second)].parts.push_back(index);
    }
    parts_.push_back(std::move(part));
  }
}

int Plant::FindPart(const std::string& id) const {
  auto found = part_index_.find(StoredIdentifier(id));
  return found == part_index_.end() ? -1 : found->second;
}

int Plant::FindStoredPart(const std::string& stored_id) const {
  auto found = part_index_.find(stored_id);
  return found == part_index_.end() ? -1 : found->second;
}

int Plant::FindEquipment(const std::string& id) const {
  auto found = equipment_index_.find(StoredIdentifier(id));
  return found == equipment_index_.end() ? -1 : found->second;
}

PartRecord Plant::Part(int i) const {
  return PartRecord::Decode(
      RecordBytes(Bytes(kPartsFile), PartRecord::kLength, parts_[static_cast<size_t>(i)].record));
}

EquipmentRecord Plant::Equipment(int i) const {
  return EquipmentRecord::Decode(RecordBytes(Bytes(kEquipmentFile), EquipmentRecord::kLength,
                                             equipment_[static_cast<size_t>(i)].record));
}

std::vector<WorkOrderRecord> Plant::WorkOrders() const {
  std::vector<WorkOrderRecord> orders;
  const std::string& file = Bytes(kWorkOrderFile);
  for (long n = 1; n <= work_orders_; ++n) {
    orders.push_back(WorkOrderRecord::Decode(RecordBytes(file, WorkOrderRecord::kLength, n)));
  }
  return orders;
}

ControlRecord Plant::Control() const {
  return ControlRecord::Decode(RecordBytes(Bytes(kControlFile), ControlRecord::kLength, 1));
}

float Plant::RateOf(const PartSummary& part) const {
  return HourlyRateOf(trades_, part.stored_trade);
}

}  // namespace web
}  // namespace zol
