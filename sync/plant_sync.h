// One plant's rows written into the central tables in one transaction:
// the database shows the plant's previous state or its new one, never a
// mix. Only the rows that changed are written; the first sync of a plant
// writes all of them with COPY.
#ifndef ZOL_SYNC_PLANT_SYNC_H_
#define ZOL_SYNC_PLANT_SYNC_H_

#include <map>
#include <optional>
#include <string>

#include "database/database.h"
#include "sync/plant_tables.h"

namespace zol {

// What the plants table tells of the files besides their rows.
struct PlantFacts {
  std::string name;
  std::string today;                             // ISO date of the plant's today
  std::optional<long long> files_date;           // newest change of a data file, seconds since 1970
  std::map<std::string, long long> table_bytes;  // "parts" -> bytes of PM$PARTS.DAT
  std::string synced_by;                         // "zolsync 3.0.0"
};

struct SyncCounts {
  long added = 0;
  long changed = 0;
  long removed = 0;
};

// Syncs under the plant's advisory lock (a second sync of the same plant
// waits for the first) and the shared lock of the tables' version, which
// must be this program's. Throws DatabaseError; the transaction is then
// rolled back, by the server when the connection is gone.
SyncCounts SyncPlant(Database& database, const PlantFacts& facts, const PlantTables& tables);

}  // namespace zol

#endif  // ZOL_SYNC_PLANT_SYNC_H_
