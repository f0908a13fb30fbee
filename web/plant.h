// One consistent state of the plant's data files as the pages show it: the
// files' bytes (full records are decoded from them when a page needs one),
// and what the lists need decoded once: parts with their three schedules
// and due days, equipment with their parts, the history, the trades.
#ifndef ZOL_WEB_PLANT_H_
#define ZOL_WEB_PLANT_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/records.h"
#include "plant/pm_kind.h"
#include "storage/snapshot.h"

namespace zol {
namespace web {

// The pages keep a part's three schedules (PartSummary::pm) and their counts
// by a PM kind's place in kPmKinds (plant/pm_kind.h), its one model.
enum KindIndex {
  kInspection = static_cast<int>(PmKind::kInspection),
  kLubrication = static_cast<int>(PmKind::kLubrication),
  kReplacement = static_cast<int>(PmKind::kReplacement),
};
inline PmKind KindAt(int index) { return kPmKinds[index]; }
// "inspection", ... and "I", ... of the kind at that place.
inline const char* KindName(int index) { return PmKindName(KindAt(index)); }
inline std::string KindLetter(int index) { return PmTypeLetter(KindAt(index)); }
// The place of the kind a letter ("I", "L", "R") names, -1 for none.
inline int KindIndexOf(const std::string& letter) {
  PmKind kind;
  return PmKindOfAnswer(letter, &kind) ? static_cast<int>(kind) : -1;
}

struct Schedule {
  float cycle = 0;  // days, 0 or less blocked out
  float last = 0;   // day number
  int16_t flag = 0;
  float due = 0;  // the first day report 11 finds it due, 0 none
};
// Whether a PM flag holds an open work order: above 1 a scheduled one of
// report 11, below 0 a re-active one of report 12 (1 is marked due, no
// order yet).
inline bool HoldsOrder(int flag) { return flag > 1 || flag < 0; }

// The five stored bytes of an identifier, as the links carry them.
using StoredId = std::array<char, kIdentifierWidth>;

// The text of a link to a record: its stored bytes, trailing blanks and
// zero bytes dropped, percent-encoded (any byte, so that a record of a
// foreign file whose identifier has no printable form is still reached).
std::string LinkId(const StoredId& id);

struct PartSummary {
  long record = 0;
  StoredId stored_id{};
  std::string id, description, equipment_id, trade;  // shown texts (UTF-8)
  float rate = 0;      // the hourly rate of its trade, 0 when the table has none
  int equipment = -1;  // index into Plant::equipment, -1 when none is active
  Schedule pm[3];
};

struct EquipmentSummary {
  long record = 0;
  StoredId stored_id{};
  std::string id, description, department;
  std::vector<int> parts;  // indexes into Plant::parts
};

class Plant {
 public:
  // Decodes a snapshot taken on `today` (a day number).
  Plant(Snapshot snapshot, float today);

  float today() const { return today_; }
  const std::vector<PartSummary>& parts() const { return parts_; }
  const std::vector<EquipmentSummary>& equipment() const { return equipment_; }
  // The active equipment a part is of, nullptr when none; and its department,
  // empty when none.
  const EquipmentSummary* EquipmentOfPart(const PartSummary& part) const {
    return part.equipment < 0 ? nullptr : &equipment_[static_cast<size_t>(part.equipment)];
  }
  const std::string& DepartmentOf(const PartSummary& part) const;
  const std::vector<HistoryRecord>& history() const { return history_; }
  const std::vector<TradeRecord>& trades() const { return trades_; }
  long work_order_count() const { return work_orders_; }
  long history_count() const { return static_cast<long>(history_.size()); }
  // The returns log, in the order received, and the waiting returns of a
  // part (its stored identifier).
  const std::vector<ReturnRecord>& returns() const { return returns_; }
  std::vector<const ReturnRecord*> WaitingReturnsOf(const PartSummary& part) const;
  // Whether a return of the part's kind (kInspection...) waits to be entered.
  bool ReturnWaiting(const PartSummary& part, int kind) const;
  long waiting_returns() const { return waiting_; }
  const std::string& last_backup() const { return last_backup_; }
  void set_last_backup(std::string line) { last_backup_ = std::move(line); }

  // An identifier as linked (the stored bytes) or typed (UTF-8, any case):
  // the index into parts() or equipment(), -1 when no active record has it.
  int FindPart(const std::string& id) const;
  int FindEquipment(const std::string& id) const;
  // The same by the five stored bytes (of a history record).
  int FindStoredPart(const std::string& stored_id) const;
  int FindStoredEquipment(const std::string& stored_id) const {
    return Look(equipment_keys_, stored_id);
  }

  // The full records, decoded from the files' bytes.
  PartRecord Part(int i) const;
  EquipmentRecord Equipment(int i) const;
  // Whether the last scheduled run (PM$REPRT.DAT) issued order `number`
  // for the part of these stored bytes.
  bool InLastRun(const StoredId& part, int number) const;
  ControlRecord Control() const;

  float RateOf(const PartSummary& part) const { return part.rate; }

 private:
  const std::string& Bytes(const char* name) const;
  void DecodeParts();
  void DecodeEquipment();
  Snapshot files_;
  float today_;
  std::vector<PartSummary> parts_;
  std::vector<EquipmentSummary> equipment_;
  std::vector<HistoryRecord> history_;
  std::vector<TradeRecord> trades_;
  long work_orders_ = 0;
  std::vector<ReturnRecord> returns_;
  long waiting_ = 0;
  std::vector<std::pair<uint64_t, int>> waiting_keys_;  // packed part, kind; sorted
  std::string last_backup_;
  // Stored identifiers (five bytes packed in a number) with their index
  // into parts_ or equipment_, sorted: small beside a hash table of texts.
  using Key = std::pair<uint64_t, int>;
  static uint64_t Pack(const std::string& stored_id);
  static int Look(const std::vector<Key>& keys, const std::string& stored_id);
  static int LookLinked(const std::vector<Key>& keys, const std::string& id);
  std::vector<Key> part_keys_, equipment_keys_;
  // The last run's orders: part identifier packed, order number; sorted.
  std::vector<std::pair<uint64_t, int>> last_run_;
};

// A typed or linked identifier as the files store it: code page 437, upper
// case, padded with blanks to five; empty when it is longer than five.
std::string StoredIdentifier(const std::string& id);

// The last back-up line ("BACK-UP ...") of BACKUP.LOG's text; empty when none.
std::string LastBackup(const std::string& log);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PLANT_H_
