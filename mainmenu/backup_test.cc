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

// The small plant's set needs 1426 bytes of files (33 + 214 + 21 + 30 +
// 1128) and a manifest of 493 (15 + 25 for the first two lines, 84 and the
// size's digits for each file line, 20 for the last): 1919 bytes, 2 KB.
TEST(BackUpFolder, ADisketteWithoutRoomForTheNewSetBesideTheOldIsRefusedBeforeAnyWrite) {
  struct Case {
    uint64_t free;
    bool done;
  };
  for (const Case& c : {Case{1918, false}, Case{1919, true}}) {
    SCOPED_TRACE(c.free);
    auto fs = Drives(true);
    fs->SetFreeBytes("A", c.free);
    std::map<std::string, std::string> before = fs->Files();
    ScriptedConsole screen({});
    EXPECT_EQ(BackUpFolder(*fs, *screen.console, Job()), c.done);
    if (c.done) {
      EXPECT_EQ(fs->Bytes("A/PM$HISTY.DAT"), Plant().Files()["PM$HISTY.DAT"]);
      continue;
    }
    std::vector<std::string> expected = {
        "THE NEW BACK-UP FAILED: DRIVE A: IS TOO FULL",
        "DRIVE A HAS 1 KB FREE; THE NEW SET NEEDS 2 KB BESIDE THE ONE IT KEEPS",
        "THE BACK-UP OF 23DEC26 17:00 ON DRIVE A: IS KEPT"};
    EXPECT_EQ(screen.OutputLines(), expected);
    std::map<std::string, std::string> after = fs->Files();
    after.erase("C/BACKUP.LOG");
    EXPECT_EQ(after, before);
  }
}

// A data drive that holds no record (a mistyped drive letter makes one:
// its start writes the control record and nothing else) never replaces a
// set that holds records; it may replace one that holds none.
TEST(BackUpFolder, AnEmptyDataDriveNeverReplacesASetThatHoldsRecords) {
  struct Case {
    const char* what;
    bool earlier_set_empty;
    bool done;
  };
  const Case cases[] = {{"a set of 5 records on A", false, false},
                        {"a set of no record on A", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fs = Drives(!c.earlier_set_empty);
    if (c.earlier_set_empty) {
      ReplaceBackUpSet(*fs, "A", {{"PM$CNTRL.DAT", Plant().Files()["PM$CNTRL.DAT"]}},
                       "2026-12-23 17:00:00", nullptr);
    }
    for (const auto& file : Plant().Files()) {
      fs->PutFile("C/" + file.first, file.first == "PM$CNTRL.DAT" ? file.second : "");
    }
    std::map<std::string, std::string> before = fs->Files();
    ScriptedConsole screen({});
    EXPECT_EQ(BackUpFolder(*fs, *screen.console, Job()), c.done);
    if (c.done) {
      EXPECT_EQ(fs->Bytes("A/PM$PARTS.DAT"), "");
      continue;
    }
    // Yesterday's set: 1 equipment, 2 parts, 2 index slots, no history.
    std::vector<std::string> expected = {
        "THE BACK-UP IS REFUSED: DRIVE C HOLDS NO RECORD, DRIVE A: HOLDS 5 RECORD(S)",
        "THE SET ON DRIVE A: IS KEPT; NOTHING ON IT WAS CHANGED"};
    EXPECT_EQ(screen.OutputLines(), expected);
    std::map<std::string, std::string> after = fs->Files();
    after.erase("C/BACKUP.LOG");
    EXPECT_EQ(after, before);
    EXPECT_EQ(LogLines(*fs).back(), "  THE SET ON DRIVE A: IS KEPT; NOTHING ON IT WAS CHANGED");
  }
}

// A stop asked at each of the back-up's stop points in turn: the back-up
// ends there (Interrupted), the earlier set on A stays whole with nothing
// of the new one left, and the log says it was stopped.
TEST(BackUpFolder, AStopAtEachStopPointKeepsTheEarlierSetWhole) {
  int stops = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    auto fs = Drives(true);
    std::map<std::string, std::string> before = fs->Files();
    int asked = 0;
    BackUpJob job = Job();
    job.stop_point = [&] {
      if (++asked == n) throw Interrupted();
    };
    ScriptedConsole screen({});
    try {
      EXPECT_TRUE(BackUpFolder(*fs, *screen.console, job));
      EXPECT_LT(asked, n);
      break;
    } catch (const Interrupted&) {
      ++stops;
    }
    std::map<std::string, std::string> after = fs->Files();
    after.erase("C/BACKUP.LOG");
    EXPECT_EQ(after, before);
    std::vector<std::string> log = LogLines(*fs);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2], "  THE NEW BACK-UP FAILED: IT WAS STOPPED");
    EXPECT_EQ(log.back(), "  THE BACK-UP OF 23DEC26 17:00 ON DRIVE A: IS KEPT");
  }
  // Before the files are read, before the first write, before each of the
  // five files and before the manifest.
  EXPECT_EQ(stops, 8);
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
