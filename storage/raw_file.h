// An open file, byte by byte: what a FileSystem (storage/file_system.h)
// opens, and what a record file works on.
#ifndef ZOL_STORAGE_RAW_FILE_H_
#define ZOL_STORAGE_RAW_FILE_H_

#include <cstdint>
#include <string>

namespace zol {

// Every method throws a Condition with the data-file code of its failure.
class RawFile {
 public:
  virtual ~RawFile() = default;
  // Reads up to `length` bytes at `offset`; fewer at the end of the file.
  virtual std::string ReadAt(uint64_t offset, size_t length) = 0;
  // Writes all of `bytes` at `offset`, straight to the operating system.
  virtual void WriteAt(uint64_t offset, const std::string& bytes) = 0;
  virtual uint64_t Size() = 0;
  virtual void Truncate(uint64_t size) = 0;
  virtual void Sync() = 0;
  // The apply lock (storage/apply_lock.h) around one group of writes put on
  // the file; nothing for a file that no reader can see.
  virtual void LockForApply() {}
  virtual void UnlockAfterApply() noexcept {}
};

}  // namespace zol

#endif  // ZOL_STORAGE_RAW_FILE_H_
