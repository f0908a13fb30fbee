/*
 * Opens, syncs and closes the data files of one drive, each held in the slot of files_ numbered by
 * its DataFile value. InfoOf supplies the name and record length with which Open and Reopen fill a
 * slot, and Get hands out a slot only while it is filled. The identifier index is built over the
 * index file on first use, so Reopen and CloseAll drop it before they replace or empty that slot.
 */
#include "common/data_files.h"

#include "common/condition.h"
#include "common/drives.h"
#include "common/records.h"

namespace zol {
namespace {

struct FileInfo {
  const char* name;
  size_t length;
};

FileInfo InfoOf(DataFile file) {
  switch (file) {
    case DataFile::kParts:
      return {kPartsFile, PartRecord::kLength};
    case DataFile::kEquipment:
      return {kEquipmentFile, EquipmentRecord::kLength};
    case DataFile::kControl:
      return {kControlFile, ControlRecord::kLength};
    case DataFile::kIndex:
      return {kIndexFile, IndexRecord::kLength};
    case DataFile::kHistory:
      return {kHistoryFile, HistoryRecord::kLength};
    case DataFile::kWorkOrders:
      return {kWorkOrderFile, WorkOrderRecord::kLength};
    case DataFile::kTrades:
      return {kTradeFile, TradeRecord::kLength};
  }
  return {"", 1};
}

}  // namespace

DataFiles::~DataFiles() {
  // Unwinding closes without syncing; an orderly end calls CloseAll.
  index_.reset();
}

void DataFiles::Open(std::initializer_list<DataFile> files) {
  for (DataFile file : files) {
    FileInfo info = InfoOf(file);
    files_[static_cast<int>(file)] = OpenOnDrive(drive_letter_, info.name, info.length);
  }
}

void DataFiles::Reopen(DataFile file) {
  auto& slot = files_[static_cast<int>(file)];
  // The old handle would go on reading the replaced file, so it is closed before the name is
  // opened again.
  if (slot) slot->Close();
  if (file == DataFile::kIndex) index_.reset();
  FileInfo info = InfoOf(file);
  slot = OpenOnDrive(drive_letter_, info.name, info.length);
}

void DataFiles::CloseAll() {
  index_.reset();
  bool failed = false;
  Condition first(0, "");
  for (auto& file : files_) {
    if (!file) continue;
    try {
      file->Close();
    } catch (const Condition& c) {
      // Only the first failure is kept, and the loop goes on: if the second and fourth files fail,
      // all are closed and the second's condition is thrown.
      if (!failed) first = c;
      failed = true;
    }
    file.reset();
  }
  if (failed) throw first;
}

void DataFiles::SyncAll() {
  for (auto& file : files_) {
    if (file) file->Sync();
  }
}

bool DataFiles::is_open(DataFile file) const { return files_[static_cast<int>(file)] != nullptr; }

RecordFile& DataFiles::Get(DataFile file) {
  auto& slot = files_[static_cast<int>(file)];
  if (!slot) throw Condition(kBadFileName, std::string("file not open: ") + InfoOf(file).name);
  return *slot;
}

IdentifierIndex& DataFiles::index() {
  // With the index file not open, Get throws here and index_ stays empty.
  if (!index_) index_ = std::make_unique<IdentifierIndex>(index_file());
  return *index_;
}

ControlRecord ReadControlRecord(RecordFile& control) {
  std::string bytes;
  if (!control.Read(1, &bytes)) bytes.assign(ControlRecord::kLength, '\0');
  return ControlRecord::Decode(bytes);
}

void WriteControlRecord(RecordFile& control, const ControlRecord& record) {
  control.Write(1, record.Encode());
}

}  // namespace zol
