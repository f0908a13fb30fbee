#include "mainmenu/backup.h"

#include <gtest/gtest.h>

#include "base/condition.h"
#include "storage/backup_set.h"
#include "testing/memory_file_system.h"
#include "tests/small_plant.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::Plant;
using testing::ScriptedConsole;

BackUpJob Job() {
  BackUpJob job;
  job.source = "C";
  job.target = "A";
  job.data_drive = 'C';
  job.diskette = 'A';
  job.date = "2026-12-24 10:15:03";
  job.pm_date = "24DEC26";
  return job;
}

// Drive C with the small plant; drive A with yesterday's back-up when asked.
std::unique_ptr<MemoryFileSystem> Drives(bool earlier_back_up) {
  auto fs = std::make_unique<MemoryFileSystem>();
  for (const auto& [name, bytes] : Plant().Files()) fs->PutFile("C/" + name, bytes);
  fs->PutFolder("A");
  if (earlier_back_up) {
    SetFiles yesterday = Plant().Files();
    yesterday["PM$HISTY.DAT"].clear();
    ReplaceBackUpSet(*fs, "A", yesterday, "2026-12-23 17:00:00", nullptr);
  }
  return fs;
}

const std::vector<std::string> kCopied = {
    "COPIED PM$CNTRL.DAT TO DRIVE A:", "COPIED PM$EQUIP.DAT TO DRIVE A:",
    "COPIED PM$HISTY.DAT TO DRIVE A:", "COPIED PM$INDEX.DAT TO DRIVE A:",
    "COPIED PM$PARTS.DAT TO DRIVE A:"};

std::vector<std::string> LogLines(MemoryFileSystem& fs) {
  return testing::SplitLines(fs.Bytes("C/BACKUP.LOG"));
}

TEST(BackUpFolder, ASuccessNamesEachFileAndTheSetOnTheScreenAndInTheLog) {
  auto fs = Drives(true);
  ScriptedConsole screen({});
  EXPECT_TRUE(BackUpFolder(*fs, *screen.console, Job()));
  std::vector<std::string> expected = kCopied;
  expected.push_back("5 FILE(S) BACKED UP TO DRIVE A: AS ONE SET, DATED 24DEC26 10:15");
  EXPECT_EQ(screen.OutputLines(), expected);
  std::vector<std::string> log = {"BACK-UP 2026-12-24 10:15:03 (PM DATE 24DEC26) TO DRIVE A:"};
  for (const std::string& line : expected) log.push_back("  " + line);
  EXPECT_EQ(LogLines(*fs), log);
  EXPECT_EQ(fs->Bytes("A/PM$HISTY.DAT"), Plant().Files()["PM$HISTY.DAT"]);
}

TEST(BackUpFolder, AFailureSaysSoAndWhichBackUpIsKept) {
  struct Case {
    const char* what;
    bool earlier_back_up;
    long fail_at;  // the change that fails, 0 for none
    std::vector<std::string> lines;
  };
  // Each file is created, written and synced: change 5 is the write of
  // the second file, PM$EQUIP.DAT; change 2 that of the first.
  const Case cases[] = {
      {"full at the second file",
       true,
       5,
       {"COPIED PM$CNTRL.DAT TO DRIVE A:",
        "THE NEW BACK-UP FAILED: THE DISK IS FULL (cannot write A/PM$EQUIP.DAT.NEW)",
        "THE BACK-UP OF 23DEC26 17:00 ON DRIVE A: IS KEPT"}},
      {"full at the first file, no earlier back-up",
       false,
       2,
       {"THE NEW BACK-UP FAILED: THE DISK IS FULL (cannot write A/PM$CNTRL.DAT.NEW)",
        "DRIVE A: HOLDS NO EARLIER BACK-UP"}},
  };
  for (const Case& c : cases) {
    auto fs = Drives(c.earlier_back_up);
    fs->FailAt(fs->changes() + c.fail_at, kDiskFull);
    ScriptedConsole screen({});
    EXPECT_FALSE(BackUpFolder(*fs, *screen.console, Job())) << c.what;
    EXPECT_EQ(screen.OutputLines(), c.lines) << c.what;
    std::vector<std::string> log = LogLines(*fs);
    ASSERT_EQ(log.size(), c.lines.size() + 1) << c.what;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(log[i + 1], "  " + c.lines[i]);
  }
}

TEST(BackUpFolder, NothingToBackUpIsAFailureThatKeepsTheDiskette) {
  auto fs = Drives(true);
  for (const auto& file : Plant().Files()) fs->Remove("C/" + file.first);
  ScriptedConsole screen({});
  EXPECT_FALSE(BackUpFolder(*fs, *screen.console, Job()));
  std::vector<std::string> expected = {
      "THE NEW BACK-UP FAILED: DRIVE C HOLDS NO DATA FILES (*.DAT)",
      "THE BACK-UP OF 23DEC26 17:00 ON DRIVE A: IS KEPT"};
  EXPECT_EQ(screen.OutputLines(), expected);
  EXPECT_TRUE(fs->HasFile("A/PM$PARTS.DAT"));
}

// Every change of a back-up failing in turn: the lines are the files
// copied so far in order, then either the failure and the kept set, or
// the new set not yet in place, or (a failure after the last rename) the
// success. The disk is never said to be backed up when it is not.
TEST(BackUpFolder, AtEveryFailingChangeTheScreenTellsWhatHappened) {
  for (long n = 1;; ++n) {
    auto fs = Drives(true);
    fs->FailAt(fs->changes() + n, kDiskFull);
    ScriptedConsole screen({});
    bool done = BackUpFolder(*fs, *screen.console, Job());
    std::vector<std::string> lines = screen.OutputLines();
    size_t copied = 0;
    while (copied < lines.size() && copied < kCopied.size() && lines[copied] == kCopied[copied]) {
      ++copied;
    }
    std::vector<std::string> rest(lines.begin() + static_cast<long>(copied), lines.end());
    ASSERT_FALSE(rest.empty()) << n;
    if (done) {
      EXPECT_EQ(copied, kCopied.size()) << n;
      EXPECT_EQ(rest[0], "5 FILE(S) BACKED UP TO DRIVE A: AS ONE SET, DATED 24DEC26 10:15") << n;
      if (rest.size() == 1) break;  // no change failed any more
      EXPECT_EQ(rest[1].rfind("BACKUP.LOG COULD NOT BE WRITTEN: THE DISK IS FULL", 0), 0u) << n;
      continue;
    }
    ASSERT_EQ(rest.size(), 2u) << n;
    if (rest[0].rfind("THE NEW BACK-UP IS WRITTEN BUT NOT YET IN PLACE", 0) == 0) {
      EXPECT_EQ(rest[1], "THE NEXT BACK-UP OR ZOLRESTORE FROM DRIVE A: PUTS IT IN PLACE");
    } else {
      EXPECT_EQ(rest[0].rfind("THE NEW BACK-UP FAILED: THE DISK IS FULL (", 0), 0u) << n;
      EXPECT_EQ(rest[1], "THE BACK-UP OF 23DEC26 17:00 ON DRIVE A: IS KEPT") << n;
    }
  }
}

}  // namespace
}  // namespace zol
