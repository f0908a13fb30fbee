#include "sync/schema.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zol {
namespace {

// Version 1: the plants and a table per exported file, keyed by the plant
// and the record number. Kept as it was first written: a database made by
// that version is upgraded from exactly these tables.
const char* const kVersion1 = R"sql(
CREATE TABLE zolsync_schema (version integer NOT NULL);
INSERT INTO zolsync_schema VALUES (0);
CREATE TABLE plants (
  name text PRIMARY KEY,
  last_sync timestamptz NOT NULL,
  today date,
  files_date timestamptz,
  equipment_bytes bigint,
  parts_bytes bigint,
  history_bytes bigint,
  trades_bytes bigint,
  work_orders_bytes bigint
);
CREATE TABLE equipment (
  plant text NOT NULL,
  record integer NOT NULL,
  equipment_id text,
  description text,
  department text,
  purchase_date date,
  warranty_days integer,
  warranty_units numeric,
  units_consumed numeric,
  parts_attached numeric,
  comment_1 text,
  comment_2 text,
  comment_3 text,
  comment_4 text,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);
CREATE TABLE parts (
  plant text NOT NULL,
  record integer NOT NULL,
  part_id text,
  description text,
  equipment_id text,
  trade text,
  pm_basis text,
  inspection_cycle numeric,
  inspection_last date,
  inspection_flag integer,
  inspection_due date,
  lubrication_cycle numeric,
  lubrication_last date,
  lubrication_flag integer,
  lubrication_due date,
  replacement_cycle numeric,
  replacement_last date,
  replacement_flag integer,
  replacement_due date,
  percent_wear integer,
  units_to_date numeric,
  inspection_comment_1 text,
  inspection_comment_2 text,
  inspection_comment_3 text,
  inspection_comment_4 text,
  lubrication_comment_1 text,
  lubrication_comment_2 text,
  lubrication_comment_3 text,
  lubrication_comment_4 text,
  replacement_comment_1 text,
  replacement_comment_2 text,
  replacement_comment_3 text,
  replacement_comment_4 text,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);
CREATE TABLE history (
  plant text NOT NULL,
  record integer NOT NULL,
  equipment_id text,
  part_id text,
  pm_date date,
  pm_type text,
  man_hours numeric,
  hours_minutes text,
  percent_wear integer,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);
CREATE TABLE trades (
  plant text NOT NULL,
  record integer NOT NULL,
  trade text,
  hourly_rate numeric,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);
CREATE TABLE work_orders (
  plant text NOT NULL,
  record integer NOT NULL,
  sequence_number integer,
  part_id text,
  equipment_id text,
  description text,
  pm_basis text,
  inspection_flag integer,
  lubrication_flag integer,
  replacement_flag integer,
  trade text,
  comment_1 text,
  comment_2 text,
  comment_3 text,
  comment_4 text,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);)sql";

// Version 2: the indexes of the view's queries (what is due by when, the
// history of a period, the parts of a piece of equipment) and the program
// that last synced each plant.
const char* const kVersion2 = R"sql(
CREATE INDEX parts_inspection_due ON parts (plant, inspection_due);
CREATE INDEX parts_lubrication_due ON parts (plant, lubrication_due);
CREATE INDEX parts_replacement_due ON parts (plant, replacement_due);
CREATE INDEX parts_equipment ON parts (plant, equipment_id);
CREATE INDEX history_pm_date ON history (plant, pm_date);
CREATE INDEX history_part ON history (plant, part_id);
ALTER TABLE plants ADD COLUMN synced_by text;
)sql";

// Version 3: the shop floor's returns log, and its size among the plant's.
const char* const kVersion3 = R"sql(
CREATE TABLE returns (
  plant text NOT NULL,
  record integer NOT NULL,
  "order" integer,
  part text,
  kind text,
  date_done date,
  man_hours numeric,
  note text,
  person text,
  recorded_at text,
  state text,
  entered_at text,
  row_digest bigint NOT NULL,
  PRIMARY KEY (plant, record)
);
ALTER TABLE plants ADD COLUMN returns_bytes bigint;
)sql";

// The step to version n is kSteps[n - 1].
const char* const kSteps[] = {kVersion1, kVersion2, kVersion3};
static_assert(sizeof kSteps / sizeof kSteps[0] == kSchemaVersion, "a step to each version");

// A plant's lock key: 32 bits of FNV-1a over its name, the same in every
// version of the program. Two names of one key only wait on each other.
int32_t PlantKey(const std::string& plant) {
  uint32_t hash = 2166136261u;
  for (char c : plant) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

}  // namespace

SchemaTooNew::SchemaTooNew(int found_version)
    : DatabaseError("the database's tables are of version " + std::to_string(found_version) +
                    ", newer than this program's " + std::to_string(kSchemaVersion) +
                    ": sync with the newer program"),
      found(found_version) {}

int SchemaVersionOf(Database& database) {
  QueryResult exists = database.Run("SELECT to_regclass('zolsync_schema') IS NOT NULL");
  if (exists.Text(0, 0) != "t") return 0;
  QueryResult version = database.Run("SELECT max(version) FROM zolsync_schema");
  return version.Get(0, 0) ? static_cast<int>(version.Whole(0, 0)) : 0;
}

namespace {

// Each step in a transaction of its own, begun after the lock is had: a
// transaction begun before it would still see the tables as they were
// when it began (the server's cache of the catalog), not as the program
// that held the lock left them.
void UpgradeLocked(Database& database, int target) {
  for (int version = SchemaVersionOf(database); version < target; ++version) {
    database.Run("BEGIN");
    try {
      database.RunScript(kSteps[version]);
      database.Run("UPDATE zolsync_schema SET version = $1", {std::to_string(version + 1)});
      database.Run("COMMIT");
    } catch (...) {
      RollBack(database);
      throw;
    }
  }
}

}  // namespace

void RollBack(Database& database) noexcept {
  try {
    database.Run("ROLLBACK");
  } catch (const DatabaseError&) {
    // the connection is gone: the server has rolled back
  }
}

void UpgradeSchema(Database& database, int target) {
  int version = SchemaVersionOf(database);
  if (version > kSchemaVersion) throw SchemaTooNew(version);
  if (version >= target) return;
  const std::vector<SqlValue> key = {std::to_string(kSchemaLockSpace)};
  database.Run("SELECT pg_advisory_lock($1, 0)", key);  // held by the session, not a transaction
  try {
    version = SchemaVersionOf(database);  // another program may have gone first
    if (version > kSchemaVersion) throw SchemaTooNew(version);
    UpgradeLocked(database, target);
  } catch (...) {
    try {
      database.Run("SELECT pg_advisory_unlock($1, 0)", key);
    } catch (const DatabaseError&) {
      // the connection is gone, and the lock with it
    }
    throw;
  }
  database.Run("SELECT pg_advisory_unlock($1, 0)", key);
}

void LockPlant(Database& database, const std::string& plant) {
  database.Run("SELECT pg_advisory_xact_lock($1, $2)",
               {std::to_string(kPlantLockSpace), std::to_string(PlantKey(plant))});
}

}  // namespace zol
