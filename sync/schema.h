// The tables of the central database and their versions. Each version of
// the program knows the versions before its own and the step from each to
// the next; a database of a newer version than the program's is refused.
#ifndef ZOL_SYNC_SCHEMA_H_
#define ZOL_SYNC_SCHEMA_H_

#include "database/database.h"
#include "database/schema_version.h"

namespace zol {

// The advisory locks of the program, in a key space of their own: the
// tables' version (shared while a plant is synced, exclusive while the
// tables are changed), and one key per plant.
inline constexpr int kSchemaLockSpace = 0x5A4F4C31;  // "ZOL1"
inline constexpr int kPlantLockSpace = 0x5A4F4C32;   // "ZOL2"

// The version of the tables in the database: 0 when there are none.
int SchemaVersionOf(Database& database);

// Brings the tables up to `target` (kSchemaVersion unless a test asks for
// an older one), each step in a transaction of its own, all under the
// exclusive schema lock, so that two programs starting at once make one set of
// tables. Throws DatabaseError, and SchemaTooNew for a database of a newer
// version.
void UpgradeSchema(Database& database, int target = kSchemaVersion);

class SchemaTooNew : public DatabaseError {
 public:
  explicit SchemaTooNew(int found);
  int found;
};

// Rolls back the transaction open on `database`, if the connection is
// still there to be told.
void RollBack(Database& database) noexcept;

// The lock on the plant's key for the transaction open on `database`.
void LockPlant(Database& database, const std::string& plant);

}  // namespace zol

#endif  // ZOL_SYNC_SCHEMA_H_
