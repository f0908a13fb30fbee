// The data files a program has open on its drive, one RecordFile each, and
// the identifier index loaded from PM$INDEX.DAT.
#ifndef ZOL_COMMON_DATA_FILES_H_
#define ZOL_COMMON_DATA_FILES_H_

#include <initializer_list>
#include <memory>

#include "common/file_system.h"
#include "common/index.h"
#include "common/journal.h"
#include "common/record_file.h"

namespace zol {

enum class DataFile { kParts, kEquipment, kControl, kIndex, kHistory, kWorkOrders, kTrades };

class DataFiles {
 public:
  // The files of the drive on `fs` (the disk, or one in memory in tests).
  explicit DataFiles(char drive_letter, FileSystem& fs = PosixFileSystem())
      : drive_letter_(drive_letter), fs_(fs) {}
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
  // Closes one file and opens it again by its name, after the file was
  // replaced on disk (the history file after its sort).
  void Reopen(DataFile file);

  RecordFile& parts() { return Get(DataFile::kParts); }
  RecordFile& equipment() { return Get(DataFile::kEquipment); }
  RecordFile& control() { return Get(DataFile::kControl); }
  RecordFile& index_file() { return Get(DataFile::kIndex); }
  RecordFile& history() { return Get(DataFile::kHistory); }
  RecordFile& work_orders() { return Get(DataFile::kWorkOrders); }
  RecordFile& trades() { return Get(DataFile::kTrades); }
  // The in-memory index over PM$INDEX.DAT (which must be open).
  IdentifierIndex& index();

  bool is_open(DataFile file) const;
  char drive_letter() const { return drive_letter_; }
  FileSystem& file_system() const { return fs_; }

 private:
  RecordFile& Get(DataFile file);
  void SyncFiles();
  char drive_letter_;
  FileSystem& fs_;
  std::unique_ptr<Journal> journal_;  // outlives the files that use it
  std::unique_ptr<RecordFile> files_[7];
  std::unique_ptr<IdentifierIndex> index_;
  bool index_stale_ = false;  // a group with index writes was given up
};

// Record 1 of PM$CNTRL.DAT, zero bytes when the file is empty.
ControlRecord ReadControlRecord(RecordFile& control);
void WriteControlRecord(RecordFile& control, const ControlRecord& record);

}  // namespace zol

#endif  // ZOL_COMMON_DATA_FILES_H_
