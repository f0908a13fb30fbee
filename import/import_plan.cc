/*
 * Turns the rows of the import tables into a plan of encoded records, or into refusals that name
 * the file and line. PlanImport runs one Planner over the tables once for each kind, equipment
 * before parts, because a part is checked against the equipment met so far. A row passes in turn
 * the identifier checks, the look-up in the index, the reading of its fields and the count of free
 * room, and a refusal at one step keeps it out of the plan. The current data is only read here;
 * the look-up columns, the identifiers seen and the free slots live in the Planner.
 */
#include "import/import_plan.h"

#include <unordered_map>

#include "base/field_codec.h"
#include "import/row_records.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr long kHistoryCapacity = 32767;

// Where an identifier stands first in a column of the index, as a look-up
// finds it, and how many of the column's 32000 slots are free.
struct Column {
  std::unordered_map<std::string, long> first_slot;  // stored 5 bytes -> slot
  long free_slots = 0;

  // Slots count from 1, so 0 is free to mean "not found". The identifier is fitted to the stored
  // width first, since the keys were fitted the same way in ColumnOf.
  long Find(const std::string& id) const {
    auto found = first_slot.find(FitText(id, kIdentifierWidth));
    return found == first_slot.end() ? 0 : found->second;
  }
};

// Walks one column of the index once. With the fields EQ001, one below zero and EQ001 again, the
// map holds EQ001 at slot 1, two slots count as used and 31998 are free.
Column ColumnOf(const std::vector<IndexRecord>& index, IndexColumn which) {
  Column column;
  long used = 0;
  for (size_t k = 0; k < index.size() && k < static_cast<size_t>(kIndexCapacity); ++k) {
    const std::string& field =
        which == IndexColumn::kPart ? index[k].part_id : index[k].equipment_id;
    if (ComparesBelowZero(field)) continue;
    ++used;
    // emplace leaves an earlier entry alone, so a repeated identifier keeps its lowest slot, while
    // the repeat still counts as used above.
    column.first_slot.emplace(FitText(field, kIdentifierWidth), static_cast<long>(k) + 1);
  }
  column.free_slots = kIndexCapacity - used;
  return column;
}

// Where an identifier was first met in this import.
struct Seen {
  const std::string* file;  // of its table, which outlives the planning
  long line = 0;
};

class Planner {
 public:
  Planner(const CurrentData& current, const ImportOptions& options, ImportPlan* plan)
      : current_(current),
        options_(options),
        plan_(plan),
        equipment_index_(ColumnOf(current.index, IndexColumn::kEquipment)),
        part_index_(ColumnOf(current.index, IndexColumn::kPart)) {}

  // Reads a table only in the pass of its own kind, so a caller may offer the whole list for each
  // kind. The reserves add to what earlier tables of the kind brought; 2560 bytes, for instance,
  // make room for 10 more rows.
  void Table(const ImportTable& table, TableKind kind) {
    if (table.kind != kind) return;
    size_t rows = table.bytes.size() / 256;  // a guess of the rows, for the room of the plan
    if (kind == TableKind::kParts) {
      plan_->new_parts.reserve(plan_->new_parts.size() + rows);
      part_seen_.reserve(part_seen_.size() + rows);
    }
    if (kind == TableKind::kEquipment) {
      plan_->new_equipment.reserve(plan_->new_equipment.size() + rows);
      equipment_seen_.reserve(equipment_seen_.size() + rows);
    }
    table.ForEachRow(
        [&](const CsvRow& row) {
          // One reader serves one row and adds to the shared refusals; its ok() is what the row
          // methods ask before they go on.
          RowReader reader(table, row, options_.today, &refusals_, !options_.raw);
          switch (kind) {
            case TableKind::kEquipment:
              EquipmentRow(table, reader);
              break;
            case TableKind::kParts:
              PartRow(table, reader);
              break;
            case TableKind::kTrades:
              TradeRow(table, reader);
              break;
            case TableKind::kHistory:
              HistoryRow(reader);
              break;
          }
        },
        &refusals_);
  }

  std::vector<Refusal> refusals() { return std::move(refusals_); }

 private:
  // False (with the refusal) when the identifier was met before in this import.
  bool FirstTime(std::unordered_map<std::string, Seen>* seen, const char* what,
                 const std::string& id, const ImportTable& table, RowReader& reader) {
    // The first row of an identifier is remembered even if a later check refuses that row, so a
    // repeat always points to the first place. The file is named only when it differs from the
    // present one.
    auto [at, added] = seen->try_emplace(id, Seen{&table.file, reader.line()});
    if (added) return true;
    std::string where = "line " + std::to_string(at->second.line);
    if (*at->second.file != table.file) where += " of " + *at->second.file;
    reader.Refuse(std::string(what) + " " + id + " stands already on " + where);
    return false;
  }

  // The record number of an identifier already on the files: 0 when it is
  // new; -1 (refused) when it is there and may not be replaced.
  long Existing(const Column& column, const char* what, const std::string& id, RowReader& reader) {
    // The slot is also the record number in the master file, which is why the callers read record
    // slot - 1 from the current data.
    long slot = column.Find(id);
    if (slot == 0 || options_.replace) return slot;
    reader.Refuse(std::string(what) + " " + id +
                  " is already on the files (--replace changes its record)");
    return -1;
  }

  // Takes a slot for a new record. The count falls with each one accepted, so the limit covers the
  // files and this import together; callers ask last, so that a refused row uses up no slot.
  bool Room(Column* column, const char* what, const std::string& id, RowReader& reader) {
    if (column->free_slots > 0) {
      --column->free_slots;
      return true;
    }
    reader.Refuse("no room for " + std::string(what) + " " + id + ": the index holds at most " +
                  std::to_string(kIndexCapacity));
    return false;
  }

  void EquipmentRow(const ImportTable& table, RowReader& reader) {
    std::string id;
    reader.Identifier("equipment_id", &id);
    // The order matters: FirstTime runs only when the identifier could be read, so a bad one is
    // never remembered.
    if (!reader.ok() || !FirstTime(&equipment_seen_, "equipment", id, table, reader)) return;
    long slot = Existing(equipment_index_, "equipment", id, reader);
    if (slot < 0) return;
    EquipmentRecord& record = equipment_;  // its room kept from row to row
    // The buffer still holds the previous row's record. A replaced record starts from what is on
    // the file, so that columns the table lacks keep their values; a new one starts from
    // NewEquipment.
    if (slot > 0) {
      record = current_.equipment.at(static_cast<size_t>(slot - 1));
    } else {
      NewEquipment(id, &record);
    }
    ReadEquipmentFields(reader, &record);
    if (!reader.ok()) return;
    if (slot > 0) {
      plan_->changed_equipment.push_back({slot, id, "", record.Encode()});
    } else if (Room(&equipment_index_, "equipment", id, reader)) {
      plan_->new_equipment.push_back({0, id, "", record.Encode()});
    }
  }

  bool ParentKnown(const std::string& id) const {
    // Equipment whose own row was refused counts as known too, so its parts are not refused a
    // second time for the same cause. Nothing is lost by it, as a plan with refusals is not to be
    // written.
    return equipment_index_.Find(id) != 0 || equipment_seen_.count(id) > 0;
  }

  void PartRow(const ImportTable& table, RowReader& reader) {
    std::string id;
    reader.Identifier("part_id", &id);
    if (!reader.ok() || !FirstTime(&part_seen_, "part", id, table, reader)) return;
    long slot = Existing(part_index_, "part", id, reader);
    if (slot < 0) return;
    PartRecord& record = part_;  // its room kept from row to row
    if (slot > 0) {
      record = current_.parts.at(static_cast<size_t>(slot - 1));
    } else {
      NewPart(id, options_.today, &record);
    }
    // A new part must name its equipment, even when the table has no such column. A replaced part
    // without that column keeps the equipment it has on the file.
    if (slot == 0 || table.Has("equipment_id")) {
      reader.Identifier("equipment_id", &record.equipment_id);
      if (reader.ok() && !ParentKnown(record.equipment_id)) {
        reader.Refuse("equipment " + record.equipment_id +
                      " of this part is neither on the files nor in this import");
      }
    }
    ReadPartFields(reader, slot == 0, options_.today, &record);
    if (!reader.ok()) return;
    if (slot > 0) {
      plan_->changed_parts.push_back({slot, id, record.equipment_id, record.Encode()});
    } else if (Room(&part_index_, "part", id, reader)) {
      plan_->new_parts.push_back({0, id, record.equipment_id, record.Encode()});
    }
  }

  void TradeRow(const ImportTable& table, RowReader& reader) {
    TradeRecord trade;
    if (!ReadTrade(reader, &trade)) return;
    if (!FirstTime(&trade_seen_, "trade", trade.trade_craft, table, reader)) return;
    plan_->trades.push_back(trade);
  }

  void HistoryRow(RowReader& reader) {
    HistoryRecord history;
    if (!ReadHistory(reader, &history)) return;
    // Counts the records on the file and those already planned: with 32766 on the file the first
    // row fits (32766 + 0) and the second is refused (32766 + 1).
    if (current_.history_count + static_cast<long>(plan_->history.size()) >= kHistoryCapacity) {
      reader.Refuse("no room: the history file holds at most " + std::to_string(kHistoryCapacity) +
                    " records");
      return;
    }
    plan_->history.push_back(history);
  }

  const CurrentData& current_;
  const ImportOptions& options_;
  ImportPlan* plan_;
  Column equipment_index_;
  Column part_index_;
  std::unordered_map<std::string, Seen> equipment_seen_, part_seen_, trade_seen_;
  EquipmentRecord equipment_;
  PartRecord part_;
  std::vector<Refusal> refusals_;
};

}  // namespace

std::vector<Refusal> PlanImport(const std::vector<ImportTable>& tables, const CurrentData& current,
                                const ImportOptions& options, ImportPlan* plan) {
  Planner planner(current, options, plan);
  // The outer loop goes by kind, not by table, so parts.csv may be given before equipment.csv.
  // Refusals therefore come out grouped by kind, then by table.
  for (TableKind kind :
       {TableKind::kEquipment, TableKind::kParts, TableKind::kTrades, TableKind::kHistory}) {
    for (const ImportTable& table : tables) planner.Table(table, kind);
  }
  // Moves the refusals out of the planner, so this is asked once, after the last pass.
  return planner.refusals();
}

std::string PlanSummary(const ImportPlan& plan) {
  // The one form whatever the numbers, so that a script can read it.
  std::string text = std::to_string(plan.new_equipment.size()) + " equipment, " +
                     std::to_string(plan.new_parts.size()) + " parts, " +
                     std::to_string(plan.trades.size()) + " trades, " +
                     std::to_string(plan.history.size()) + " history records added";
  // The second line appears only when records change in place, so a plan that only adds keeps to
  // one line.
  if (!plan.changed_equipment.empty() || !plan.changed_parts.empty()) {
    text += "\n" + std::to_string(plan.changed_equipment.size()) + " equipment, " +
            std::to_string(plan.changed_parts.size()) + " parts changed in place";
  }
  return text;
}

}  // namespace zol
