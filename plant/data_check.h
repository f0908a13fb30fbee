// The check of a data folder: reads the files of the PM system (never
// writes them) and tells in plain words every rule of the stored data that
// they break. Operators run it on old files before trusting them; the kill
// and fault tests use it as their oracle.
#ifndef ZOL_PLANT_DATA_CHECK_H_
#define ZOL_PLANT_DATA_CHECK_H_

#include <map>
#include <string>
#include <vector>

#include "storage/file_system.h"

namespace zol {

struct DataCheck {
  std::vector<std::string> problems;  // broken rules: the data is not consistent
  std::vector<std::string> notes;     // worth knowing, not wrong
  bool consistent() const { return problems.empty(); }
};

// Checks the files of `folder`. A journal of groups of writes still waiting
// there is taken as written, as the next start of the system will write it.
DataCheck CheckDataFolder(const std::string& folder, FileSystem& fs = PosixFileSystem());
// The same rules on files held in memory (a set about to be restored), by
// name; a journal among them is taken as written.
DataCheck CheckDataFiles(const std::map<std::string, std::string>& files);

// The bytes of one data file of the folder as the system will read them:
// with the groups of a waiting journal written.
std::string FileAsWritten(const std::string& folder, const std::string& file_name,
                          FileSystem& fs = PosixFileSystem());

// The folder a command-line argument names: a drive letter ("C" or "C:",
// the folder $ZOL_DRIVE_C or ./C) or a folder. False, with the reason, when
// there is no such folder.
bool FolderToCheck(const std::string& argument, std::string* folder, std::string* reason);

}  // namespace zol

#endif  // ZOL_PLANT_DATA_CHECK_H_
