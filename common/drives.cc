/*
 * Turns a drive letter into a folder on the host and opens record files inside it. Each open
 * passes through PathOnDrive to DriveFolder, so the folder is looked up again every time and may
 * be created, or a Condition thrown, on the way.
 */
#include "common/drives.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "common/condition.h"

namespace zol {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DriveFolder(char drive_letter) {
  unsigned char c = static_cast<unsigned char>(drive_letter);
  // The range test keeps isalpha, whose answer above 127 depends on the locale, to ASCII letters.
  if (c > 127 || !std::isalpha(c)) throw Condition(kBadFileName, "bad drive letter");
  char letter = static_cast<char>(std::toupper(c));
  std::string variable = std::string("ZOL_DRIVE_") + letter;
  const char* configured = std::getenv(variable.c_str());
  // An unset or empty variable falls back to a relative folder: 'c' reads ZOL_DRIVE_C, else uses
  // "C".
  std::string folder = configured && *configured ? configured : std::string(1, letter);
  if (IsFolder(folder)) return folder;
  if (letter == 'A' || letter == 'B' || letter == 'C') {
    // mkdir makes one level only, so a missing parent folder ends in the throw below.
    if (::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST) return folder;
    throw Condition(DataFileCondition(errno), "cannot create drive folder " + folder);
  }
  throw Condition(kDiskNotReady, "drive " + std::string(1, letter) + " not ready: " + folder);
}

std::string PathOnDrive(char drive_letter, const std::string& file_name) {
  return DriveFolder(drive_letter) + "/" + file_name;
}

std::unique_ptr<RecordFile> OpenOnDrive(char drive_letter, const std::string& file_name,
                                        size_t record_length) {
  return std::make_unique<RecordFile>(OpenPosixFile(PathOnDrive(drive_letter, file_name)),
                                      record_length);
}

}  // namespace zol
