#include "plant/data_check.h"

#include <cctype>
#include <cstdlib>

#include "base/condition.h"
#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "plant/data_rules.h"
#include "storage/journal_format.h"
#include "storage/journal_recovery.h"
#include "storage/snapshot.h"

namespace zol {
namespace {

// The folder's files as the system will read them: each file as it stands,
// with the complete groups of a waiting journal written over it. A file
// that cannot be read is told among the check's problems, and the others
// are still checked.
Snapshot ImageOfFolder(const std::string& folder, FileSystem& fs, DataCheck* check) {
  Snapshot image;
  for (const DataFileEntry& entry : kDataFiles) {
    std::string bytes;
    try {
      if (fs.ReadWhole(folder + "/" + entry.name, &bytes)) image.files[entry.name] = bytes;
    } catch (const Condition& unreadable) {
      check->problems.push_back(std::string(entry.name) + ": cannot be read (" + unreadable.what() +
                                ")");
    }
  }
  std::vector<JournalGroup> groups;
  try {
    groups = ReadJournal(folder, fs);
  } catch (const std::exception& e) {
    check->problems.push_back(std::string(kJournalFile) + ": cannot be read (" + e.what() + ")");
    return image;
  }
  image.journal_present = fs.KindOf(folder + "/" + kJournalFile) != PathKind::kMissing;
  image.journal_groups = groups.size();
  WriteGroupsOver(groups, &image.files);
  return image;
}

// Only the data files count: a set may hold others (its manifest).
Snapshot ImageOfFiles(const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> data;
  for (const auto& [name, bytes] : files) {
    if (FindDataFile(name) != nullptr || name == kJournalFile) data[name] = bytes;
  }
  return SnapshotOfFiles(std::move(data));
}

void NoteJournal(const Snapshot& image, DataCheck* check) {
  if (image.journal_groups == 0) {
    if (image.journal_present) {
      check->notes.push_back(std::string(kJournalFile) +
                             ": holds no complete group of writes; the next start removes it");
    }
    return;
  }
  check->notes.push_back(std::string(kJournalFile) + ": " + std::to_string(image.journal_groups) +
                         " group(s) of writes wait to be written at the next start; the files "
                         "are checked as they will then be");
}

}  // namespace

DataCheck CheckDataFolder(const std::string& folder, FileSystem& fs) {
  DataCheck check;
  Snapshot image = ImageOfFolder(folder, fs, &check);
  NoteJournal(image, &check);
  CheckDataRules(image, &check);
  // The back-up's log is no data file, but the back-up writes it and the
  // web view reads it: a link or a pipe by its name is as wrong.
  PathKind log = fs.KindOf(folder + "/BACKUP.LOG");
  if (log != PathKind::kMissing && log != PathKind::kFile) {
    check.problems.push_back("BACKUP.LOG: not a regular file, refused: " + folder +
                             "/BACKUP.LOG (remove it; the next back-up writes the log anew)");
  }
  if (fs.KindOf(folder + "/" + std::string(kHistoryFile) + ".tmp") != PathKind::kMissing) {
    check.notes.push_back(std::string(kHistoryFile) +
                          ".tmp: left by a history sort that was stopped; the system ignores it");
  }
  return check;
}

DataCheck CheckDataFiles(const std::map<std::string, std::string>& files) {
  DataCheck check;
  Snapshot image = ImageOfFiles(files);
  NoteJournal(image, &check);
  CheckDataRules(image, &check);
  return check;
}

std::string FileAsWritten(const std::string& folder, const std::string& file_name, FileSystem& fs) {
  DataCheck ignored;
  return ImageOfFolder(folder, fs, &ignored).bytes(file_name);
}

bool FolderToCheck(const std::string& argument, std::string* folder, std::string* reason) {
  std::string letter_part = argument;
  if (letter_part.size() == 2 && letter_part[1] == ':') letter_part.pop_back();
  if (letter_part.size() == 1 && std::isalpha(static_cast<unsigned char>(letter_part[0]))) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter_part[0])));
    const char* configured = std::getenv((std::string("ZOL_DRIVE_") + letter).c_str());
    *folder = configured && *configured ? configured : std::string(1, letter);
  } else {
    *folder = argument;
  }
  if (PosixFileSystem().TargetKindOf(*folder) == PathKind::kFolder) return true;
  *reason = "there is no folder " + *folder;
  return false;
}

}  // namespace zol
