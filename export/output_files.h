// Files that appear whole or not at all: each is written under a temporary
// name in its folder, synced, and only then renamed to its own name, all of
// them once every one is written.
#ifndef ZOL_EXPORT_OUTPUT_FILES_H_
#define ZOL_EXPORT_OUTPUT_FILES_H_

#include <string>
#include <vector>

#include "export/csv_export.h"

namespace zol {

// False with the reason when a file could not be written; the files of that
// name already in the folder then stay as they were and no temporary file
// is left.
bool WriteFilesWhole(const std::string& folder, const std::vector<CsvFile>& files,
                     std::string* why);

}  // namespace zol

#endif  // ZOL_EXPORT_OUTPUT_FILES_H_
