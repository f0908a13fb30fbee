#include "storage/record_file.h"

#include "base/condition.h"
#include "storage/journal.h"

namespace zol {
namespace {

// A write straight to the file, outside any group, under the apply lock,
// so that a reader never copies a record half written.
class ApplyLockHeld {
 public:
  explicit ApplyLockHeld(JournaledFile& file) : file_(file) { file_.LockForApply(); }
  ~ApplyLockHeld() { file_.UnlockAfterApply(); }
  ApplyLockHeld(const ApplyLockHeld&) = delete;
  ApplyLockHeld& operator=(const ApplyLockHeld&) = delete;

 private:
  JournaledFile& file_;
};

}  // namespace

RecordFile::RecordFile(std::unique_ptr<RawFile> file, size_t record_length)
    : file_(std::move(file)), record_length_(record_length) {}

RecordFile::~RecordFile() {
  // Destruction during unwinding must not throw; an explicit Close syncs.
  if (journal_) journal_->Forget(*this);
  file_.reset();
}

void RecordFile::JoinJournal(Journal* journal, const std::string& name) {
  journal_ = journal;
  name_ = name;
}

RawFile& RecordFile::file() {
  if (!file_) throw Condition(kBadFileName, "file not open");
  return *file_;
}

std::string RecordFile::Fit(const std::string& bytes) const {
  if (bytes.size() == record_length_) return bytes;
  std::string record = bytes.substr(0, record_length_);
  record.resize(record_length_, '\0');
  return record;
}

bool RecordFile::Read(long n, std::string* bytes) {
  if (n < 1) throw Condition(kBadRecordNumber, "bad record number");
  uint64_t offset = static_cast<uint64_t>(n - 1) * record_length_;
  if (!journal_ || !journal_->group_open()) return ReadFromFile(n, offset, bytes);
  if (offset >= LengthBytes()) return false;
  if (journal_) {
    switch (journal_->Lookup(*this, n, bytes)) {
      case Journal::Held::kRecord:
        return true;
      case Journal::Held::kCleared:
        bytes->assign(record_length_, '\0');
        return true;
      case Journal::Held::kNo:
        break;
    }
  }
  // Beneath the group: past the end of the file (a record the group
  // skipped over) reads as zero bytes, from memory as from the file.
  *bytes = ReadOnFile(offset, record_length_);
  bytes->resize(record_length_, '\0');
  return true;
}

// Straight from the file: a read at or past its end gives no bytes, the
// end-of-file condition, so the file's length is never asked for. A walk
// through the file (record n right after record n - 1) is served from a
// window of the records ahead, read at once; any other read asks the file
// for its one record. Every write to the file closes the window.
bool RecordFile::ReadFromFile(long n, uint64_t offset, std::string* bytes) {
  if (in_memory_) {
    if (offset >= memory_.size()) return false;
    bytes->assign(memory_, static_cast<size_t>(offset), record_length_);
    bytes->resize(record_length_, '\0');
    return true;
  }
  bool walking = n == last_read_ + 1;
  last_read_ = n;
  if (walking && offset >= window_offset_ &&
      offset + record_length_ <= window_offset_ + window_.size()) {
    bytes->assign(window_, static_cast<size_t>(offset - window_offset_), record_length_);
    return true;
  }
  if (walking) {
    size_t records = kWindowBytes / record_length_ > 1 ? kWindowBytes / record_length_ : 1;
    window_ = file().ReadAt(offset, records * record_length_);
    window_offset_ = offset;
    *bytes = window_.substr(0, record_length_);
  } else {
    *bytes = file().ReadAt(offset, record_length_);
  }
  if (bytes->empty()) return false;
  bytes->resize(record_length_, '\0');
  return true;
}

void RecordFile::Write(long n, const std::string& bytes) { Write(n, Fit(bytes)); }

void RecordFile::Write(long n, std::string&& bytes) {
  if (n < 1) throw Condition(kBadRecordNumber, "bad record number");
  file();  // a closed file refuses a write, held or not
  std::string record = bytes.size() == record_length_ ? std::move(bytes) : Fit(bytes);
  if (journal_) {
    if (journal_->HoldWrite(*this, n, std::move(record))) return;
    journal_->BeforeDirectWrite();
  }
  ApplyLockHeld lock(*this);
  WriteRecordsOnFile(n, record);
}

void RecordFile::WriteRecordsOnFile(long first, const std::string& records) {
  CloseWindow();
  uint64_t offset = static_cast<uint64_t>(first - 1) * record_length_;
  uint64_t length = Size();
  dirty_ = true;
  try {
    file().WriteAt(offset, records);
  } catch (const Condition&) {
    // A full disk may take part of records that extend the file: the file
    // is cut back to its length, so that no torn record stays.
    if (offset + records.size() > length) {
      try {
        file().Truncate(length);
      } catch (const Condition&) {
      }
    }
    size_known_ = false;
    throw;
  }
  Wrote(offset, records);
}

uint64_t RecordFile::Size() {
  if (!size_known_) {
    size_ = file().Size();
    size_known_ = true;
  }
  return size_;
}

void RecordFile::Wrote(uint64_t offset, const std::string& bytes) {
  uint64_t end = offset + bytes.size();
  if (end > size_) size_ = end;
  if (!in_memory_) return;
  if (memory_.size() < end) memory_.resize(static_cast<size_t>(end), '\0');
  memory_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
}

void RecordFile::KeepInMemory() {
  if (in_memory_) return;
  memory_ = file().ReadAt(0, static_cast<size_t>(Size()));
  in_memory_ = true;
}

std::string RecordFile::ReadOnFile(uint64_t offset, size_t length) {
  if (in_memory_)
    return offset < memory_.size() ? memory_.substr(static_cast<size_t>(offset), length) : "";
  return file().ReadAt(offset, length);
}

void RecordFile::RestoreOnFile(uint64_t offset, const std::string& bytes, uint64_t length) {
  CloseWindow();
  size_known_ = false;  // asked again after the repair, whatever happens
  dirty_ = true;
  if (!bytes.empty()) file().WriteAt(offset, bytes);
  if (file().Size() > length) file().Truncate(length);
  if (in_memory_) {
    in_memory_ = false;
    KeepInMemory();
  }
}

std::string RecordFile::ReadAll() {
  std::string bytes = in_memory_ ? memory_ : file().ReadAt(0, static_cast<size_t>(Size()));
  if (journal_) journal_->OverlayAll(*this, &bytes);
  return bytes;
}

uint64_t RecordFile::LengthBytes() {
  uint64_t length = Size();
  return journal_ ? journal_->LengthAsHeld(*this, length) : length;
}

long RecordFile::RecordCount() {
  uint64_t size = LengthBytes();
  return static_cast<long>((size + record_length_ - 1) / record_length_);
}

void RecordFile::Clear() {
  file();
  if (journal_) {
    if (journal_->HoldClear(*this)) return;
    journal_->BeforeDirectWrite();
  }
  ApplyLockHeld lock(*this);
  ClearOnFile();
}

void RecordFile::ClearOnFile() {
  CloseWindow();
  size_known_ = false;
  dirty_ = true;
  file().Truncate(0);
  Resized(0);
  size_known_ = true;
  memory_.clear();
}

void RecordFile::CloseWindow() {
  window_.clear();
  last_read_ = 0;
}

void RecordFile::Sync() {
  if (file_ && dirty_) {
    file_->Sync();
    dirty_ = false;
  }
}

void RecordFile::Close() {
  CloseWindow();
  // The file is closed even when its last sync fails, so that a trap that
  // closes every file again does not meet the same failure twice.
  if (journal_) journal_->Forget(*this);
  std::unique_ptr<RawFile> file = std::move(file_);
  if (file && dirty_) {
    dirty_ = false;
    file->Sync();
  }
}

}  // namespace zol
