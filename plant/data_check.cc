#include "plant/data_check.h"

#include <cctype>
#include <cstdlib>

#include "base/records.h"
#include "plant/data_rules.h"
#include "plant/folder_image.h"

namespace zol {

DataCheck CheckDataFolder(const std::string& folder, FileSystem& fs) {
  DataCheck check;
  FolderImage image(folder, fs, &check);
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
  FolderImage image(files, &check);
  CheckDataRules(image, &check);
  return check;
}

std::string FileAsWritten(const std::string& folder, const std::string& file_name, FileSystem& fs) {
  DataCheck ignored;
  FolderImage image(folder, fs, &ignored);
  return image.bytes(file_name);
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
