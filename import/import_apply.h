// The writing of a checked import: every record as one group of writes that
// commits whole (a kill at any point leaves the files as they were or with
// the whole import), through the master files, the identifier index and the
// drive's journal as the dialogues write them.
#ifndef ZOL_IMPORT_IMPORT_APPLY_H_
#define ZOL_IMPORT_IMPORT_APPLY_H_

#include <map>
#include <string>

#include "import/import_plan.h"
#include "storage/data_files.h"

namespace zol {

// The files an import reads and writes, opened on `files`.
void OpenImportFiles(DataFiles& files);

// The data of a consistent copy of the folder's files (a Snapshot's files).
CurrentData CurrentDataOf(const std::map<std::string, std::string>& files);

// Writes the plan made against `current` (which it updates) as one group.
// Equipment and parts are added and replaced through the master files, as
// the dialogues add and change them: the first free slot of their index
// column, the parent's count of attached parts raised; a part that changes
// its equipment lowers the old parent's count and raises the new one's.
// Platform failures are Conditions; the group then writes nothing.
void ApplyImport(DataFiles& files, ImportPlan* plan, CurrentData* current);

}  // namespace zol

#endif  // ZOL_IMPORT_IMPORT_APPLY_H_
