/*
 * Judges one snapshot of the data files record by record and puts what it finds into a DataCheck,
 * broken rules as problems and lesser findings as notes. CheckDataRules hands the image to a
 * Checker, whose Run goes through the passes in a fixed order. The passes over the equipment and
 * parts files leave their active records in two maps by record number; the passes over the index
 * and the parts attached work from those maps, so they have to come later. A problem does not end
 * the run: later records and passes are still judged, and the image is only read.
 */
#include "plant/data_rules.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "plant/data_check.h"
#include "plant/due_date.h"
#include "plant/order_numbers.h"
#include "storage/index.h"
#include "storage/snapshot.h"

namespace zol {
namespace {

// A stored text as the operator would read it: trailing blanks and zero
// bytes off, anything unprintable shown as "?".
std::string Shown(const std::string& text) {
  std::string shown = text;
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\0')) shown.pop_back();
  for (char& c : shown) {
    // Plain char may be signed, so the byte is compared as unsigned, where bytes from 128 up are
    // above 126. A zero byte inside the text turns into "?" as well; only those at the end were
    // taken off.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  return shown;
}

// Nine significant digits keep any two different floats apart, while day numbers stay plain:
// 91120.5 is shown as 91120.5. NaN and the infinities are spelled out here because the library's
// own text for them can vary.
std::string Number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Dividing by 4 is enough for 1901 to 2099, as 2000 (100 here) was a leap year. IsValidDayNumber
// lets only the years 41 to 140 come this far.
bool IsLeapYear(int years_since_1900) { return years_since_1900 % 4 == 0; }

enum class RecordState { kActive, kDeleted, kEmpty, kOdd };

// The test for zero bytes comes first, since such a record has neither the active marker nor three
// blanks and would otherwise be called odd. Marker and flag must agree: one of them alone makes a
// record neither active nor deleted.
RecordState StateOf(const std::string& record, const std::string& marker, int16_t deleted_flag) {
  if (record.find_first_not_of('\0') == std::string::npos) return RecordState::kEmpty;
  if (marker == kActiveMarker && deleted_flag == 0) return RecordState::kActive;
  if (marker == "   " && deleted_flag == 1) return RecordState::kDeleted;
  return RecordState::kOdd;
}

class Checker {
 public:
  Checker(const Snapshot& image, DataCheck& check) : image_(image), check_(check) {}

  void Run() {
    CheckLengths();
    CheckControlRecord();
    CheckEquipment();
    CheckWorkOrders();
    CheckParts();
    CheckIndex();
    CheckPartsAttached();
    CheckHistory();
    CheckReturns();
  }

 private:
  void Problem(const std::string& text) { check_.problems.push_back(text); }

  void CheckLengths() {
    for (const auto& [file, name, length] : kDataFiles) {
      if (file == DataFile::kReturns) continue;  // a cut-short return is a note (CheckReturns)
      size_t size = image_.bytes(name).size();
      if (size % length != 0) {
        Problem(std::string(name) + ": " + std::to_string(size) +
                " bytes is not a whole number of " + std::to_string(length) +
                "-byte records; the last record is torn (" + std::to_string(size % length) +
                " bytes)");
      }
    }
  }

  void CheckControlRecord() {
    if (image_.bytes(kControlFile).empty()) {
      check_.notes.push_back(std::string(kControlFile) +
                             ": empty; the next start of zolmnu initialises it");
      // With no record there is nothing to decode, and the missing record is not a broken rule.
      return;
    }
    control_ = ControlRecord::Decode(image_.Record(kControlFile, 1));
    if (control_.initialised_flag != 1) {
      Problem(std::string(kControlFile) + ": the initialised flag is " +
              std::to_string(control_.initialised_flag) + ", not 1");
    }
    int last = control_.last_work_order_number;
    if (!IsOrderNumber(last)) {
      Problem(std::string(kControlFile) + ": the last work order number " + std::to_string(last) +
              " is outside 1000 to 9999");
    }
    if (image_.RecordCount(kControlFile) > 1) {
      check_.notes.push_back(std::string(kControlFile) + ": holds " +
                             std::to_string(image_.RecordCount(kControlFile)) +
                             " records; only record 1 is used");
    }
  }

  // A 0 passes, as IsValidDayNumber takes it for no date. A caller that must have a date tests for
  // 0 itself, as CheckReturns does.
  void Date(const std::string& where, const std::string& field, float value) {
    if (!IsValidDayNumber(value)) {
      Problem(where + ": " + field + " " + Number(value) + " is not a date");
    }
  }

  // Refuses only NaN and the infinities. Negative values pass, since a cycle of -1, for one, is a
  // lawful way to block a PM type out.
  void Real(const std::string& where, const std::string& field, float value) {
    if (!std::isfinite(value)) Problem(where + ": " + field + " is " + Number(value));
  }

  // Tells the caller whether to go on with the record as an active one. Deleted records are passed
  // over in silence, while empty and odd ones are reported here.
  bool CheckState(const std::string& where, const std::string& record, const std::string& marker,
                  int16_t deleted_flag) {
    switch (StateOf(record, marker, deleted_flag)) {
      case RecordState::kActive:
        return true;
      case RecordState::kDeleted:
        return false;
      case RecordState::kEmpty:
        Problem(where + ": all zero bytes, no record was ever written there");
        return false;
      case RecordState::kOdd:
        Problem(where + ": neither active nor deleted (marker \"" + Shown(marker) +
                "\", deleted flag " + std::to_string(deleted_flag) + ")");
        // An odd record with the active marker and a deleted flag of, say, 2 still counts as
        // active, so its fields, slot and attachment are checked too. With the flag at 1 it does
        // not, and an index slot still naming it brings a second problem.
        return marker == kActiveMarker && deleted_flag != 1;
    }
    return false;
  }

  void CheckEquipment() {
    long count = image_.RecordCount(kEquipmentFile);
    for (long k = 1; k <= count; ++k) {
      std::string record = image_.Record(kEquipmentFile, k);
      EquipmentRecord equipment = EquipmentRecord::Decode(record);
      std::string where = std::string(kEquipmentFile) + " record " + std::to_string(k) +
                          " (equipment " + Shown(equipment.equipment_id) + ")";
      bool active = CheckState(where, record, equipment.record_marker, equipment.deleted_flag);
      if (!active) continue;
      // Kept before the fields are judged, so equipment with a bad date still counts for the index
      // and the parts attached. CheckParts does the same.
      active_equipment_[k] = equipment;
      Date(where, "purchase date", equipment.purchase_date);
      Real(where, "units consumed", equipment.units_consumed);
      Real(where, "warranty units", equipment.warranty_units);
    }
  }

  // A flag holds 0, 1 (due, no order yet), an open order's number, or
  // minus the number of an open re-active inspection order. Positive numbers
  // outside the sequence can be typed at a part change and are kept; a
  // negative one only report 12 writes, always from the sequence. The numbers
  // go round from 9999 to 1000 and the files keep no sign of how often, so
  // nothing tells whether an open number was issued before or after the
  // counter's last one.
  void CheckFlag(const std::string& where, const std::string& name, int16_t flag,
                 bool may_be_reactive) {
    if (flag >= 0) return;
    if (!may_be_reactive) {
      Problem(where + ": " + name + " " + std::to_string(flag) +
              " is negative; only the inspection flag holds re-active orders");
    } else if (!IsOrderNumber(-flag)) {
      // The minus sign is applied after the flag is widened to int, so even -32768 gives 32768
      // without overflow and lands here. So does -999, while -1001 passes.
      Problem(where + ": " + name + " " + std::to_string(flag) +
              " holds no re-active order (its number is outside 1000 to 9999)");
    }
  }

  // The orders of the last run of report 11 follow one another, going
  // round from 9999 to 1000; each holds its number in the flag of its kind,
  // as its part held it when the order was issued.
  void CheckWorkOrders() {
    long count = image_.RecordCount(kWorkOrderFile);
    int previous = 0;
    for (long k = 1; k <= count; ++k) {
      WorkOrderRecord order = WorkOrderRecord::Decode(image_.Record(kWorkOrderFile, k));
      int number = order.sequence_number;
      std::string where = std::string(kWorkOrderFile) + " record " + std::to_string(k) + " (part " +
                          Shown(order.part_id) + ")";
      if (!IsOrderNumber(number)) {
        Problem(where + ": order number " + std::to_string(number) + " is outside 1000 to 9999");
      } else {
        // A number is compared only with a valid one before it, so a bad number is told once: in
        // 1001, 999, 1002 the 999 is reported and the 1002 is not held against it.
        if (k > 1 && IsOrderNumber(previous) && number != NextOrderNumber(previous)) {
          Problem(where + ": order " + std::to_string(number) + " does not follow order " +
                  std::to_string(previous) + " of the record before");
        }
        if (order.inspection_flag != number && order.lubrication_flag != number &&
            order.replacement_flag != number) {
          Problem(where + ": order " + std::to_string(number) +
                  " is in none of its flags, so it has no kind");
        }
      }
      previous = number;
    }
  }

  void CheckParts() {
    long count = image_.RecordCount(kPartsFile);
    for (long k = 1; k <= count; ++k) {
      std::string record = image_.Record(kPartsFile, k);
      PartRecord part = PartRecord::Decode(record);
      std::string where = std::string(kPartsFile) + " record " + std::to_string(k) + " (part " +
                          Shown(part.part_id) + ")";
      bool active = CheckState(where, record, part.record_marker, part.deleted_flag);
      if (!active) continue;
      active_parts_[k] = part;
      Date(where, "last inspection date", part.last_inspection_date);
      Date(where, "last lubrication date", part.last_lubrication_date);
      Date(where, "last replacement date", part.last_replacement_date);
      Real(where, "inspection cycle", part.inspection_cycle);
      Real(where, "lubrication cycle", part.lubrication_cycle);
      Real(where, "replacement cycle", part.replacement_cycle);
      Real(where, "units to date", part.units_to_date);
      CheckFlag(where, "inspection flag", part.inspection_flag, true);
      CheckFlag(where, "lubrication flag", part.lubrication_flag, false);
      CheckFlag(where, "replacement flag", part.replacement_flag, false);
      NoteBlockedOutOrder(where, "inspection", part.inspection_cycle, part.inspection_flag);
      NoteBlockedOutOrder(where, "lubrication", part.lubrication_cycle, part.lubrication_flag);
      NoteBlockedOutOrder(where, "replacement", part.replacement_cycle, part.replacement_flag);
    }
  }

  // An order of a PM type whose cycle blocks it out (0 or less) is one the
  // ticket entry refuses to complete: it stays open until the cycle or the
  // flag is changed. The system has made such orders (report 11 once issued
  // them for a negative cycle), so it is worth knowing, not wrong.
  void NoteBlockedOutOrder(const std::string& where, const std::string& type, float cycle,
                           int16_t flag) {
    // Flags 0 and 1 hold no order, so nothing is left open. A cycle of -5 with flag 1 brings no
    // note; with flag -1001 the note names order 1001.
    if (!CycleBlocksOut(cycle) || flag == 0 || flag == 1) return;
    check_.notes.push_back(where + ": " + type + " flag holds order " +
                           std::to_string(flag < 0 ? -flag : flag) + ", but the " + type +
                           " cycle " + Number(cycle) +
                           " blocks that PM out: the ticket entry cannot complete the order");
  }

  // One column of the index against the active records of its file: every
  // registered slot has its active record, every active record stands in
  // its own slot, and no identifier stands in two slots.
  template <typename Record>
  void CheckColumn(const std::string& what, const std::string& data_file,
                   const std::map<long, Record>& active, std::string IndexRecord::*column,
                   std::string Record::*identifier) {
    long slots = image_.RecordCount(kIndexFile);
    std::map<std::string, long> first_slot;
    for (long k = 1; k <= slots; ++k) {
      IndexRecord slot = IndexRecord::Decode(image_.Record(kIndexFile, k));
      const std::string& id = slot.*column;
      // A slot that meets this test counts as free, so any number of free slots can stand side by
      // side without being taken for repeats. The loop over the active records uses the same test,
      // and the two must agree on what is free.
      if (ComparesBelowZero(id)) continue;
      std::string where = std::string(kIndexFile) + " slot " + std::to_string(k);
      // A failed emplace leaves the first entry in place, so an identifier in slots 1, 3 and 5 is
      // reported twice, each time against slot 1.
      auto [it, first] = first_slot.emplace(id, k);
      if (!first) {
        Problem(where + ": " + what + " " + Shown(id) + " stands in slot " +
                std::to_string(it->second) + " already");
      }
      // Slot k answers for record k and no other: the record is found by position, and only then
      // are the identifiers compared.
      auto record = active.find(k);
      if (record == active.end()) {
        Problem(where + ": " + what + " " + Shown(id) + " has no active record " +
                std::to_string(k) + " in " + data_file);
      } else if (record->second.*identifier != id) {
        Problem(where + ": " + what + " " + Shown(id) + " but " + data_file + " record " +
                std::to_string(k) + " is " + what + " " + Shown(record->second.*identifier));
      }
    }
    for (const auto& [k, record] : active) {
      const std::string& id = record.*identifier;
      std::string where =
          data_file + " record " + std::to_string(k) + " (" + what + " " + Shown(id) + ")";
      // The index may be shorter than the data file, so the slot is read only once it is known to
      // exist.
      if (k > slots) {
        Problem(where + ": active, but the index has no slot " + std::to_string(k));
        continue;
      }
      IndexRecord slot = IndexRecord::Decode(image_.Record(kIndexFile, k));
      // Only a free slot is told here; a slot with a different identifier was reported in the loop
      // over the slots.
      if (ComparesBelowZero(slot.*column)) {
        Problem(where + ": active, but index slot " + std::to_string(k) + " holds no " + what +
                " identifier");
      }
    }
  }

  // One routine serves both columns, and the member pointers choose which identifier is read from
  // slot and record. The maps of active records must be filled by now, or each registered slot
  // would seem to lack its record.
  void CheckIndex() {
    CheckColumn("part", kPartsFile, active_parts_, &IndexRecord::part_id, &PartRecord::part_id);
    CheckColumn("equipment", kEquipmentFile, active_equipment_, &IndexRecord::equipment_id,
                &EquipmentRecord::equipment_id);
  }

  void CheckPartsAttached() {
    std::map<std::string, long> equipment_of;
    // If two active records share an identifier, emplace keeps the one with the lower number. All
    // parts naming it are then counted there, and the other record is compared with 0.
    for (const auto& [k, equipment] : active_equipment_)
      equipment_of.emplace(equipment.equipment_id, k);
    std::map<long, int> attached;
    for (const auto& [k, part] : active_parts_) {
      auto it = equipment_of.find(part.equipment_id);
      if (it == equipment_of.end()) {
        Problem(std::string(kPartsFile) + " record " + std::to_string(k) + " (part " +
                Shown(part.part_id) + "): its equipment " + Shown(part.equipment_id) +
                " has no active record");
        continue;
      }
      ++attached[it->second];
    }
    for (const auto& [k, equipment] : active_equipment_) {
      // Equipment that no part names gets a fresh 0 from the map, so its stored count must be 0.
      // The comparison is exact, and a stored NaN, unequal to any number, is reported by it too.
      float counted = static_cast<float>(attached[k]);
      if (equipment.parts_attached != counted) {
        Problem(std::string(kEquipmentFile) + " record " + std::to_string(k) + " (equipment " +
                Shown(equipment.equipment_id) + "): parts attached is " +
                Number(equipment.parts_attached) + " but " + std::to_string(attached[k]) +
                " active part(s) name it");
      }
    }
  }

  // The part is not looked up among the active ones, so the history of a part deleted since brings
  // no problem.
  void CheckHistory() {
    long count = image_.RecordCount(kHistoryFile);
    for (long k = 1; k <= count; ++k) {
      HistoryRecord history = HistoryRecord::Decode(image_.Record(kHistoryFile, k));
      std::string where = std::string(kHistoryFile) + " record " + std::to_string(k) + " (part " +
                          Shown(history.part_id) + ")";
      Date(where, "PM date", history.pm_date);  // 0 when a KWAZ ticket had no date to take
      if (history.pm_type != "I" && history.pm_type != "L" && history.pm_type != "R") {
        Problem(where + ": PM type \"" + Shown(history.pm_type) + "\" is none of I, L and R");
      }
      Real(where, "man-hours", history.man_hours);
    }
  }

  // The web view's returns log. A record cut short at its end is a return
  // whose recording stopped before it was confirmed: a note, since nothing
  // reads it.
  void CheckReturns() {
    size_t size = image_.bytes(kReturnsFile).size();
    if (size % ReturnRecord::kLength != 0) {
      check_.notes.push_back(std::string(kReturnsFile) +
                             ": the last return was cut short while it was recorded (" +
                             std::to_string(size % ReturnRecord::kLength) +
                             " bytes); it was never confirmed and is left out");
    }
    // The division drops a cut-short end, so only whole returns are decoded.
    long count = static_cast<long>(size / ReturnRecord::kLength);
    for (long k = 1; k <= count; ++k) {
      ReturnRecord record = ReturnRecord::Decode(image_.Record(kReturnsFile, k));
      std::string where = std::string(kReturnsFile) + " record " + std::to_string(k) + " (part " +
                          Shown(record.part_id) + ")";
      if (record.record_marker != kReturnMarker) {
        Problem(where + ": the marker \"" + Shown(record.record_marker) + "\" is not RET");
        continue;
      }
      if (record.pm_type != "I" && record.pm_type != "L" && record.pm_type != "R") {
        Problem(where + ": PM type \"" + Shown(record.pm_type) + "\" is none of I, L and R");
      }
      // As in the parts file, 0 and 1 are no order numbers. A negative value passes, as a
      // re-active order is held that way.
      if (record.order_flag == 0 || record.order_flag == 1) {
        Problem(where + ": the order number " + std::to_string(record.order_flag) + " is no order");
      }
      // Date alone would let 0 through as no date, but a return has to say when the work was done.
      if (record.date_done == 0) Problem(where + ": no date done");
      Date(where, "date done", record.date_done);
      // The range is written as a negated condition so that NaN, which fails both comparisons, is
      // reported. The upper limit leaves out 1000 itself: 999:59 is about 999.98 hours.
      if (!(record.man_hours >= 0 && record.man_hours < 1000)) {
        Problem(where + ": man-hours " + Number(record.man_hours) + " are outside 0 to 999:59");
      }
      bool entered = record.state == kReturnEntered;
      if (!entered && record.state != kReturnWaiting && record.state != kReturnNotEntered) {
        Problem(where + ": the state \"" + Shown(record.state) + "\" is none of W, E and N");
      }
      // The state and the time of entering must go together in both directions. A time field of
      // blanks or zero bytes counts as none, because Shown strips them, and an unknown state
      // counts as not entered.
      if (entered != (Shown(record.entered_at) != "")) {
        Problem(where + (entered ? ": entered, with no time of entering"
                                 : ": a time of entering, but not entered"));
      }
    }
  }

  const Snapshot& image_;
  DataCheck& check_;
  ControlRecord control_;
  // Both maps are keyed by record number from 1, which is also the number of the index slot.
  std::map<long, PartRecord> active_parts_;
  std::map<long, EquipmentRecord> active_equipment_;
};

}  // namespace

// Takes the years since 1900 times 1000 plus the day of the year, from 41001 (1 January 1941) to
// 140366 (31 December 2040). 92060 splits into year 92 and day 60 and passes; 91366 fails, as year
// 91 has 365 days; 91000 fails for its day 0.
bool IsValidDayNumber(float day_number) {
  if (day_number == 0) return true;
  // NaN, the infinities and parts of a day are turned away before the conversion to int, which is
  // undefined for a value that does not fit.
  if (!std::isfinite(day_number) || day_number != std::floor(day_number)) return false;
  if (day_number < 41001 || day_number > 140366) return false;
  int value = static_cast<int>(day_number);
  int year = value / 1000;
  int day = value % 1000;
  return day >= 1 && day <= (IsLeapYear(year) ? 366 : 365);
}

// The findings are added after whatever check already holds, so lines the caller put there stay in
// front. The pointer is dereferenced at once and must not be null.
void CheckDataRules(const Snapshot& image, DataCheck* check) { Checker(image, *check).Run(); }

}  // namespace zol
