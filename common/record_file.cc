#include "common/record_file.h"

#include "common/condition.h"

namespace zol {

RecordFile::RecordFile(std::unique_ptr<RawFile> file, size_t record_length)
    : file_(std::move(file)), record_length_(record_length) {}

RecordFile::~RecordFile() {
  // Destruction during unwinding must not throw; an explicit Close syncs.
  file_.reset();
}

RawFile& RecordFile::file() {
  if (!file_) throw Condition(kBadFileName, "file not open");
  return *file_;
}

bool RecordFile::Read(long n, std::string* bytes) {
  if (n < 1) throw Condition(kBadRecordNumber, "bad record number");
  uint64_t offset = static_cast<uint64_t>(n - 1) * record_length_;
  if (offset >= file().Size()) return false;
  *bytes = file().ReadAt(offset, record_length_);
  bytes->resize(record_length_, '\0');
  return true;
}

void RecordFile::Write(long n, const std::string& bytes) {
  if (n < 1) throw Condition(kBadRecordNumber, "bad record number");
  std::string record = bytes.substr(0, record_length_);
  record.resize(record_length_, '\0');
  file().WriteAt(static_cast<uint64_t>(n - 1) * record_length_, record);
  dirty_ = true;
}

std::string RecordFile::ReadAll() { return file().ReadAt(0, static_cast<size_t>(file().Size())); }

uint64_t RecordFile::LengthBytes() { return file().Size(); }

long RecordFile::RecordCount() {
  uint64_t size = file().Size();
  return static_cast<long>((size + record_length_ - 1) / record_length_);
}

void RecordFile::Clear() {
  file().Truncate(0);
  dirty_ = true;
}

void RecordFile::Sync() {
  if (file_ && dirty_) {
    file_->Sync();
    dirty_ = false;
  }
}

void RecordFile::Close() {
  // The file is closed even when its last sync fails, so that a trap that
  // closes every file again does not meet the same failure twice.
  std::unique_ptr<RawFile> file = std::move(file_);
  if (file && dirty_) {
    dirty_ = false;
    file->Sync();
  }
}

}  // namespace zol
