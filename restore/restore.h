// The restore of a whole set of data files (a back-up on drive A or B, or
// the set a restore kept) into a data folder. It checks the set before it
// changes anything: each file against the set's manifest (size, SHA-256),
// then every rule that zolcheck checks, on the set itself. Then it replaces
// the data folder's files as one set (see storage/backup_set.h), keeping the
// files it replaces as a set of their own in a new folder of BEFORE-RESTORE
// (never over an earlier one), so that restoring that set undoes the
// restore. A set the data folder holds already, byte for byte, changes
// nothing; a restore a kill stopped after its commit is finished, and
// nothing more is done.
#ifndef ZOL_RESTORE_RESTORE_H_
#define ZOL_RESTORE_RESTORE_H_

#include <string>
#include <vector>

#include "storage/file_system.h"

namespace zol {

// Exit statuses of zolrestore.
inline constexpr int kRestored = 0;
inline constexpr int kSetRefused = 1;  // what is wrong with the set is told
inline constexpr int kCannotRun = 2;   // no such folder, drive in use, a disk failure

struct RestoreJob {
  std::string source;  // the folder of the set
  std::string target;  // the data folder
  // What the command that undoes it adds after the kept set's folder, as
  // the operator named the target: "" for drive C, " --to D" otherwise.
  std::string undo_option;
  bool force = false;  // a set without a manifest is taken (its files checked by the rules)
  std::string date;    // of the kept set's manifest
};

struct RestoreReport {
  std::vector<std::string> out;  // what was done, or what is wrong with the set
  std::string error;             // why it could not run
};

// The restore itself; the caller holds the locks of both folders.
int RestoreSet(FileSystem& fs, const RestoreJob& job, RestoreReport* report);

}  // namespace zol

#endif  // ZOL_RESTORE_RESTORE_H_
