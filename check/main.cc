// zolcheck: checks the data files of the PM system in a folder and tells in
// plain words every rule they break. It changes nothing.
//
//   zolcheck C        the files of drive C ($ZOL_DRIVE_C, or the folder ./C)
//   zolcheck FOLDER   the files in FOLDER
//
// Exit status: 0 the data is consistent, 1 it is not, 2 it cannot be checked.
#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "plant/data_check.h"
#include "storage/backup_set.h"
#include "storage/drive_lock.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolcheck",
    "DRIVE|FOLDER",
    "Reads the data files of the PM system on a drive (C: $ZOL_DRIVE_C, or the\n"
    "folder ./C) or in a folder, changes nothing, and tells in plain words every\n"
    "rule they break. A waiting redo journal is taken as written. In a back-up\n"
    "folder each file is also checked against the set's MANIFEST.TXT.",
    {},
    1,
    1,
    "Exit status: 0 the data is consistent, 1 it is not, 2 it cannot be checked\n"
    "(no such folder, the drive in use), 64 bad command line.\n"};

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  std::string folder, reason;
  if (!FolderToCheck(line.operands()[0], &folder, &reason)) {
    std::fprintf(stderr, "zolcheck: %s\n", reason.c_str());
    return 2;
  }
  if (DriveInUse(folder)) {
    std::printf("THE PM FILES IN %s ARE IN USE; CHECK THEM WHEN NO ONE WORKS ON THEM\n",
                folder.c_str());
    return 2;
  }
  DataCheck check = CheckDataFolder(folder);
  try {
    CheckSetOf(PosixFileSystem(), folder, &check.notes, &check.problems);
  } catch (const std::exception& e) {
    check.problems.push_back(std::string("the set in the folder cannot be read: ") + e.what());
  }
  std::printf("CHECK OF THE PM FILES IN %s\n", folder.c_str());
  for (const std::string& note : check.notes) std::printf("NOTE: %s\n", note.c_str());
  for (const std::string& problem : check.problems) std::printf("PROBLEM: %s\n", problem.c_str());
  if (check.consistent()) {
    std::printf("NO PROBLEMS FOUND\n");
    return 0;
  }
  std::printf("%zu PROBLEM(S) FOUND\n", check.problems.size());
  return 1;
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
