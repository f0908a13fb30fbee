// A folder that holds one whole set of data files (all its *.DAT), replaced
// by another whole set so that a failure or a kill anywhere leaves the old
// set or the new one, never a mix once the next run has tidied the folder.
//
// The way there uses nothing but new files and renames inside the folder
// (it may be a mount point, or a FAT stick without links or permissions):
//
//   1. staged:    each file of the new set is written as X.NEW (created
//                 exclusively, so no link planted there is followed), then
//                 the new set's manifest under the place's staged name;
//   2. committed: the staged manifest is renamed to the committed name; from
//                 here on the new set is the one, and whoever finds the
//                 committed manifest finishes the replacement;
//   3. finished:  each X.NEW is renamed over X; the old files the new set
//                 does not hold are removed (or parked in the kept folder);
//                 the committed manifest takes its lasting name.
//
// Before step 2 the old set is untouched: tidying removes the X.NEW files.
// After it, tidying does the renames still to do (each is done once: a file
// moved is no longer at its .NEW name).
#ifndef ZOL_STORAGE_BACKUP_SET_H_
#define ZOL_STORAGE_BACKUP_SET_H_

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/condition.h"
#include "storage/file_system.h"
#include "storage/set_manifest.h"

namespace zol {

struct SetPlace {
  std::string folder;
  std::string staged;     // the new set's manifest while its files are written
  std::string committed;  // the same once every file is written
  std::string lasting;    // where the manifest stays afterwards; "" : it goes
  std::string kept;       // the folder of the kept place; "" : replaced files go
};

// A back-up folder (drive A or B): the set's files under their own names
// and MANIFEST.TXT.
SetPlace BackUpPlace(const std::string& folder);
// A data folder: no manifest stays, since the programs change the files.
SetPlace DataPlace(const std::string& folder);
// Where a restore keeps the files it replaced in a data folder: each time
// a back-up folder of its own in BEFORE-RESTORE, named by the date and time
// of the restore (BEFORE-RESTORE/2026-12-24-101503), never one that is
// there already.
inline constexpr const char* kKeptFolder = "BEFORE-RESTORE";

// The name a file of a new set is written under until it is put in place.
std::string StagedName(const std::string& name);

// The set files (*.DAT) directly in a folder, in name order; links and
// anything else under such a name included, so that none is left behind.
std::vector<std::string> SetFileNamesIn(FileSystem& fs, const std::string& folder);
// The bytes of every *.DAT in a folder. A link or anything but a regular
// file under such a name is condition 70, naming it.
SetFiles ReadSetFiles(FileSystem& fs, const std::string& folder);

// Finishes a committed replacement, or removes what one that stopped
// before its commit left. For a data place, the kept place is tidied along.
void TidySetPlace(FileSystem& fs, const SetPlace& place);
// What a finished replacement had been: when it was made and, in a data
// folder, the folder of the set it kept.
struct CommittedSet {
  std::string date;
  std::string kept_folder;
};

// Only the first half: what every start of a program on a data folder does
// before it opens a file. True when there was a replacement to finish
// (told in `finished` when given).
bool FinishCommittedSet(FileSystem& fs, const SetPlace& place, CommittedSet* finished = nullptr);

// The replacement of a back-up folder's set by `files`, made at `date`;
// `on_staged` is told each file once it is written. `stop_point`, when
// given, is asked before every few megabytes written until the commit and
// may throw Interrupted. A Condition or Interrupted before the commit
// leaves the old set (the new files are removed as far as possible); a
// Condition after it throws SetNotInPlace.
void ReplaceBackUpSet(FileSystem& fs, const std::string& folder, const SetFiles& files,
                      const std::string& date,
                      const std::function<void(const std::string&)>& on_staged,
                      const std::function<void()>& stop_point = nullptr);

// The replacement of a data folder's files by a set (with its manifest);
// the files it replaces become a kept set of their own in BEFORE-RESTORE,
// with their own manifest made at `date`. Returns that set's folder. The
// same failures as ReplaceBackUpSet.
std::string ReplaceDataSet(FileSystem& fs, const std::string& folder, const SetFiles& files,
                           const std::string& date);

// The new set is committed, but a rename putting it in place failed: the
// next tidying of the folder puts it in place.
class SetNotInPlace : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the check of a folder adds for a set: a replacement stopped after its
// commit (a problem: the files may be a mix until it is finished), where a
// manifest is every difference between it and the files (problems), and
// what set the manifest names (a note).
void CheckSetOf(FileSystem& fs, const std::string& folder, std::vector<std::string>* notes,
                std::vector<std::string>* problems);

// A failure of the disk in the operator's words, with the file it met:
// "THE DISK IS FULL (cannot write A/PM$PARTS.DAT.NEW)".
std::string WhyItFailed(const Condition& condition);

}  // namespace zol

#endif  // ZOL_STORAGE_BACKUP_SET_H_
