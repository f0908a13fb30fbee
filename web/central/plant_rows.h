// A plant's state read back from the central tables that zolsync fills,
// as the bytes of its data files: each row encoded again into its record
// through the record layouts, at its record number. The pages then build
// the same Plant from these bytes as from the plant's own files, so the
// two views never drift.
//
// What the tables do not hold comes back as the programs' empty values: a
// deleted or never used record of the master files is a record of zero
// bytes (not active), a reserved field is blank, a value the files held
// that was no date or no number (stored as NULL) is 0, a text's trailing
// blanks and zero bytes are blanks, the sender's address of a return is
// blank and a re-active order's number in the returns log is positive.
// The control record and the back-up log are not synced.
#ifndef ZOL_WEB_CENTRAL_PLANT_ROWS_H_
#define ZOL_WEB_CENTRAL_PLANT_ROWS_H_

#include <string>

#include "database/database.h"
#include "storage/snapshot.h"

namespace zol {
namespace web {

// The files of `plant` as the centre holds them, read in one transaction
// (one consistent state of the plant). Throws DatabaseError.
Snapshot ReadPlantFiles(Database& database, const std::string& plant);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_CENTRAL_PLANT_ROWS_H_
