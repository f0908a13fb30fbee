// The data files of a drive, listed once: the name each is opened by and
// the length of its records. The first seven are the terminal programs'
// own; the returns log is the web view's, read by none of them. Everything
// that walks the files of a drive (the journal, the check, the consistent
// copies, the back-up sets, the export) takes them from here.
#ifndef ZOL_BASE_DATA_FILE_CATALOGUE_H_
#define ZOL_BASE_DATA_FILE_CATALOGUE_H_

#include <cstddef>
#include <string_view>

#include "base/records.h"

namespace zol {

enum class DataFile {
  kParts,
  kEquipment,
  kControl,
  kIndex,
  kHistory,
  kWorkOrders,
  kTrades,
  kReturns,
};

struct DataFileEntry {
  DataFile file;
  const char* name;
  size_t record_length;
};

// In the order the check and the back-up list them.
inline constexpr DataFileEntry kDataFiles[] = {
    {DataFile::kParts, kPartsFile, PartRecord::kLength},
    {DataFile::kEquipment, kEquipmentFile, EquipmentRecord::kLength},
    {DataFile::kControl, kControlFile, ControlRecord::kLength},
    {DataFile::kIndex, kIndexFile, IndexRecord::kLength},
    {DataFile::kHistory, kHistoryFile, HistoryRecord::kLength},
    {DataFile::kWorkOrders, kWorkOrderFile, WorkOrderRecord::kLength},
    {DataFile::kTrades, kTradeFile, TradeRecord::kLength},
    {DataFile::kReturns, kReturnsFile, ReturnRecord::kLength},
};

const DataFileEntry& EntryOf(DataFile file);

// The entry of a file's name, or nullptr when the name is no data file.
const DataFileEntry* FindDataFile(std::string_view name);

// The record length of a data file's name; 0 when the name is no data file.
inline size_t RecordLengthOf(std::string_view name) {
  const DataFileEntry* entry = FindDataFile(name);
  return entry == nullptr ? 0 : entry->record_length;
}

}  // namespace zol

#endif  // ZOL_BASE_DATA_FILE_CATALOGUE_H_
