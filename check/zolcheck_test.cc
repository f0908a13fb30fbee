// zolcheck itself: its arguments, its lines and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/records.h"
#include "storage/backup_set.h"
#include "storage/file_system.h"
#include "tests/small_plant.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::Plant;
using testing::ReadFileBytes;
using testing::TempDir;

// zolcheck itself, run with its arguments; its output and error output
// together.
struct CheckRun {
  int status;
  std::string out;
};

// The arguments follow the program's path, and workdir settles which folder ./C means for a drive
// letter. Error output is appended after standard output, so a message on either one shows up in
// an exact comparison of out.
CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workdir) {
  testing::Command check({testing::ProgramPath("zolcheck")});
  check.argv.insert(check.argv.end(), args.begin(), args.end());
  check.workdir = workdir;
  testing::RunResult run = testing::RunCommand(check);
  return {run.status, run.out + run.err};
}

// One equipment record is enough to turn a consistent folder into one with a problem. The folder
// is named by its path, then through $ZOL_DRIVE_C, then by a letter that falls back to a folder
// below workdir.
TEST(ZolCheck, ExitsZeroOnlyOnConsistentDataAndChangesNothing) {
  TempDir work;
  // Stays empty until the last run below, where drive C falls back to ./C.
  ASSERT_EQ(::mkdir((work / "C").c_str(), 0755), 0);
  TempDir c_dir;
  Plant plant;
  plant.WriteTo(c_dir);
  std::string parts_before = ReadFileBytes(c_dir / kPartsFile);

  CheckRun good = RunCheck({c_dir.path()}, work.path());
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out, "CHECK OF THE PM FILES IN " + c_dir.path() + "\nNO PROBLEMS FOUND\n");

  // Two active parts name EQ001, so a stored count of 1 breaks one rule and gives one problem
  // line. The parts are written again unchanged, which keeps parts_before valid for the comparison
  // below.
  plant.equipment[0].parts_attached = 1;
  plant.WriteTo(c_dir);
  ::setenv("ZOL_DRIVE_C", c_dir.path().c_str(), 1);
  // The lower-case letter with a colon must lead to the same drive as C. The variable is removed
  // right after this run, or the last run would check this folder instead of ./C.
  CheckRun bad = RunCheck({"c:"}, work.path());
  ::unsetenv("ZOL_DRIVE_C");
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_EQ(bad.out, "CHECK OF THE PM FILES IN " + c_dir.path() +
                         "\nPROBLEM: PM$EQUIP.DAT record 1 (equipment EQ001): parts attached is 1 "
                         "but 2 active part(s) name it\n1 PROBLEM(S) FOUND\n");
  EXPECT_EQ(ReadFileBytes(c_dir / kPartsFile), parts_before);
  EXPECT_FALSE(FileExists(c_dir / "PM$LOCK"));

  EXPECT_EQ(RunCheck({"Q"}, work.path()).status, 2) << "no folder for drive Q";
  EXPECT_EQ(RunCheck({}, work.path()).status, 64) << "no drive or folder named: a usage error";
  EXPECT_EQ(RunCheck({"C"}, work.path()).status, 0) << "./C, empty";
}

// Opening a pipe for reading normally blocks until a writer comes, and none does here. The run
// must therefore end by itself, with the log reported as a problem and status 1.
TEST(ZolCheck, ABackUpLogThatIsAPipeIsNamedNeverWaitedOn) {
  TempDir work;
  TempDir c_dir;
  Plant().WriteTo(c_dir);
  ASSERT_EQ(::mkfifo((c_dir / "BACKUP.LOG").c_str(), 0600), 0);
  CheckRun run = RunCheck({c_dir.path()}, work.path());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.out, "CHECK OF THE PM FILES IN " + c_dir.path() +
                         "\nPROBLEM: BACKUP.LOG: not a regular file, refused: " + c_dir.path() +
                         "/BACKUP.LOG (remove it; the next back-up writes the log anew)\n1 "
                         "PROBLEM(S) FOUND\n");
}

TEST(ZolCheck, ADriveInUseIsNotChecked) {
  TempDir dir;
  Plant().WriteTo(dir);
  // The lock is taken on the folder itself. Close-on-exec keeps the descriptor out of the zolcheck
  // process, so the close below drops the lock.
  int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  CheckRun busy = RunCheck({dir.path()}, dir.path());
  EXPECT_EQ(busy.status, 2);
  EXPECT_EQ(busy.out, "THE PM FILES IN " + dir.path() +
                          " ARE IN USE; CHECK THEM WHEN NO ONE WORKS ON THEM\n");
  ::close(fd);
  // The same folder passes once the lock is gone, so the refusal came from the lock and not from
  // the data.
  EXPECT_EQ(RunCheck({dir.path()}, dir.path()).status, 0);
}

TEST(ZolCheck, ABackUpSetIsCheckedAgainstItsManifestToo) {
  TempDir dir;
  ReplaceBackUpSet(PosixFileSystem(), dir.path(), Plant().Files(), "2026-12-23 17:00:00", nullptr);
  CheckRun good = RunCheck({dir.path()}, dir.path());
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out, "CHECK OF THE PM FILES IN " + dir.path() +
                          "\nNOTE: a back-up set of 23DEC26 17:00 with 5 file(s); each is checked "
                          "against MANIFEST.TXT\nNO PROBLEMS FOUND\n");
  // A byte of a comment changed: no rule of the data sees it, the manifest does.
  std::string parts = ReadFileBytes(dir / kPartsFile);
  // The file keeps its length, so only its checksum can give the change away.
  parts[40] = 'X';
  testing::WriteFileBytes(dir / kPartsFile, parts);
  // Even an empty file counts as foreign when the manifest does not list it. With the changed byte
  // this makes the two problems expected below, while the note still speaks of 5 files.
  testing::WriteFileBytes(dir / "PM$TRADE.DAT", "");
  CheckRun bad = RunCheck({dir.path()}, dir.path());
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_EQ(bad.out, "CHECK OF THE PM FILES IN " + dir.path() +
                         "\nNOTE: a back-up set of 23DEC26 17:00 with 5 file(s); each is checked "
                         "against MANIFEST.TXT\nPROBLEM: PM$PARTS.DAT: its bytes differ from "
                         "those the manifest names (SHA-256)\nPROBLEM: PM$TRADE.DAT: not a file "
                         "of the set its manifest names\n2 PROBLEM(S) FOUND\n");
}

}  // namespace
}  // namespace zol
