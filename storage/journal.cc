#include "storage/journal.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/condition.h"
#include "storage/journal_format.h"

namespace zol {
namespace {

// Past this size the files are synced and the journal starts afresh. A few
// batches of work orders go between two checkpoints: each checkpoint costs
// a sync of every file written and the removal of the journal, and a
// journal of this size is read back in a moment at the next open.
constexpr uint64_t kCheckpointSize = 4u << 20;

// The apply lock of every file a group writes, taken in the order of the
// files' names (every writer takes them in that order) and released at the
// end of the scope.
class ApplyLocks {
 public:
  explicit ApplyLocks(const std::vector<HeldWrite>& writes) {
    // A drive has a handful of files and a group thousands of writes: the
    // files are gathered first, then only they are put in order.
    for (const HeldWrite& write : writes) {
      if (std::find(files_.begin(), files_.end(), write.file) == files_.end()) {
        files_.push_back(write.file);
      }
    }
    std::sort(files_.begin(), files_.end(), [](const JournaledFile* a, const JournaledFile* b) {
      return a->name() != b->name() ? a->name() < b->name()
                                    : std::less<const JournaledFile*>()(a, b);
    });
    for (JournaledFile* file : files_) file->LockForApply();
  }
  ~ApplyLocks() {
    for (JournaledFile* file : files_) file->UnlockAfterApply();
  }
  ApplyLocks(const ApplyLocks&) = delete;
  ApplyLocks& operator=(const ApplyLocks&) = delete;

 private:
  std::vector<JournaledFile*> files_;
};

// What each step of a group replaces on its file, so that a group that
// cannot be written whole (a full disk) is taken back off the files.
struct Replaced {
  JournaledFile* file;
  uint64_t offset;
  std::string bytes;
  uint64_t length;
};

// Each file's length as the steps so far leave it, asked of the file once a
// group; a record beyond the end replaces nothing and needs no read.
class Lengths {
 public:
  uint64_t& of(JournaledFile& file) {
    auto known = lengths_.find(&file);
    if (known == lengths_.end()) known = lengths_.emplace(&file, file.LengthOnFile()).first;
    return known->second;
  }

 private:
  std::map<JournaledFile*, uint64_t> lengths_;
};

// Takes one step, noting first what it replaces.
void Take(const ApplyStep& step, Lengths& lengths, std::vector<Replaced>* replaced) {
  JournaledFile& file = *step.file;
  uint64_t& length = lengths.of(file);
  if (step.clear) {
    replaced->push_back({&file, 0, file.ReadOnFile(0, static_cast<size_t>(length)), length});
    file.ClearOnFile();
    length = 0;
    return;
  }
  uint64_t offset = static_cast<uint64_t>(step.first - 1) * file.record_length();
  std::string old_bytes;
  if (offset < length) {
    old_bytes = file.ReadOnFile(
        offset, static_cast<size_t>(std::min<uint64_t>(step.records.size(), length - offset)));
  }
  replaced->push_back({&file, offset, std::move(old_bytes), length});
  file.WriteRecordsOnFile(step.first, step.records);
  length = std::max<uint64_t>(length, offset + step.records.size());
}

}  // namespace

Journal::Journal(std::string folder, FileSystem& fs)
    : folder_(std::move(folder)), path_(folder_ + "/" + kJournalFile), fs_(fs) {}

Journal::~Journal() = default;

void Journal::BeginGroup() { ++depth_; }

void Journal::CommitGroup() {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  if (given_up_) {
    given_up_ = false;
    DropHeld();
    return;
  }
  if (held_.empty()) return;
  KeepLastWriteOfEachRecord(&held_);
  // From the journal's write to the last file written, or to the group
  // taken back off the files, no reader copies the files.
  {
    ApplyLocks locks(held_);
    try {
      Append(held_);
    } catch (...) {
      DropHeld();  // nothing of the group reached a file
      throw;
    }
    std::vector<HeldWrite> writes = std::move(held_);
    held_.clear();
    index_.clear();
    ApplyWithUndo(PlanRuns(std::move(writes)));
  }
  if (journal_size_ > kCheckpointSize) Checkpoint();
}

void Journal::ApplyWithUndo(const std::vector<ApplyStep>& steps) {
  std::vector<Replaced> replaced;
  Lengths lengths;
  try {
    for (const ApplyStep& step : steps) Take(step, lengths, &replaced);
  } catch (...) {
    try {
      for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        it->file->RestoreOnFile(it->offset, it->bytes, it->length);
      }
      if (sync_files_) sync_files_();
      CutLastGroup();
    } catch (...) {
      // The group stays on the journal whole: the next open writes it again.
      replay_needed_ = true;
    }
    if (on_dropped_) on_dropped_();
    throw;
  }
}

void Journal::CutLastGroup() {
  if (group_start_ == 0) {
    RemoveJournalFile();
    return;
  }
  journal_file_->Truncate(group_start_);
  journal_file_->Sync();
  journal_size_ = group_start_;
}

void Journal::AbandonGroup() noexcept {
  if (depth_ == 0) return;
  given_up_ = true;
  if (--depth_ > 0) return;
  given_up_ = false;
  DropHeld();
}

void Journal::DropHeld() noexcept {
  bool dropped = !held_.empty();
  held_.clear();
  index_.clear();
  if (dropped && on_dropped_) on_dropped_();
}

void Journal::Append(const std::vector<HeldWrite>& writes) {
  size_t payload = 0;
  for (const HeldWrite& write : writes) payload += write.file->name().size() + write.bytes.size();
  JournalGroupWriter group(writes.size(), payload);
  for (const HeldWrite& write : writes) {
    group.Add(write.file->name(), write.clear, write.clear ? 0 : write.record, write.bytes);
  }
  std::string bytes = std::move(group).Finish();
  bool created = false;
  if (!journal_file_) {
    std::unique_ptr<RawFile> file = fs_.OpenFile(path_);
    if (file->Size() != 0) file->Truncate(0);  // left by a run that could not remove it
    journal_file_ = std::move(file);
    journal_size_ = 0;
    created = true;
  }
  try {
    journal_file_->WriteAt(journal_size_, bytes);
    journal_file_->Sync();
    // A new journal's name must be on the disk before any file changes.
    if (created) fs_.SyncFolder(folder_);
  } catch (const Condition&) {
    // The group is cut off again: it is not to be written at the next open
    // (the commit fails), and groups appended later must not hide behind a
    // torn one. A journal that cannot be cut holds a torn tail; the next
    // open stops reading there, which is all a torn tail may cause.
    try {
      journal_file_->Truncate(journal_size_);
    } catch (const Condition&) {
    }
    if (created) {
      journal_file_.reset();
      try {
        fs_.Remove(path_);
      } catch (const Condition&) {
      }
    }
    throw;
  }
  group_start_ = journal_size_;
  journal_size_ += bytes.size();
}

void Journal::Checkpoint() {
  if (sync_files_) sync_files_();
  if (!journal_file_ || replay_needed_) return;
  RemoveJournalFile();
}

// The journal counts as pending until its file is gone: a removal that
// fails leaves it pending, so that nothing replaces a file beneath a group
// the next open would write again.
void Journal::RemoveJournalFile() {
  fs_.Remove(path_);
  journal_file_.reset();
  journal_size_ = 0;
  fs_.SyncFolder(folder_);
}

bool Journal::HoldWrite(JournaledFile& file, long n, std::string&& record) {
  if (depth_ == 0) return false;
  held_.push_back({&file, n, std::move(record), false});
  Index(held_.size() - 1);
  return true;
}

bool Journal::HoldClear(JournaledFile& file) {
  if (depth_ == 0) return false;
  held_.push_back({&file, 0, std::string(), true});
  Index(held_.size() - 1);
  return true;
}

void Journal::Index(size_t position) {
  const HeldWrite& write = held_[position];
  HeldOfFile& of_file = index_[write.file];
  if (write.clear) {
    of_file.cleared = true;
    of_file.last_record = 0;
    of_file.last_write.clear();
    return;
  }
  of_file.last_record = std::max(of_file.last_record, write.record);
  of_file.last_write[write.record] = position;
}

// After writes of one file were taken out of held_, the others' places move
// up. Walking the writes in order and updating only the records the index
// holds ends at each one's last write since its file's last clear, and
// allocates nothing.
void Journal::RenumberIndex() noexcept {
  for (size_t position = 0; position < held_.size(); ++position) {
    const HeldWrite& write = held_[position];
    if (write.clear) continue;
    auto of_file = index_.find(write.file);
    if (of_file == index_.end()) continue;
    auto written = of_file->second.last_write.find(write.record);
    if (written != of_file->second.last_write.end()) written->second = position;
  }
}

Journal::Held Journal::Lookup(const JournaledFile& file, long n, std::string* bytes) const {
  auto of_file = index_.find(&file);
  if (of_file == index_.end()) return Held::kNo;
  auto written = of_file->second.last_write.find(n);
  if (written != of_file->second.last_write.end()) {
    *bytes = held_[written->second].bytes;
    return Held::kRecord;
  }
  return of_file->second.cleared ? Held::kCleared : Held::kNo;
}

uint64_t Journal::LengthAsHeld(const JournaledFile& file, uint64_t length) const {
  auto of_file = index_.find(&file);
  if (of_file == index_.end()) return length;
  uint64_t written = static_cast<uint64_t>(of_file->second.last_record) * file.record_length();
  return of_file->second.cleared ? written : std::max(length, written);
}

// Reads the whole file once: a walk of the group's writes costs no more.
void Journal::OverlayAll(const JournaledFile& file, std::string* bytes) const {
  if (index_.find(&file) == index_.end()) return;
  for (const HeldWrite& write : held_) {
    if (write.file != &file) continue;
    if (write.clear) {
      bytes->clear();
      continue;
    }
    size_t offset = static_cast<size_t>(write.record - 1) * file.record_length();
    if (bytes->size() < offset + write.bytes.size())
      bytes->resize(offset + write.bytes.size(), '\0');
    bytes->replace(offset, write.bytes.size(), write.bytes);
  }
}

void Journal::BeforeDirectWrite() {
  if (journal_file_ && !replay_needed_) Checkpoint();
}

void Journal::Forget(const JournaledFile& file) noexcept {
  held_.erase(std::remove_if(held_.begin(), held_.end(),
                             [&file](const HeldWrite& write) { return write.file == &file; }),
              held_.end());
  index_.erase(&file);
  RenumberIndex();
}

}  // namespace zol
