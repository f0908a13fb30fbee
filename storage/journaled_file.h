// What the journal asks of a file it holds writes for and puts committed
// groups on: the file's side beneath any open group. A RecordFile hands
// itself to its drive's journal as one of these (privately), so that
// nothing else can write past the groups.
#ifndef ZOL_STORAGE_JOURNALED_FILE_H_
#define ZOL_STORAGE_JOURNALED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace zol {

class JournaledFile {
 public:
  // The file's name on the drive, and its record length.
  virtual const std::string& name() const = 0;
  virtual size_t record_length() const = 0;

  // The file's length and bytes as they are on the file.
  virtual uint64_t LengthOnFile() = 0;
  virtual std::string ReadOnFile(uint64_t offset, size_t length) = 0;
  // Whole records from record `first` on, with one write; the emptying of
  // the file.
  virtual void WriteRecordsOnFile(long first, const std::string& records) = 0;
  virtual void ClearOnFile() = 0;
  // Puts back bytes a group replaced (bytes at `offset`, then the file cut
  // to `length`): how a group that could not be written whole is taken back.
  virtual void RestoreOnFile(uint64_t offset, const std::string& bytes, uint64_t length) = 0;
  // The apply lock around a group put on the file (storage/apply_lock.h).
  virtual void LockForApply() = 0;
  virtual void UnlockAfterApply() noexcept = 0;

 protected:
  virtual ~JournaledFile() = default;
};

}  // namespace zol

#endif  // ZOL_STORAGE_JOURNALED_FILE_H_
