/*
 * Decodes a snapshot of the data files into the summaries, sorted keys and history that the pages
 * read. The constructor does this work once; lookups then search sorted vectors of packed
 * identifiers, and full part, equipment and control records are decoded again from the kept bytes
 * when asked for. Summaries refer to each other by index, so the vectors must keep their order
 * after decoding. Two helpers deal with identifiers as typed or linked, and one picks the last
 * entry from the back-up log.
 */
#include "web/plant.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/cp437.h"
#include "plant/due_date.h"
#include "plant/labour_cost.h"
#include "plant/returns_log.h"
#include "web/html.h"

namespace zol {
namespace web {
namespace {

// Bytes returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoBytes;

// Record n of a file's bytes, a last record cut short padded with zero bytes.
std::string RecordBytes(const std::string& file, size_t length, long n) {
  // Records count from 1. One that starts beyond the end of the file comes back as all zero bytes
  // instead of failing.
  size_t offset = static_cast<size_t>(n - 1) * length;
  std::string bytes = offset < file.size() ? file.substr(offset, length) : std::string();
  bytes.resize(length, '\0');
  return bytes;
}

// Whole records, the last one counted even when cut short.
long RecordCount(const std::string& file, size_t length) {
  // Rounds up: 43 bytes at 21 a record give 63 / 21 = 3, the third holding one byte of data.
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

// The length is checked after conversion, so a character of several UTF-8 bytes that becomes one
// stored byte counts once. Letters outside a to z keep their case. The empty answer for a text too
// long makes Look return -1.
std::string StoredIdentifier(const std::string& id) {
  std::string stored = Utf8ToCp437(id);
  if (stored.size() > kIdentifierWidth) return "";
  for (char& c : stored) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  stored.resize(5, ' ');
  return stored;
}

// Drops the padding, so "AB" and three blanks link as AB; LookLinked tries both paddings to find
// the record again.
std::string LinkId(const StoredId& id) {
  size_t end = id.size();
  while (end > 0 && (id[end - 1] == ' ' || id[end - 1] == '\0')) --end;
  return UrlEncode(std::string(id.data(), end));
}

std::string LastBackup(const std::string& log) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    lines.push_back(log.substr(at, end - at));
    at = end + 1;
  }
  // An entry: its "BACK-UP" line, then one indented line a file and the
  // outcome last.
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].compare(0, 8, "BACK-UP ") != 0) continue;
    std::string entry = lines[i];
    size_t last = i;
    while (last + 1 < lines.size() && lines[last + 1].compare(0, 2, "  ") == 0) ++last;
    // Joins just the final indented line, without its two blanks: "BACK-UP x", "  file", "  done"
    // gives "BACK-UP x done". A heading with nothing indented below it is returned alone.
    if (last > i) entry += " " + lines[last].substr(2);
    return entry;
  }
  return "";
}

// The order of steps matters: DecodeParts needs the trades for the rates and the sorted equipment
// keys for its links, so both are ready before it runs.
Plant::Plant(Snapshot snapshot, float today) : files_(std::move(snapshot)), today_(today) {
  trades_ = DecodeTrades(Bytes(kTradeFile));
  DecodeEquipment();
  DecodeParts();
  const std::string& history = Bytes(kHistoryFile);
  // The programs count the history by its length over 21, rounded.
  long count = std::lround(static_cast<double>(history.size()) / HistoryRecord::kLength);
  history_.reserve(static_cast<size_t>(count));
  // At 21 bytes a record, 55 bytes round to 3 records, the third padded with zeros, while 50 bytes
  // round to 2 and the last 8 are not decoded.
  for (long n = 1; n <= count; ++n) {
    history_.push_back(HistoryRecord::Decode(RecordBytes(history, HistoryRecord::kLength, n)));
  }
  work_orders_ = RecordCount(Bytes(kWorkOrderFile), WorkOrderRecord::kLength);
  // Of the run's orders only which part got which number is kept: the list
  // of open orders tells by it the orders of the last run.
  const std::string& orders = Bytes(kWorkOrderFile);
  WorkOrderRecord order;
  last_run_.reserve(static_cast<size_t>(work_orders_));
  for (long n = 1; n <= work_orders_; ++n) {
    WorkOrderRecord::Decode(RecordBytes(orders, WorkOrderRecord::kLength, n), &order);
    last_run_.push_back({Pack(order.part_id), order.sequence_number});
  }
  // InLastRun does a binary search, which needs this order.
  std::sort(last_run_.begin(), last_run_.end());
  // `orders` refers to the bytes dropped here and must not be used below; the count and last_run_
  // are filled first for that reason.
  files_.files.erase(kWorkOrderFile);  // 32000 orders are 6.7 MB: not kept twice

  returns_ = DecodeReturns(Bytes(kReturnsFile));
  for (const ReturnRecord& r : returns_) {
    if (r.state != kReturnWaiting) continue;
    ++waiting_;
    // A letter that names no kind gives -1, which max turns into inspection.
    int kind = std::max(KindIndexOf(r.pm_type), static_cast<int>(kInspection));
    waiting_keys_.push_back({Pack(r.part_id), kind});
  }
  std::sort(waiting_keys_.begin(), waiting_keys_.end());
}

const std::string& Plant::DepartmentOf(const PartSummary& part) const {
  static const std::string kNone;
  const EquipmentSummary* equipment = EquipmentOfPart(part);
  return equipment ? equipment->department : kNone;
}

// Part and number have to match together: the same number on another part does not count.
bool Plant::InLastRun(const StoredId& part, int number) const {
  std::pair<uint64_t, int> wanted{Pack(std::string(part.data(), part.size())), number};
  return std::binary_search(last_run_.begin(), last_run_.end(), wanted);
}

bool Plant::ReturnWaiting(const PartSummary& part, int kind) const {
  if (waiting_keys_.empty()) return false;
  std::pair<uint64_t, int> key{Pack(std::string(part.stored_id.data(), kIdentifierWidth)), kind};
  return std::binary_search(waiting_keys_.begin(), waiting_keys_.end(), key);
}

// Keeps the order of the log. The pointers lead into returns_, so they hold no longer than this
// Plant.
std::vector<const ReturnRecord*> Plant::WaitingReturnsOf(const PartSummary& part) const {
  std::vector<const ReturnRecord*> waiting;
  if (waiting_ == 0) return waiting;
  for (const ReturnRecord& r : returns_) {
    if (r.state == kReturnWaiting &&
        r.part_id.compare(0, kIdentifierWidth, part.stored_id.data(), kIdentifierWidth) == 0) {
      waiting.push_back(&r);
    }
  }
  return waiting;
}

const std::string& Plant::Bytes(const char* name) const {
  const std::string* bytes = files_.Find(name);
  return bytes ? *bytes : kNoBytes;
}

// Puts the first byte highest, so numeric order is byte order: "AB" and three blanks become
// 0x4142202020. Missing bytes count as zero and those after the fifth are ignored. The unsigned
// cast keeps bytes above 127 from spreading their sign over the rest of the key.
uint64_t Plant::Pack(const std::string& stored_id) {
  uint64_t key = 0;
  for (size_t i = 0; i < 5; ++i) {
    key = key << 8 | (i < stored_id.size() ? static_cast<unsigned char>(stored_id[i]) : 0);
  }
  return key;
}

// Searches for the key paired with -1, which sorts before any real index, so lower_bound stops at
// the entry for that identifier if there is one. The keys must be sorted, and an identifier of any
// other width finds nothing.
int Plant::Look(const std::vector<Key>& keys, const std::string& stored_id) {
  if (stored_id.size() != kIdentifierWidth) return -1;
  Key wanted{Pack(stored_id), -1};
  auto found = std::lower_bound(keys.begin(), keys.end(), wanted);
  return found != keys.end() && found->first == wanted.first ? found->second : -1;
}

void Plant::DecodeEquipment() {
  const std::string& file = Bytes(kEquipmentFile);
  long count = RecordCount(file, EquipmentRecord::kLength);
  EquipmentRecord record;
  std::unordered_map<uint64_t, int> seen;  // while decoding only
  for (long n = 1; n <= count; ++n) {
    EquipmentRecord::Decode(RecordBytes(file, EquipmentRecord::kLength, n), &record);
    if (!record.IsActive()) continue;
    // The first active record of an identifier is the one the pages show.
    uint64_t key = Pack(record.equipment_id);
    // The size before the push is the index the summary is about to get. A repeated identifier
    // fails to insert and is skipped.
    if (!seen.emplace(key, static_cast<int>(equipment_.size())).second) continue;
    equipment_keys_.push_back({key, static_cast<int>(equipment_.size())});
    EquipmentSummary summary;
    // The record number counts inactive and repeated records too, so it differs from the index;
    // Equipment() needs it to find the bytes.
    summary.record = n;
    std::copy_n(record.equipment_id.begin(), kIdentifierWidth, summary.stored_id.begin());
    summary.id = StoredText(record.equipment_id);
    summary.description = StoredText(record.equipment_description);
    summary.department = StoredText(record.department);
    equipment_.push_back(std::move(summary));
  }
  std::sort(equipment_keys_.begin(), equipment_keys_.end());
}

void Plant::DecodeParts() {
  const std::string& file = Bytes(kPartsFile);
  long count = RecordCount(file, PartRecord::kLength);
  PartRecord record;
  std::unordered_map<uint64_t, int> seen;
  for (long n = 1; n <= count; ++n) {
    PartRecord::Decode(RecordBytes(file, PartRecord::kLength, n), &record);
    if (!record.IsActive()) continue;
    // Taken before the part is pushed, so part_keys_ and the equipment's parts list both hold its
    // final place.
    int index = static_cast<int>(parts_.size());
    uint64_t key = Pack(record.part_id);
    if (!seen.emplace(key, index).second) continue;
    part_keys_.push_back({key, index});
    PartSummary part;
    part.record = n;
    std::copy_n(record.part_id.begin(), kIdentifierWidth, part.stored_id.begin());
    part.id = StoredText(record.part_id);
    part.description = StoredText(record.part_description);
    part.equipment_id = StoredText(record.equipment_id);
    part.trade = StoredText(record.trade_craft);
    part.rate = HourlyRateOf(trades_, record.trade_craft);
    for (PmKind kind : kPmKinds) {
      auto schedule = ScheduleOf(record, kind);
      part.pm[static_cast<int>(kind)] =
          MakeSchedule(schedule.cycle, schedule.last_date, schedule.flag);
    }
    // Compares stored bytes exactly. A part whose equipment is unknown or inactive keeps -1 and is
    // still listed.
    part.equipment = Look(equipment_keys_, record.equipment_id);
    if (part.equipment >= 0) {
      equipment_[static_cast<size_t>(part.equipment)].parts.push_back(index);
    }
    parts_.push_back(std::move(part));
  }
  std::sort(part_keys_.begin(), part_keys_.end());
}

// Tries the bytes as given, padded with blanks and then with zeros, before treating the text as
// typed. A stored lower-case "ab" is thus reached by its own link, while a typed "ab" with no such
// record falls through to "AB".
int Plant::LookLinked(const std::vector<Key>& keys, const std::string& id) {
  if (id.size() <= kIdentifierWidth) {
    for (char pad : {' ', '\0'}) {
      std::string stored = id;
      stored.resize(5, pad);
      int found = Look(keys, stored);
      if (found >= 0) return found;
    }
  }
  return Look(keys, StoredIdentifier(id));
}

int Plant::FindPart(const std::string& id) const { return LookLinked(part_keys_, id); }

int Plant::FindStoredPart(const std::string& stored_id) const {
  return Look(part_keys_, stored_id);
}

int Plant::FindEquipment(const std::string& id) const { return LookLinked(equipment_keys_, id); }

// Needs a valid index into parts(): the -1 of a failed FindPart has to be caught by the caller,
// and the same goes for Equipment().
PartRecord Plant::Part(int i) const {
  return PartRecord::Decode(
      RecordBytes(Bytes(kPartsFile), PartRecord::kLength, parts_[static_cast<size_t>(i)].record));
}

EquipmentRecord Plant::Equipment(int i) const {
  return EquipmentRecord::Decode(RecordBytes(Bytes(kEquipmentFile), EquipmentRecord::kLength,
                                             equipment_[static_cast<size_t>(i)].record));
}

// Reads the first record; an absent or short file is decoded from zero bytes where data is
// lacking.
ControlRecord Plant::Control() const {
  return ControlRecord::Decode(RecordBytes(Bytes(kControlFile), ControlRecord::kLength, 1));
}

}  // namespace web
}  // namespace zol
