// Drive letters name folders: drive L is $ZOL_DRIVE_L when set, otherwise
// the folder ./L of the working directory.
#ifndef ZOL_STORAGE_DRIVES_H_
#define ZOL_STORAGE_DRIVES_H_

#include <memory>
#include <string>

#include "storage/file_system.h"
#include "storage/record_file.h"

namespace zol {

// The folder of a drive letter (either case). A character that is not a
// letter is condition 64. The folders of A, B and C are created when
// missing; any other missing folder is condition 71 (disk not ready).
std::string DriveFolder(char drive_letter, FileSystem& fs = PosixFileSystem());

// Opens `file_name` on the drive, creating it empty when missing.
std::unique_ptr<RecordFile> OpenOnDrive(char drive_letter, const std::string& file_name,
                                        size_t record_length, FileSystem& fs = PosixFileSystem());

// The full path of a file on a drive (the drive folder must exist).
std::string PathOnDrive(char drive_letter, const std::string& file_name,
                        FileSystem& fs = PosixFileSystem());

// Whether two paths lead to the same folder (two drive letters of one
// folder, a link to it), so that a back-up or a restore never takes a
// data folder for its own other side.
bool SameFolder(const std::string& a, const std::string& b);

}  // namespace zol

#endif  // ZOL_STORAGE_DRIVES_H_
