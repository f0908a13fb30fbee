#include "restore/restore.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/records.h"
#include "storage/backup_set.h"
#include "storage/journal_format.h"
#include "storage/set_manifest.h"
#include "testing/memory_file_system.h"
#include "tests/small_plant.h"

namespace zol {
namespace {

using testing::Plant;

// Shown in the report as 23DEC26 17:00, without the seconds.
constexpr const char* kBackUpDate = "2026-12-23 17:00:00";

// Drive C as it stands today: the small plant with one more history record.
SetFiles Today() { return Plant::DayLater().Files(); }

// Yesterday's back-up on drive A: the small plant.
SetFiles Yesterday() { return Plant().Files(); }

std::unique_ptr<MemoryFileSystem> Drives() {
  auto fs = std::make_unique<MemoryFileSystem>();
  for (const auto& [name, bytes] : Today()) fs->PutFile("C/" + name, bytes);
  // No file of the set: the first test checks that a restore leaves it in place.
  fs->PutFile("C/BACKUP.LOG", "a line\n");
  fs->PutFolder("A");
  // Made by the back-up's own function, so the manifest agrees with the files until a test damages
  // them.
  ReplaceBackUpSet(*fs, "A", Yesterday(), kBackUpDate, nullptr);
  return fs;
}

RestoreJob Job(const std::string& source = "A") {
  RestoreJob job;
  job.source = source;
  job.target = "C";
  job.date = "2026-12-24 10:15:03";
  return job;
}

// The kept set's folder, named by the restore's date (Job()'s).
constexpr const char* kKept = "C/BEFORE-RESTORE/2026-12-24-101503";

TEST(Restore, TheSetReplacesTheFilesAndTheKeptSetUndoesItByteForByte) {
  auto fs = Drives();
  RestoreReport report;
  ASSERT_EQ(RestoreSet(*fs, Job(), &report), kRestored) << report.error;
  std::vector<std::string> expected = {
      "RESTORED 5 FILE(S) INTO C: THE SET OF 23DEC26 17:00 IN A",
      "THE FILES REPLACED ARE KEPT IN C/BEFORE-RESTORE/2026-12-24-101503; TO UNDO THIS "
      "RESTORE: zolrestore C/BEFORE-RESTORE/2026-12-24-101503"};
  EXPECT_EQ(report.out, expected);
  EXPECT_EQ(ReadSetFiles(*fs, "C"), Yesterday());
  EXPECT_EQ(ReadSetFiles(*fs, kKept), Today());
  EXPECT_EQ(fs->Bytes("C/BACKUP.LOG"), "a line\n");

  // The undo, within the same second: its kept set takes the next name,
  // and the first one stays.
  RestoreReport undo;
  ASSERT_EQ(RestoreSet(*fs, Job(kKept), &undo), kRestored) << undo.error;
  EXPECT_EQ(ReadSetFiles(*fs, "C"), Today());
  EXPECT_EQ(ReadSetFiles(*fs, std::string(kKept) + "-2"), Yesterday());
  EXPECT_EQ(ReadSetFiles(*fs, kKept), Today());
  EXPECT_EQ(ReadSetFiles(*fs, "A"), Yesterday()) << "the set restored stays as it was";
}

// Running the restore again (as its own message after a kill invites)
// never loses the files the first one replaced: a set the data folder
// already holds byte for byte changes nothing and says so.
TEST(Restore, ASecondRestoreOfTheSameSetChangesNothingAndSaysSo) {
  auto fs = Drives();
  RestoreReport first;
  ASSERT_EQ(RestoreSet(*fs, Job(), &first), kRestored) << first.error;
  std::map<std::string, std::string> after_first = fs->Files();
  long changes = fs->changes();
  RestoreJob later = Job();
  later.date = "2026-12-24 10:20:00";
  RestoreReport second;
  ASSERT_EQ(RestoreSet(*fs, later, &second), kRestored) << second.error;
  std::vector<std::string> expected = {
      "THE FILES IN C ARE ALREADY THE SET OF 23DEC26 17:00 IN A, BYTE FOR BYTE; NOTHING WAS "
      "CHANGED"};
  EXPECT_EQ(second.out, expected);
  EXPECT_EQ(fs->changes(), changes);
  EXPECT_EQ(fs->Files(), after_first);
  EXPECT_EQ(ReadSetFiles(*fs, kKept), Today());
}

// A kill at each change of a restore, then zolrestore again: a restore
// stopped after its commit is finished, said so, and nothing more is
// done; one stopped before it is done whole. Either way today's files are
// kept, once, in the one kept set, and a third run changes nothing.
TEST(Restore, AfterAKillAnywhereTheNextRunFinishesOrRestoresAndTodayIsKept) {
  int finished = 0, restored = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("kill point " + std::to_string(n));
    auto fs = Drives();
    fs->KillAt(fs->changes() + n);
    RestoreReport report;
    try {
      RestoreSet(*fs, Job(), &report);
      break;
    } catch (const MemoryFileSystem::Killed&) {
    }
    fs->Restart();
    RestoreJob again = Job();
    again.date = "2026-12-24 10:20:00";
    RestoreReport next;
    ASSERT_EQ(RestoreSet(*fs, again, &next), kRestored) << next.error;
    ASSERT_FALSE(next.out.empty());
    if (next.out.size() == 1) {
      // Killed at the folder's last sync: the first restore was whole.
      EXPECT_NE(next.out[0].find("NOTHING WAS CHANGED"), std::string::npos);
      EXPECT_EQ(fs->ListFolder("C/BEFORE-RESTORE"), std::vector<std::string>{"2026-12-24-101503"});
    } else if (next.out[0].rfind("RESTORED 5 FILE(S)", 0) == 0) {
      ++restored;
      EXPECT_EQ(fs->ListFolder("C/BEFORE-RESTORE"), std::vector<std::string>{"2026-12-24-102000"});
    } else {
      ++finished;
      EXPECT_EQ(next.out[0],
                "A RESTORE INTO C STOPPED AFTER ITS COMMIT (24DEC26 10:15) IS NOW FINISHED; "
                "NOTHING ELSE WAS DONE");
      EXPECT_EQ(next.out[1],
                "THE FILES IT REPLACED ARE KEPT IN C/BEFORE-RESTORE/2026-12-24-101503; TO UNDO "
                "IT: zolrestore C/BEFORE-RESTORE/2026-12-24-101503");
      EXPECT_EQ(fs->ListFolder("C/BEFORE-RESTORE"), std::vector<std::string>{"2026-12-24-101503"});
    }
    EXPECT_EQ(ReadSetFiles(*fs, "C"), Yesterday());
    std::string kept = "C/BEFORE-RESTORE/" + fs->ListFolder("C/BEFORE-RESTORE")[0];
    EXPECT_EQ(ReadSetFiles(*fs, kept), Today());
    EXPECT_TRUE(fs->HasFile(kept + "/MANIFEST.TXT"));
    RestoreReport third;
    ASSERT_EQ(RestoreSet(*fs, again, &third), kRestored);
    EXPECT_NE(third.out[0].find("NOTHING WAS CHANGED"), std::string::npos) << third.out[0];
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(restored, 0);
}

// Each damage of the set on drive A, refused with the line naming it and
// nothing changed anywhere.
TEST(Restore, ADamagedSetIsRefusedWithNothingChanged) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> damage;
    bool force;
    std::string problem;  // the first line
  };
  const std::string parts = "A/PM$PARTS.DAT";
  const Case cases[] = {
      {"a byte changed",
       [&](MemoryFileSystem& fs) {
         std::string bytes = fs.Bytes(parts);
         bytes[100] ^= 1;
         fs.PutFile(parts, bytes);
       },
       false, "PROBLEM: PM$PARTS.DAT: its bytes differ from those the manifest names (SHA-256)"},
      {"a file missing", [&](MemoryFileSystem& fs) { fs.Remove(parts); }, false,
       "PROBLEM: PM$PARTS.DAT: named in the manifest but missing"},
      {"a torn record",
       [&](MemoryFileSystem& fs) { fs.PutFile(parts, fs.Bytes(parts).substr(0, 1000)); }, false,
       "PROBLEM: PM$PARTS.DAT: 1000 bytes, the manifest says 1128"},
      {"a torn manifest",
       [](MemoryFileSystem& fs) {
         std::string manifest = fs.Bytes("A/MANIFEST.TXT");
         fs.PutFile("A/MANIFEST.TXT", manifest.substr(0, manifest.size() - 5));
       },
       false, "PROBLEM: MANIFEST.TXT: is not a complete manifest of a back-up set"},
      {"a file that is a link",
       [&](MemoryFileSystem& fs) {
         fs.Remove(parts);
         fs.PutLink(parts, "C/PM$PARTS.DAT");
       },
       false, "PROBLEM: A/PM$PARTS.DAT: is a link, not a file of the set"},
      {"a .DAT the manifest does not name",
       [](MemoryFileSystem& fs) { fs.PutFile("A/PM$TRADE.DAT", std::string(10, ' ')); }, false,
       "PROBLEM: PM$TRADE.DAT: not a file of the set its manifest names"},
      {"a manifest edited to leave out a file that stands in the set",
       [](MemoryFileSystem& fs) {
         std::string manifest = fs.Bytes("A/MANIFEST.TXT");
         size_t line = manifest.find("PM$HISTY.DAT\n");
         size_t start = manifest.rfind("FILE ", line);
         manifest.erase(start, line + 13 - start);
         manifest.replace(manifest.find("END OF SET: 5 FILES"), 19, "END OF SET: 4 FILES");
         fs.PutFile("A/MANIFEST.TXT", manifest);
       },
       false, "PROBLEM: PM$HISTY.DAT: not a file of the set its manifest names"},
      {"no manifest", [](MemoryFileSystem& fs) { fs.Remove("A/MANIFEST.TXT"); }, false,
       "PROBLEM: A holds no MANIFEST.TXT: it is no set made by the back-up; give --force to "
       "restore its files if the check finds nothing wrong with them"},
      {"no manifest, forced, a torn record",
       [&](MemoryFileSystem& fs) {
         fs.Remove("A/MANIFEST.TXT");
         fs.PutFile(parts, fs.Bytes(parts).substr(0, 1000));
       },
       true,
       "PROBLEM: PM$PARTS.DAT: 1000 bytes is not a whole number of 564-byte records; the last "
       "record is torn (436 bytes)"},
      {"no manifest, forced, a journal of other files",
       [](MemoryFileSystem& fs) {
         fs.Remove("A/MANIFEST.TXT");
         fs.PutFile("A/PM$REDO.DAT", EncodeJournalGroup({{kControlFile, 1, "", true}}));
       },
       true,
       "PROBLEM: PM$REDO.DAT: a journal of writes still waiting; a set of this system never "
       "holds one, and it may belong to other files than these"},
      {"no manifest, forced, a name in lower case",
       [&](MemoryFileSystem& fs) {
         fs.Remove("A/MANIFEST.TXT");
         fs.Rename(parts, "A/pm$parts.dat");
       },
       true,
       "PROBLEM: pm$parts.dat: the system reads this file only as PM$PARTS.DAT; rename it "
       "in the set"},
      {"no manifest, forced, nothing there",
       [](MemoryFileSystem& fs) {
         for (const auto& file : Yesterday()) fs.Remove("A/" + file.first);
         fs.Remove("A/MANIFEST.TXT");
       },
       true, "PROBLEM: A holds no data files (*.DAT)"},
  };
  for (const Case& c : cases) {
    auto fs = Drives();
    c.damage(*fs);
    std::map<std::string, std::string> before = fs->Files();
    long changes = fs->changes();
    RestoreJob job = Job();
    job.force = c.force;
    RestoreReport report;
    EXPECT_EQ(RestoreSet(*fs, job, &report), kSetRefused) << c.what;
    ASSERT_GE(report.out.size(), 2u) << c.what;
    EXPECT_EQ(report.out[0], c.problem) << c.what;
    EXPECT_EQ(report.out.back(),
              "THE SET IN A IS NOT RESTORED: " + std::to_string(report.out.size() - 1) +
                  " PROBLEM(S); NOTHING WAS CHANGED")
        << c.what;
    EXPECT_EQ(fs->changes(), changes) << c.what;
    EXPECT_EQ(fs->Files(), before) << c.what;
  }
}

// A set whose files agree with its manifest but break a rule of the data
// (made from damaged files): refused by the rules, as zolcheck words them.
TEST(Restore, ASetThatBreaksARuleIsRefused) {
  auto fs = Drives();
  Plant broken;
  // Two active parts name this equipment, so a count of 1 breaks the rule; the manifest is written
  // for these same bytes and finds nothing wrong.
  broken.equipment[0].parts_attached = 1;
  ReplaceBackUpSet(*fs, "A", broken.Files(), kBackUpDate, nullptr);
  long changes = fs->changes();
  RestoreReport report;
  EXPECT_EQ(RestoreSet(*fs, Job(), &report), kSetRefused);
  std::vector<std::string> expected = {
      "PROBLEM: PM$EQUIP.DAT record 1 (equipment EQ001): parts attached is 1 but 2 active "
      "part(s) name it",
      "THE SET IN A IS NOT RESTORED: 1 PROBLEM(S); NOTHING WAS CHANGED"};
  EXPECT_EQ(report.out, expected);
  EXPECT_EQ(fs->changes(), changes);
  EXPECT_EQ(ReadSetFiles(*fs, "C"), Today());
}

// A set whose back-up had no trade table (the drive never had one) is
// whole without it: restored, it leaves the data folder without one too,
// the one there kept with the files replaced.
TEST(Restore, ASetWithoutAFileItsDriveNeverHadIsWholeWithoutIt) {
  auto fs = Drives();
  fs->PutFile("C/PM$TRADE.DAT", std::string(10, ' '));
  RestoreReport report;
  ASSERT_EQ(RestoreSet(*fs, Job(), &report), kRestored) << report.error;
  EXPECT_EQ(ReadSetFiles(*fs, "C"), Yesterday());
  EXPECT_FALSE(fs->HasFile("C/PM$TRADE.DAT"));
}

TEST(Restore, ASetWithoutManifestIsTakenWithForce) {
  auto fs = Drives();
  fs->Remove("A/MANIFEST.TXT");
  RestoreJob job = Job();
  job.force = true;
  RestoreReport report;
  ASSERT_EQ(RestoreSet(*fs, job, &report), kRestored) << report.error;
  // With no manifest there is no date to show, so the report says THE FILES.
  EXPECT_EQ(report.out[0], "RESTORED 5 FILE(S) INTO C: THE FILES IN A");
  EXPECT_EQ(ReadSetFiles(*fs, "C"), Yesterday());
}

// A full data drive at each change: could not run, the files as they were;
// or committed, finished by the next start.
TEST(Restore, AFullDriveAtEachChangeLeavesTheOldOrTheRestoredFiles) {
  int as_they_were = 0, finished_later = 0;
  // Each round fails one change later than the last, starting with the first; the loop ends when n
  // is beyond the last change of a restore, which then succeeds.
  for (long n = 1;; ++n) {
    auto fs = Drives();
    // Drives has made changes of its own, so n is counted from there.
    fs->FailAt(fs->changes() + n, kDiskFull);
    RestoreReport report;
    int status = RestoreSet(*fs, Job(), &report);
    if (status == kRestored) break;
    ASSERT_EQ(status, kCannotRun) << n;
    // Finding the text at position 0 means that the error starts with it.
    if (report.error.rfind("THE RESTORE FAILED: THE DISK IS FULL (", 0) == 0) {
      EXPECT_NE(report.error.find("; THE FILES IN C ARE AS THEY WERE"), std::string::npos);
      EXPECT_EQ(ReadSetFiles(*fs, "C"), Today()) << n;
      ++as_they_were;
    } else {
      EXPECT_EQ(report.error.rfind("THE RESTORE IS COMMITTED BUT NOT YET IN PLACE", 0), 0u) << n;
      // Stands in for the next start of the system, which brings the committed set into place.
      FinishCommittedSet(*fs, DataPlace("C"));
      EXPECT_EQ(ReadSetFiles(*fs, "C"), Yesterday()) << n;
      ++finished_later;
    }
  }
  // Keeps the test from passing when one of the two outcomes hardly ever occurs.
  EXPECT_GE(as_they_were, 15);
  EXPECT_GE(finished_later, 5);
}

}  // namespace
}  // namespace zol
