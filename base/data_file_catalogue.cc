/*
 * Finds a data file's entry by walking kDataFiles from the front, by enum value or exact name, and
 * returns the table's own element.
 */
#include "base/data_file_catalogue.h"

namespace zol {

const DataFileEntry& EntryOf(DataFile file) {
  for (const DataFileEntry& entry : kDataFiles) {
    if (entry.file == file) return entry;
  }
  return kDataFiles[0];  // unreachable: every DataFile has its entry
}

const DataFileEntry* FindDataFile(std::string_view name) {
  for (const DataFileEntry& entry : kDataFiles) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

}  // namespace zol
