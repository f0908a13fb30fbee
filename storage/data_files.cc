/*
 * Keeps a drive's data files, their journal and the in-memory index in step from opening to
 * closing. The first Open settles what an earlier run left and creates the journal; each file then
 * joins it, and groups of writes pass through it. A checkpoint reaches the files through the
 * SyncFiles callback. The index is built on first use and dropped whenever its file is closed or
 * reopened.
 */
#include "storage/data_files.h"

#include "base/condition.h"
#include "base/records.h"
#include "storage/backup_set.h"
#include "storage/drives.h"
#include "storage/journal_recovery.h"

namespace zol {
std::string DataFiles::Folder() const {
  return folder_.empty() ? DriveFolder(drive_letter_, fs_) : folder_;
}

std::unique_ptr<RecordFile> DataFiles::OpenFile(const DataFileEntry& info) {
  return std::make_unique<RecordFile>(fs_.OpenFile(Folder() + "/" + info.name), info.record_length);
}

DataFiles::~DataFiles() {
  // Unwinding closes without reporting; an orderly end calls CloseAll. The
  // journal still goes once the files are synced, so that it is never
  // written again over what others write to the files later.
  index_.reset();
  if (!journal_) return;
  while (journal_->group_open()) journal_->AbandonGroup();
  try {
    journal_->Checkpoint();
  } catch (const std::exception&) {
    // Left for the next open, which writes its groups again.
  }
}

void DataFiles::Open(std::initializer_list<DataFile> files) {
  // CloseAll leaves journal_ set, so this block runs once per object and a later Open goes
  // straight to the files.
  if (!journal_) {
    std::string folder = Folder();
    // A restore killed after its commit is finished before any file opens.
    FinishCommittedSet(fs_, DataPlace(folder));
    RecoverJournal(folder, fs_);
    journal_ = std::make_unique<Journal>(folder, fs_);
    journal_->SetSyncFiles([this] { SyncFiles(); });
    // The index in memory may hold changes that never reached its file; the flag makes the next
    // index() call reload it.
    journal_->SetOnWritesDropped([this] { index_stale_ = true; });
  }
  for (DataFile file : files) {
    const DataFileEntry& info = EntryOf(file);
    auto& slot = files_[static_cast<int>(file)];
    slot = OpenFile(info);
    slot->JoinJournal(journal_.get(), info.name);
  }
}

void DataFiles::Reopen(DataFile file) {
  auto& slot = files_[static_cast<int>(file)];
  if (slot) slot->Close();
  // The index was built over the RecordFile about to be destroyed, so it must go before the slot
  // is refilled.
  if (file == DataFile::kIndex) index_.reset();
  const DataFileEntry& info = EntryOf(file);
  slot = OpenFile(info);
  if (journal_) slot->JoinJournal(journal_.get(), info.name);
}

void DataFiles::ReplaceWhole(DataFile file, const std::string& bytes) {
  const char* name = EntryOf(file).name;
  if (journal_) {
    if (journal_->group_open()) {
      throw Condition(kBadFileName, std::string("replaced inside a group of writes: ") + name);
    }
    journal_->Checkpoint();
    // A checkpoint can return with groups still pending; replacing the file then would let a later
    // recovery write old records over the new bytes.
    if (journal_->pending()) {
      throw Condition(kDiskMediaError, std::string("journal not settled before replacing ") + name);
    }
  }
  ReplaceFileWhole(fs_, Folder() + "/" + name, bytes);
  Reopen(file);
}

void DataFiles::CloseAll() {
  index_.reset();
  bool failed = false;
  // Only a placeholder: it is thrown only when failed is set, and by then it has been overwritten.
  Condition first(0, "");
  if (journal_) {
    while (journal_->group_open()) journal_->AbandonGroup();
    try {
      journal_->Checkpoint();
    } catch (const Condition& c) {
      first = c;  // the journal stays: the next open writes its groups again
      failed = true;
    }
  }
  for (auto& file : files_) {
    if (!file) continue;
    try {
      file->Close();
    } catch (const Condition& c) {
      // The earliest failure wins: if the checkpoint and then two files fail, the checkpoint's
      // Condition is thrown and the other two are dropped.
      if (!failed) first = c;
      failed = true;
    }
    file.reset();
  }
  if (failed) throw first;
}

void DataFiles::SyncAll() {
  if (journal_) {
    journal_->Checkpoint();
  } else {
    SyncFiles();
  }
}

void DataFiles::SyncQuietly() noexcept {
  try {
    SyncAll();
  } catch (const std::exception&) {
  }
}

void DataFiles::SyncFiles() {
  for (auto& file : files_) {
    if (file) file->Sync();
  }
}

void DataFiles::BeginGroup() {
  if (journal_) journal_->BeginGroup();
}

void DataFiles::CommitGroup() {
  if (journal_) journal_->CommitGroup();
}

void DataFiles::AbandonGroup() noexcept {
  if (journal_) journal_->AbandonGroup();
}

bool DataFiles::is_open(DataFile file) const { return files_[static_cast<int>(file)] != nullptr; }

RecordFile& DataFiles::Get(DataFile file) {
  auto& slot = files_[static_cast<int>(file)];
  if (!slot) throw Condition(kBadFileName, std::string("file not open: ") + EntryOf(file).name);
  return *slot;
}

IdentifierIndex& DataFiles::index() {
  if (!index_) {
    index_ = std::make_unique<IdentifierIndex>(index_file());
  } else if (index_stale_) {
    index_->Reload();
  }
  // Cleared only after the build or reload succeeded, so one that throws leaves the flag set for
  // the next call.
  index_stale_ = false;
  return *index_;
}

}  // namespace zol
