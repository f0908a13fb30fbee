// A random-access file of fixed-length records, numbered from 1.
#ifndef ZOL_STORAGE_RECORD_FILE_H_
#define ZOL_STORAGE_RECORD_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "storage/journaled_file.h"
#include "storage/raw_file.h"

namespace zol {

class Journal;

// Its side beneath the groups of writes (JournaledFile) is for its drive's
// journal only, which it hands itself to.
class RecordFile : private JournaledFile {
 public:
  RecordFile(std::unique_ptr<RawFile> file, size_t record_length);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Joins the drive's journal: from now on the writes of an open group of
  // writes are held there (and read back from there) until the group
  // commits. `name` is the file's name on the drive.
  void JoinJournal(Journal* journal, const std::string& name);
  const std::string& name() const override { return name_; }

  // Reads record n into *bytes. Returns false (the end-of-file condition)
  // when n lies past the last record; a last record cut short reads as if
  // padded with zero bytes. Record number 0 or below is condition 63.
  bool Read(long n, std::string* bytes);
  // Writes record n (n = last + 1 extends the file); `bytes` is cut or
  // padded with zero bytes to the record length.
  void Write(long n, const std::string& bytes);
  void Write(long n, std::string&& bytes);  // takes the bytes over
  // Keeps a copy of the whole file in memory from now on, so that reads in
  // any order cost no system call (the equipment records the reports look
  // up for every line). Writes still go to the file at once.
  void KeepInMemory();

  // Every byte of the file, for loading a whole index or history at once.
  std::string ReadAll();
  uint64_t LengthBytes();
  // Whole records, the last one counted even when cut short.
  long RecordCount();
  size_t record_length() const override { return record_length_; }
  // Drops every record (a fresh run of the work orders).
  void Clear();
  void Sync();
  // Syncs and closes; later calls do nothing. A closed file refuses access.
  void Close();
  bool is_open() const { return file_ != nullptr; }

 private:
  // The journal's side: the file beneath any open group.
  uint64_t LengthOnFile() override { return Size(); }
  std::string ReadOnFile(uint64_t offset, size_t length) override;
  void WriteRecordsOnFile(long first, const std::string& records) override;
  void ClearOnFile() override;
  void RestoreOnFile(uint64_t offset, const std::string& bytes, uint64_t length) override;
  void LockForApply() override { file().LockForApply(); }
  void UnlockAfterApply() noexcept override {
    if (file_) file_->UnlockAfterApply();
  }

  static constexpr size_t kWindowBytes = 64 * 1024;
  RawFile& file();
  std::string Fit(const std::string& bytes) const;
  bool ReadFromFile(long n, uint64_t offset, std::string* bytes);
  void CloseWindow();
  // The file's length, asked of the file once: only this program writes it
  // (one operator per drive), so every change of length passes here.
  uint64_t Size();
  void Resized(uint64_t length) { size_ = length; }
  void Wrote(uint64_t offset, const std::string& bytes);
  std::unique_ptr<RawFile> file_;
  bool size_known_ = false;
  uint64_t size_ = 0;
  bool in_memory_ = false;
  std::string memory_;  // the whole file while in_memory_
  size_t record_length_;
  bool dirty_ = false;
  Journal* journal_ = nullptr;
  std::string name_;
  // The records ahead of a walk through the file, as the file held them.
  std::string window_;
  uint64_t window_offset_ = 0;
  long last_read_ = 0;  // the record read last, 0 after any write
};

}  // namespace zol

#endif  // ZOL_STORAGE_RECORD_FILE_H_
