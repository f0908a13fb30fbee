// The history file in date order, as every report on the history reads it.
#ifndef ZOL_REPORTS_HISTORY_SORT_H_
#define ZOL_REPORTS_HISTORY_SORT_H_

#include <string>

#include "console/console.h"
#include "storage/data_files.h"
#include "storage/file_system.h"

namespace zol {

inline constexpr const char* kSortingMessage =
    "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS";

// Clears the screen, shows the sorting message and leaves PM$HISTY.DAT in
// ascending order of pm_date, records of equal dates in their earlier
// order. A file already in order is left as it is, not even rewritten;
// otherwise it is replaced whole through `files` (DataFiles::ReplaceWhole:
// the groups waiting on the journal are put on the files first).
void SortHistoryFile(Console& console, DataFiles& files);

// Puts the records held in `bytes` (the whole history file) in date order.
// A record never passes one whose date is not a number, as no comparison
// with it can call for an exchange. A last record cut short is completed
// with zero bytes when the records move. Returns false, leaving `bytes`
// untouched, when they are in order already.
bool SortHistoryBytes(std::string* bytes);

}  // namespace zol

#endif  // ZOL_REPORTS_HISTORY_SORT_H_
