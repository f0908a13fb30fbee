// The owner of a drive's data files while a program has them open: one
// RecordFile each, the identifier index loaded from PM$INDEX.DAT, and the
// drive's journal. Every change of a data file goes through it, the groups
// of record writes and the replacement of a whole file alike, so that the
// journal's rules hold for all of them.
#ifndef ZOL_STORAGE_DATA_FILES_H_
#define ZOL_STORAGE_DATA_FILES_H_

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/journal.h"
#include "storage/record_file.h"
#include "storage/record_file_of.h"

namespace zol {

class DataFiles {
 public:
  // The files of the drive on `fs` (the disk, or one in memory in tests).
  explicit DataFiles(char drive_letter, FileSystem& fs = PosixFileSystem())
      : drive_letter_(drive_letter), fs_(fs) {}
  // The files of a folder named as such (the web view's, which has no drive
  // letter of its own).
  DataFiles(std::string folder, FileSystem& fs)
      : drive_letter_(0), folder_(std::move(folder)), fs_(fs) {}
  ~DataFiles();

  // Opens the files in the order given (each created empty when missing).
  // The first call first completes the groups of writes that a run which
  // stopped left on the drive's journal.
  void Open(std::initializer_list<DataFile> files);
  // Closes every open file, each synced; a failure is thrown after all are
  // closed. A group still open writes nothing.
  void CloseAll();
  // Syncs every open file (at the end of an operation); the journal of the
  // groups written since is then removed.
  void SyncAll();
  // SyncAll while the program waits for the operator: a failure is left
  // for the next SyncAll or CloseAll to report (the journal keeps every
  // committed group meanwhile).
  void SyncQuietly() noexcept;

  // The groups of writes (see WriteGroup); without open files they do nothing.
  void BeginGroup();
  void CommitGroup();
  void AbandonGroup() noexcept;
  // Closes one file and opens it again by its name.
  void Reopen(DataFile file);
  // Replaces one file whole by `bytes` (the history file after its sort)
  // and opens it again: an interruption leaves the old file or the new one
  // (see ReplaceFileWhole). The journal is settled first, its groups on
  // their files and the journal file removed, so that the next open never
  // writes a group's records over the new file. Not inside a group; a
  // journal that cannot be settled refuses the replacement (a Condition).
  void ReplaceWhole(DataFile file, const std::string& bytes);

  // Each file as records of its kind.
  RecordFileOf<PartRecord> parts() { return RecordFileOf<PartRecord>(Get(DataFile::kParts)); }
  RecordFileOf<EquipmentRecord> equipment() {
    return RecordFileOf<EquipmentRecord>(Get(DataFile::kEquipment));
  }
  // Record 1 is the control record; an empty file reads as zero bytes.
  RecordFileOf<ControlRecord> control() {
    return RecordFileOf<ControlRecord>(Get(DataFile::kControl));
  }
  RecordFileOf<HistoryRecord> history() {
    return RecordFileOf<HistoryRecord>(Get(DataFile::kHistory));
  }
  RecordFileOf<WorkOrderRecord> work_orders() {
    return RecordFileOf<WorkOrderRecord>(Get(DataFile::kWorkOrders));
  }
  RecordFileOf<TradeRecord> trades() { return RecordFileOf<TradeRecord>(Get(DataFile::kTrades)); }
  // The web view's returns log.
  RecordFileOf<ReturnRecord> returns() {
    return RecordFileOf<ReturnRecord>(Get(DataFile::kReturns));
  }
  // The index file, whose slots only the identifier index reads and writes.
  RecordFile& index_file() { return Get(DataFile::kIndex); }
  // A file as bytes, for what works on a file as a whole (the history
  // sort, the journal's tests).
  RecordFile& file(DataFile which) { return Get(which); }
  // The in-memory index over PM$INDEX.DAT (which must be open).
  IdentifierIndex& index();

  bool is_open(DataFile file) const;
  char drive_letter() const { return drive_letter_; }
  FileSystem& file_system() const { return fs_; }

 private:
  RecordFile& Get(DataFile file);
  void SyncFiles();
  std::string Folder() const;
  std::unique_ptr<RecordFile> OpenFile(const DataFileEntry& info);
  char drive_letter_;
  std::string folder_;  // when named: the folder instead of the drive letter's
  FileSystem& fs_;
  std::unique_ptr<Journal> journal_;  // outlives the files that use it
  std::unique_ptr<RecordFile> files_[std::size(kDataFiles)];
  std::unique_ptr<IdentifierIndex> index_;
  bool index_stale_ = false;  // a group with index writes was given up
};

}  // namespace zol

#endif  // ZOL_STORAGE_DATA_FILES_H_
