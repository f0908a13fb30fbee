// An open file, byte by byte: what a FileSystem (storage/file_system.h)
// opens, and what a record file works on.
#ifndef ZOL_STORAGE_RAW_FILE_H_
#define ZOL_STORAGE_RAW_FILE_H_

#include <cstdint>
#include <string>

namespace zol {

// What tells an open file, or the file a name leads to, from every other
// and from itself before a change: the same file on the same disk, of the
// same size, changed last at the same moment.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  int64_t status_changed_ns = 0;  // its name or rights changed too
  bool SameFile(const FileIdentity& other) const {
    return device == other.device && inode == other.inode;
  }
  bool Unchanged(const FileIdentity& other) const {
    return SameFile(other) && size == other.size && modified_ns == other.modified_ns;
  }
};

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
  // The reader's side of the apply lock, held until the file is closed:
  // true at once when no writer is applying a group, false when one is.
  virtual bool TryLockForReading() { return true; }
  // The file's identity now; a file no reader can see tells its size only.
  virtual FileIdentity Identity() {
    FileIdentity identity;
    identity.size = Size();
    return identity;
  }
};

}  // namespace zol

#endif  // ZOL_STORAGE_RAW_FILE_H_
