// The one place where the system meets the file system: opening, reading,
// removing and renaming files, syncing and listing folders, the apply lock
// and the identity of a file. Everything that touches a data folder (the
// programs that write, and the consistent reader of those that only read)
// goes through a FileSystem, so that a test can put one in memory beneath
// it that fails, stops or loses power at a chosen change (see
// testing/memory_file_system.h). scripts/check-file-calls fails on a file
// call of the system anywhere else. PosixFileSystem() is the real one.
//
// Every method throws a Condition with the data-file code of its failure.
// No data file is ever opened through a symbolic link or when it is not a
// regular file (a folder, a device, a pipe under a data file's name): that
// is condition 70, naming the file, so that nobody can make the programs
// write where the name does not lead.
#ifndef ZOL_STORAGE_FILE_SYSTEM_H_
#define ZOL_STORAGE_FILE_SYSTEM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/condition.h"
#include "storage/raw_file.h"

namespace zol {

// What a path names, the last part of it not followed when it is a link.
enum class PathKind { kMissing, kFile, kFolder, kSymlink, kOther };

// A folder held open for its advisory lock (the drive lock of
// storage/drive_lock.h). The lock belongs to the open folder: it ends with
// it, however its holder ends.
class HeldFolder {
 public:
  virtual ~HeldFolder() = default;
  // Takes the lock for this holder alone, without waiting (at once when it
  // holds it already). False when another holds it; any other failure is a
  // Condition.
  virtual bool TryLock() = 0;
  // Takes the lock shared with other sharers, without waiting: false when
  // one holds it alone (or it cannot be had at all).
  virtual bool TryShare() = 0;
  // The number that names the open folder in a program started by an exec.
  virtual int number() const = 0;
  // Whether the folder stays open across an exec (it closes on one otherwise).
  virtual void KeepAcrossExec(bool keep) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens a file for reading and writing, creating it empty when missing.
  virtual std::unique_ptr<RawFile> OpenFile(const std::string& path) = 0;
  // Opens a file for reading only; nullptr when there is none.
  virtual std::unique_ptr<RawFile> OpenForReading(const std::string& path) = 0;
  // Creates a file that must not exist yet (nothing by its name, not even a
  // link), for writing into a folder that others may write to as well.
  virtual std::unique_ptr<RawFile> CreateNew(const std::string& path) = 0;
  // All the bytes of a file; false when there is none.
  virtual bool ReadWhole(const std::string& path, std::string* bytes) = 0;

  // Removes a file; false when there was none.
  virtual bool Remove(const std::string& path) = 0;
  // Puts `from` in the place of `to`, replacing it at once.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Gives the file at `to` the access rights of the one at `from`, when
  // both are there; nothing when they cannot be given.
  virtual void CopyPermissions(const std::string& from, const std::string& to) = 0;

  // Makes the folder's names (files created, renamed, removed) durable.
  virtual void SyncFolder(const std::string& folder) = 0;
  // The names in a folder (no "." or ".."), in byte order.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
  // Creates a folder; false when there is one by that name already.
  virtual bool MakeFolder(const std::string& path) = 0;
  // Removes a folder that holds nothing; false when it is not there or
  // still holds something.
  virtual bool RemoveEmptyFolder(const std::string& path) = 0;
  // The bytes the folder's file system still takes from this program;
  // nullopt when it cannot tell.
  virtual std::optional<uint64_t> FreeBytes(const std::string& folder) = 0;
  virtual PathKind KindOf(const std::string& path) = 0;
  // The same for what a link at the end of the path leads to (kMissing for
  // a link that leads nowhere): a drive folder may be reached by a link.
  virtual PathKind TargetKindOf(const std::string& path) = 0;
  // The identity of what the path names, a link at its end not followed;
  // false when nothing is there. A reader that opened a file by its name
  // finds here whether the name still leads to that file.
  virtual bool IdentityOf(const std::string& path, FileIdentity* identity);

  // Opens a folder to hold its lock; a Condition when it cannot be opened.
  virtual std::unique_ptr<HeldFolder> HoldFolder(const std::string& folder) = 0;
  // The folder a program handed over across its exec under `number`, when
  // that number names this very folder; nullptr (the number left alone: it
  // may be anybody's) when it does not.
  virtual std::unique_ptr<HeldFolder> AdoptFolder(int number, const std::string& folder) = 0;
};

// The operating system's file system. It holds no state of its own.
FileSystem& PosixFileSystem();

// PosixFileSystem().OpenFile(path): a data file of the operating system
// for reading and writing, created empty when missing.
std::unique_ptr<RawFile> OpenPosixFile(const std::string& path);

// The condition (70) of a data file's name that is a link or names no
// regular file; its note for the trap names the file.
Condition NotADataFile(const std::string& path);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Replaces the file at `path` by `bytes` so that an interruption at any
// moment leaves either the old file or the new one, whole: the bytes go to
// a temporary file in the same folder, which is synced and then renamed
// over the old one. A temporary file left by an earlier interruption is
// overwritten. A data file of an open drive is replaced through its
// DataFiles (DataFiles::ReplaceWhole), never by this alone: the drive's
// journal must be settled first.
void ReplaceFileWhole(FileSystem& fs, const std::string& path, const std::string& bytes);

}  // namespace zol

#endif  // ZOL_STORAGE_FILE_SYSTEM_H_
