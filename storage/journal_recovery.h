// The journal a run left in a data folder, read and written to its files
// at the next open (see storage/journal.h).
#ifndef ZOL_STORAGE_JOURNAL_RECOVERY_H_
#define ZOL_STORAGE_JOURNAL_RECOVERY_H_

#include <map>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "storage/journal_format.h"

namespace zol {

// The complete groups of the folder's journal, none when there is no journal.
std::vector<JournalGroup> ReadJournal(const std::string& folder,
                                      FileSystem& fs = PosixFileSystem());

// Writes the complete groups of a journal left in the folder to their
// files, syncs them and removes the journal; an unusable journal is just
// removed. Returns the number of groups written. Runs at the first open of
// a drive's files, under the drive's lock.
int RecoverJournal(const std::string& folder, FileSystem& fs = PosixFileSystem());

// The same on files held in memory (a reader's copy, the check's image of
// a folder), by name: each group written over them in order, a file
// missing from them taken as empty.
void WriteGroupsOver(const std::vector<JournalGroup>& groups,
                     std::map<std::string, std::string>* files);

}  // namespace zol

#endif  // ZOL_STORAGE_JOURNAL_RECOVERY_H_
