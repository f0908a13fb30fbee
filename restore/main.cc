// zolrestore: puts a whole set of data files back into a data folder, after
// checking it, and keeps the files it replaces so that the restore can be
// undone.
//
//   zolrestore [--to DRIVE|FOLDER] [--force] DRIVE|FOLDER
//
// Exit status: 0 restored, 1 the set is refused (what is wrong with it is
// told), 2 it could not run (no such folder, a drive in use, a disk failure).
#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "plant/data_check.h"
#include "restore/restore.h"
#include "storage/drive_lock.h"
#include "storage/drives.h"
#include "storage/set_manifest.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolrestore",
    "DRIVE|FOLDER",
    "Restores a back-up of the PM system: the set of data files on a drive (A: the\n"
    "folder $ZOL_DRIVE_A, or ./A) or in a folder replaces the data files of drive C\n"
    "(or of the drive or folder given with --to). The set is checked first: each\n"
    "file against the set's MANIFEST.TXT (size and SHA-256), then every rule that\n"
    "zolcheck checks. The files replaced are kept, with their own manifest, in a new\n"
    "folder BEFORE-RESTORE/DATE-TIME of the data folder; restoring that set undoes\n"
    "the restore. A set the data folder already holds byte for byte changes nothing;\n"
    "a restore stopped after its commit is finished, and nothing more is done.",
    {{"to", 't', "DRIVE|FOLDER", "restore into this drive or folder (default: drive C)"},
     {"force", 0, "", "restore a set that has no manifest (made by hand), if the check passes"}},
    1,
    1,
    "Exit status: 0 restored, 1 the set is refused (each problem is told, nothing\n"
    "is changed), 2 it could not run (no such folder, a drive in use, a disk\n"
    "failure), 64 bad command line.\n"};

int CannotRun(const std::string& why) {
  std::fprintf(stderr, "zolrestore: %s\n", why.c_str());
  return kCannotRun;
}

// How the operator names the target in the command that undoes it.
std::string UndoOption(const std::string& target_argument) {
  if (target_argument == "C" || target_argument == "c" || target_argument == "C:" ||
      target_argument == "c:") {
    return "";
  }
  return " --to " + target_argument;
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  RestoreJob job;
  std::string why;
  std::string target_argument = line.Value("to", "C");
  if (!FolderToCheck(line.operands()[0], &job.source, &why)) return CannotRun(why);
  if (!FolderToCheck(target_argument, &job.target, &why)) return CannotRun(why);
  if (SameFolder(job.source, job.target)) {
    return CannotRun(job.source + " is the data folder itself; name the set to restore");
  }
  DriveLock target_lock, source_lock;
  try {
    if (!target_lock.Acquire(job.target)) {
      return CannotRun("THE PM FILES IN " + job.target +
                       " ARE IN USE BY ANOTHER OPERATOR; RESTORE WHEN NO ONE WORKS ON THEM");
    }
    if (!source_lock.Acquire(job.source)) {
      return CannotRun("THE FILES IN " + job.source +
                       " ARE IN USE BY ANOTHER RUN OF THE SYSTEM; TRY AGAIN LATER");
    }
  } catch (const std::exception& e) {
    return CannotRun(e.what());
  }
  job.force = line.Has("force");
  job.date = ManifestDateNow();
  job.undo_option = UndoOption(target_argument);
  RestoreReport report;
  int status = RestoreSet(PosixFileSystem(), job, &report);
  for (const std::string& text : report.out) std::printf("%s\n", text.c_str());
  if (!report.error.empty()) CannotRun(report.error);
  return status;
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
