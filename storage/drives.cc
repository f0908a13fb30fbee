/*
 * Resolves a drive letter to a folder, a path and finally an open record file. OpenOnDrive calls
 * PathOnDrive, which calls DriveFolder, so each open reads the environment and checks the folder
 * afresh. SameFolder stands apart: it asks the operating system directly, not through a
 * FileSystem.
 */
#include "storage/drives.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

#include "base/condition.h"
#include "storage/file_system.h"

namespace zol {

std::string DriveFolder(char drive_letter, FileSystem& fs) {
  unsigned char c = static_cast<unsigned char>(drive_letter);
  if (c > 127 || !std::isalpha(c)) throw Condition(kBadFileName, "bad drive letter");
  char letter = static_cast<char>(std::toupper(c));
  std::string variable = std::string("ZOL_DRIVE_") + letter;
  const char* configured = std::getenv(variable.c_str());
  // A variable set to empty text counts as unset: 'c' then gives the relative folder "C".
  std::string folder = configured && *configured ? configured : std::string(1, letter);
  PathKind kind = fs.TargetKindOf(folder);
  if (kind == PathKind::kFolder) return folder;
  if (letter == 'A' || letter == 'B' || letter == 'C') {
    // Something else by the folder's name makes the files' opening fail.
    if (kind == PathKind::kMissing) fs.MakeFolder(folder);
    return folder;
  }
  throw Condition(kDiskNotReady, "drive " + std::string(1, letter) + " not ready: " + folder);
}

std::string PathOnDrive(char drive_letter, const std::string& file_name, FileSystem& fs) {
  return DriveFolder(drive_letter, fs) + "/" + file_name;
}

std::unique_ptr<RecordFile> OpenOnDrive(char drive_letter, const std::string& file_name,
                                        size_t record_length, FileSystem& fs) {
  return std::make_unique<RecordFile>(fs.OpenFile(PathOnDrive(drive_letter, file_name, fs)),
                                      record_length);
}

// Device and inode together identify a folder however its path is spelled; a path that cannot be
// examined gives false.
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace zol
