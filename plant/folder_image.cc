/*
 * Builds the bytes in memory, from a folder or from a given map, and then lays the journal's
 * groups over them. The journal must come last, because its groups overwrite what was loaded. A
 * catalogued file that is missing still gets an empty entry in bytes_; only present_ tells it from
 * an empty file.
 */
#include "plant/folder_image.h"

#include "base/condition.h"
#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "storage/journal_recovery.h"

namespace zol {
namespace {}  // namespace

FolderImage::FolderImage(const std::string& folder, FileSystem& fs, DataCheck* check)
    : folder_(folder), fs_(fs), check_(*check) {
  for (const DataFileEntry& entry : kDataFiles) Load(entry.name);
  ApplyJournal();
}

FolderImage::FolderImage(const std::map<std::string, std::string>& files, DataCheck* check)
    : fs_(PosixFileSystem()), check_(*check) {
  for (const DataFileEntry& entry : kDataFiles) {
    const std::string name = entry.name;
    auto it = files.find(name);
    bytes_[name] = it == files.end() ? std::string() : it->second;
    if (it != files.end()) present_.insert(name);
  }
  auto journal = files.find(kJournalFile);
  if (journal != files.end()) ApplyGroups(DecodeJournal(journal->second), true);
}

std::string FolderImage::Record(const std::string& name, long n) {
  size_t length = RecordLengthOf(name);
  // n must lie within 1 to RecordCount, as substr throws std::out_of_range for a start past the
  // end. With a length of 10 and 24 bytes, record 3 starts at 20 and gets 4 bytes and 6 zeros.
  std::string record = bytes(name).substr(static_cast<size_t>(n - 1) * length, length);
  record.resize(length, '\0');
  return record;
}

long FolderImage::RecordCount(const std::string& name) {
  size_t length = RecordLengthOf(name);
  // Rounds up so that a torn last record counts: 24 bytes at length 10 give 33 / 10 = 3.
  return static_cast<long>((bytes(name).size() + length - 1) / length);
}

void FolderImage::Load(const std::string& name) {
  try {
    if (fs_.ReadWhole(folder_ + "/" + name, &bytes_[name])) present_.insert(name);
  } catch (const Condition& unreadable) {
    check_.problems.push_back(name + ": cannot be read (" + unreadable.what() + ")");
  }
}

void FolderImage::ApplyJournal() {
  std::vector<JournalGroup> groups;
  try {
    groups = ReadJournal(folder_, fs_);
  } catch (const std::exception& e) {
    check_.problems.push_back(std::string(kJournalFile) + ": cannot be read (" + e.what() + ")");
    return;
  }
  // An empty list of groups does not tell a missing journal from an incomplete one, so the file
  // itself is looked up.
  ApplyGroups(groups, fs_.KindOf(folder_ + "/" + kJournalFile) != PathKind::kMissing);
}

void FolderImage::ApplyGroups(const std::vector<JournalGroup>& groups, bool journal_present) {
  if (groups.empty()) {
    if (journal_present) {
      check_.notes.push_back(std::string(kJournalFile) +
                             ": holds no complete group of writes; the next start removes it");
    }
    return;
  }
  check_.notes.push_back(std::string(kJournalFile) + ": " + std::to_string(groups.size()) +
                         " group(s) of writes wait to be written at the next start; the files "
                         "are checked as they will then be");
  WriteGroupsOver(groups, &bytes_);
  // A group may write to a file that was not there before; it then counts as present.
  for (const JournalGroup& group : groups) {
    for (const JournalEntry& entry : group) present_.insert(entry.file_name);
  }
}

}  // namespace zol
