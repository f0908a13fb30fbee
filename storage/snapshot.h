// One consistent state of a data folder's files, read while an operator may
// be working on the drive: never a group of writes half applied, never a
// record torn. For the programs that only read (the export, the web view):
// they take no operator's lock, write nothing and create nothing.
#ifndef ZOL_STORAGE_SNAPSHOT_H_
#define ZOL_STORAGE_SNAPSHOT_H_

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

#include "storage/file_system.h"

namespace zol {

// The one image of a data folder's files, for every program that only
// reads them (the export, the web view, the import's plan, the check).
struct Snapshot {
  // The bytes of each data file present, by its name (PM$PARTS.DAT, ...),
  // with every complete group of a waiting journal applied, as the next
  // open of the drive would apply it. The journal itself is not among them.
  std::map<std::string, std::string> files;
  // The waiting journal: whether there was one, and how many complete
  // groups of it are written over `files`.
  bool journal_present = false;
  size_t journal_groups = 0;

  // A file's bytes, nullptr when the folder has no such file.
  const std::string* Find(const std::string& name) const;
  // A file's bytes, none when the folder has no such file.
  const std::string& bytes(const std::string& name) const;
  bool exists(const std::string& name) const { return Find(name) != nullptr; }
  // Record n (from 1) of a data file, a torn last one padded with zero
  // bytes; the number of records, a torn last one counted.
  std::string Record(const std::string& name, long n) const;
  long RecordCount(const std::string& name) const;
};

// The image of files held in memory by name (a back-up set, a copy), a
// journal among them (PM$REDO.DAT) written over the others and left out.
Snapshot SnapshotOfFiles(std::map<std::string, std::string> files);

// Copies the folder's data files under the apply lock (storage/apply_lock.h),
// on the disk (PosixFileSystem).
// Returns false with *why (one line for the operator) when the folder cannot
// be read, a data file is a symlink or no regular file, or no consistent
// state could be had within `timeout`.
bool TakeSnapshot(const std::string& folder, Snapshot* out, std::string* why,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5));
// The same on any file system (the one in memory in tests); a platform
// failure while copying is a false with its reason too.
bool TakeSnapshot(FileSystem& fs, const std::string& folder, Snapshot* out, std::string* why,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace zol

#endif  // ZOL_STORAGE_SNAPSHOT_H_
