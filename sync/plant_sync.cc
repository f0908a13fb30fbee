/*
 * Brings one plant's stored rows in line with freshly built ones. SyncPlant opens the transaction
 * and commits it or rolls it back; in between, SyncInTransaction takes the locks, checks the
 * version of the tables, runs SyncTable over them one after another and last updates the plant's
 * row in plants. SyncTable reads back only record numbers and digests and sends changed rows as
 * COPY text. The locks must come before the first comparison, which holds only while no other sync
 * writes the same plant.
 */
#include "sync/plant_sync.h"

#include <unordered_map>
#include <vector>

#include "sync/schema.h"

namespace zol {
namespace {

// The order here, plant, the values, row_digest, must stay that of the fields in AppendCopyRow,
// since COPY matches them by position.
std::string ColumnList(const TableShape& shape) {
  std::string list = "plant";
  for (const TableColumn& column : shape.columns) list += ", " + QuotedName(column.name);
  return list + ", row_digest";
}

// {1,2,3}: an array parameter of record numbers.
std::string ArrayOf(const std::vector<long>& records) {
  std::string text = "{";
  for (size_t i = 0; i < records.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(records[i]);
  }
  return text + "}";
}

void AppendCopyRow(const std::string& plant, const TableRow& row, std::string* data) {
  AppendCopyField(plant, true, data);
  for (const SqlValue& value : row.values) AppendCopyField(value, false, data);
  AppendCopyField(std::to_string(row.digest), false, data);
  *data += '\n';
}

// The table's rows of the plant compared by their digests with the rows
// stored: the rows gone and those changed are deleted, the changed and the
// new ones copied in.
void SyncTable(Database& database, const std::string& plant, const PlantTable& table,
               SyncCounts* counts) {
  const std::string& name = table.shape->name;
  QueryResult stored =
      database.Run("SELECT record, row_digest FROM " + name + " WHERE plant = $1", {plant});
  // Holds the stored rows not yet met in the files: each match below is erased, so what is left
  // after the loop has gone from them. With 1, 2 and 3 stored and 1 and 3 built, 2 is left and
  // deleted.
  std::unordered_map<long, int64_t> digests;
  digests.reserve(static_cast<size_t>(stored.rows()));
  for (int i = 0; i < stored.rows(); ++i) {
    digests[stored.Whole(i, 0)] = static_cast<int64_t>(std::stoll(stored.Text(i, 1)));
  }
  std::vector<long> to_delete;
  std::string data;
  for (const TableRow& row : table.rows) {
    auto found = digests.find(row.record);
    if (found != digests.end()) {
      bool same = found->second == row.digest;
      digests.erase(found);
      if (same) continue;
      to_delete.push_back(row.record);
      ++counts->changed;
    } else {
      ++counts->added;
    }
    AppendCopyRow(plant, row, &data);
  }
  for (const auto& [record, digest] : digests) {
    to_delete.push_back(record);
    ++counts->removed;
  }
  // The delete has to run before the COPY, or a changed record would meet its own old row.
  if (!to_delete.empty()) {
    database.Run("DELETE FROM " + name + " WHERE plant = $1 AND record = ANY($2::integer[])",
                 {plant, ArrayOf(to_delete)});
  }
  if (!data.empty()) {
    database.CopyIn("COPY " + name + " (" + ColumnList(*table.shape) + ") FROM STDIN", data);
  }
}

SqlValue Bytes(const PlantFacts& facts, const std::string& table) {
  auto found = facts.table_bytes.find(table);
  if (found == facts.table_bytes.end()) return std::nullopt;
  return std::to_string(found->second);
}

// now() is the start of the transaction in PostgreSQL, so last_sync leaves out the time spent
// waiting for locks. A missing date or size goes in as NULL and replaces the older value on
// conflict.
void RecordPlant(Database& database, const PlantFacts& facts) {
  SqlValue files_date;
  if (facts.files_date) files_date = std::to_string(*facts.files_date);
  database.Run(
      "INSERT INTO plants (name, last_sync, today, files_date, equipment_bytes, parts_bytes,"
      " history_bytes, trades_bytes, work_orders_bytes, returns_bytes, synced_by)"
      " VALUES ($1, now(), $2, to_timestamp($3::double precision), $4, $5, $6, $7, $8, $9, $10)"
      " ON CONFLICT (name) DO UPDATE SET last_sync = EXCLUDED.last_sync,"
      " today = EXCLUDED.today, files_date = EXCLUDED.files_date,"
      " equipment_bytes = EXCLUDED.equipment_bytes, parts_bytes = EXCLUDED.parts_bytes,"
      " history_bytes = EXCLUDED.history_bytes, trades_bytes = EXCLUDED.trades_bytes,"
      " work_orders_bytes = EXCLUDED.work_orders_bytes, returns_bytes = EXCLUDED.returns_bytes,"
      " synced_by = EXCLUDED.synced_by",
      {facts.name, facts.today, files_date, Bytes(facts, "equipment"), Bytes(facts, "parts"),
       Bytes(facts, "history"), Bytes(facts, "trades"), Bytes(facts, "work_orders"),
       Bytes(facts, "returns"), facts.synced_by});
}

SyncCounts SyncInTransaction(Database& database, const PlantFacts& facts,
                             const PlantTables& tables) {
  // Held until the transaction ends. Syncs of several plants can share it, while an exclusive
  // taker of the same lock waits for them.
  database.Run("SELECT pg_advisory_xact_lock_shared($1, 0)", {std::to_string(kSchemaLockSpace)});
  int version = SchemaVersionOf(database);
  if (version > kSchemaVersion) throw SchemaTooNew(version);
  if (version != kSchemaVersion) {
    throw DatabaseError("the database's tables are of version " + std::to_string(version) +
                        ", not this program's " + std::to_string(kSchemaVersion));
  }
  LockPlant(database, facts.name);
  SyncCounts counts;
  for (const PlantTable& table : tables.tables) SyncTable(database, facts.name, table, &counts);
  RecordPlant(database, facts);
  return counts;
}

}  // namespace

SyncCounts SyncPlant(Database& database, const PlantFacts& facts, const PlantTables& tables) {
  database.Run("BEGIN");
  try {
    // A COMMIT that throws lands in the catch as well, so counts are returned only for a
    // transaction that was committed.
    SyncCounts counts = SyncInTransaction(database, facts, tables);
    database.Run("COMMIT");
    return counts;
  } catch (...) {
    RollBack(database);
    throw;
  }
}

}  // namespace zol
