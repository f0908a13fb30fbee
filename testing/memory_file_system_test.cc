// The faults the file system in memory plays: which calls count as
// changes, a chosen change failing with a condition, and a kill after which
// the "disk" stays as it was.
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/condition.h"

namespace zol {
namespace {

// The steps share one file system and run in order, so changes_after is a running total and later
// steps need earlier ones: the rename moves the C/B.DAT that opening created, and the removal
// takes the C/N.DAT of "create new".
TEST(MemoryFileSystemTest, EveryCallThatChangesSomethingCountsAndNoOtherDoes) {
  MemoryFileSystem fs;
  fs.PutFile("C/A.DAT", "aaaa");                        // the test's own setting up counts nothing
  std::unique_ptr<RawFile> a = fs.OpenFile("C/A.DAT");  // there already: no change
  std::string bytes;
  struct Step {
    const char* name;
    std::function<void()> call;
    long changes_after;
  };
  std::unique_ptr<RawFile> b;
  const Step steps[] = {
      {"read", [&] { a->ReadAt(0, 4); }, 0},
      {"size", [&] { a->Size(); }, 0},
      {"read whole", [&] { fs.ReadWhole("C/A.DAT", &bytes); }, 0},
      {"list", [&] { fs.ListFolder("C"); }, 0},
      {"kind", [&] { fs.KindOf("C/A.DAT"); }, 0},
      {"write", [&] { a->WriteAt(0, "x"); }, 1},
      {"truncate", [&] { a->Truncate(2); }, 2},
      {"sync", [&] { a->Sync(); }, 3},
      {"create by opening", [&] { b = fs.OpenFile("C/B.DAT"); }, 4},
      {"create new", [&] { fs.CreateNew("C/N.DAT"); }, 5},
      {"rename", [&] { fs.Rename("C/B.DAT", "C/A.DAT"); }, 6},
      {"remove", [&] { fs.Remove("C/N.DAT"); }, 7},
      {"sync folder", [&] { fs.SyncFolder("C"); }, 8},
      {"make folder", [&] { fs.MakeFolder("C/D"); }, 9},
  };
  for (const Step& step : steps) {
    step.call();
    EXPECT_EQ(fs.changes(), step.changes_after) << step.name;
  }
}

// A fault fires when the count equals its number, so it strikes once: change 2 fails and change 3
// passes with nothing reset.
TEST(MemoryFileSystemTest, OnlyTheChosenChangeFails) {
  MemoryFileSystem fs;
  fs.PutFile("C/A.DAT", "old.");
  std::unique_ptr<RawFile> file = fs.OpenFile("C/A.DAT");
  fs.FailAt(2, kDiskMediaError);
  // Appends a fifth byte, giving "old.1", so that the truncation to 4 would show if it took
  // effect.
  file->WriteAt(4, "1");  // change 1
  try {
    file->Truncate(4);  // change 2
    ADD_FAILURE() << "the chosen change did not fail";
  } catch (const Condition& failure) {
    EXPECT_EQ(failure.code(), kDiskMediaError);
  }
  EXPECT_EQ(fs.Bytes("C/A.DAT"), "old.1") << "the failed truncation changed nothing";
  file->WriteAt(0, "NEW!");  // change 3 goes through
  EXPECT_EQ(fs.Bytes("C/A.DAT"), "NEW!1");
  EXPECT_FALSE(fs.killed());
}

// Runs the same failing write with and without torn, on a fresh file system each time so that the
// write is change 1.
TEST(MemoryFileSystemTest, AWriteThatMeetsAFullDiskMayLeaveItsFirstHalf) {
  struct Case {
    const char* name;
    bool torn;
    std::string after_failure;
  };
  // Half of "NEW!" is "NE", laid over the first two bytes of "old." to give "NEd.".
  const Case cases[] = {
      {"nothing written", false, "old."},
      {"half of the write reached the disk", true, "NEd."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.PutFile("C/A.DAT", "old.");
    std::unique_ptr<RawFile> file = fs.OpenFile("C/A.DAT");
    fs.FailAt(1, kDiskFull, c.torn);
    try {
      file->WriteAt(0, "NEW!");
      ADD_FAILURE() << "the full disk was not reported";
    } catch (const Condition& full) {
      EXPECT_EQ(full.code(), kDiskFull);
    }
    EXPECT_EQ(fs.Bytes("C/A.DAT"), c.after_failure);
    // This is change 2; the fault was set for 1 and does not strike again.
    file->WriteAt(0, "ok");
    EXPECT_EQ(fs.Bytes("C/A.DAT").substr(0, 2), "ok") << "the disk works on";
  }
}

// The bytes go from "old." to "1ld." by change 1, then to "KId." when the torn half "KI" of change
// 2 lands and the call throws.
TEST(MemoryFileSystemTest, AfterTheKillNothingChangesAnyMore) {
  MemoryFileSystem fs;
  fs.PutFile("C/A.DAT", "old.");
  std::unique_ptr<RawFile> file = fs.OpenFile("C/A.DAT");
  fs.KillAt(2, true);
  file->WriteAt(0, "1");                                             // change 1
  EXPECT_THROW(file->WriteAt(0, "KILL"), MemoryFileSystem::Killed);  // change 2: torn
  EXPECT_TRUE(fs.killed());
  EXPECT_THROW(file->WriteAt(0, "more"), MemoryFileSystem::Killed);
  EXPECT_THROW(file->Truncate(0), MemoryFileSystem::Killed);
  EXPECT_THROW(file->Sync(), MemoryFileSystem::Killed);
  // A new name is needed here: opening a file that exists changes nothing and would not throw.
  EXPECT_THROW(fs.OpenFile("C/NEW.DAT"), MemoryFileSystem::Killed);
  EXPECT_THROW(fs.Remove("C/A.DAT"), MemoryFileSystem::Killed);
  EXPECT_THROW(fs.Rename("C/A.DAT", "C/B.DAT"), MemoryFileSystem::Killed);
  EXPECT_THROW(fs.SyncFolder("C"), MemoryFileSystem::Killed);
  EXPECT_EQ(fs.changes(), 2);
  EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{"C/A.DAT", "KId."}}))
      << "the first half of the killed write, nothing after it";
  // Reads do not ask Change, so the dead process's handle can still show what is on the disk.
  EXPECT_EQ(file->ReadAt(0, 4), "KId.") << "reading goes on";
}

// Creating the file is already change 1, so the failure at 2 meets the write and the kill at 3 the
// truncation. Neither is torn, which leaves the file empty for the new run.
TEST(MemoryFileSystemTest, AFailureAndALaterKillBothHappen) {
  MemoryFileSystem fs;
  std::unique_ptr<RawFile> file = fs.OpenFile("A.DAT");  // change 1
  fs.FailAt(2, kDiskFull);
  fs.KillAt(3);
  EXPECT_THROW(file->WriteAt(0, "full"), Condition);          // change 2
  EXPECT_THROW(file->Truncate(0), MemoryFileSystem::Killed);  // change 3
  EXPECT_TRUE(fs.killed());
  EXPECT_EQ(fs.changes(), 3);
  fs.Restart();
  // The file exists, so this opens it without a change, and the assignment drops the killed run's
  // handle before the new run writes.
  file = fs.OpenFile("A.DAT");
  file->WriteAt(0, "again");
  EXPECT_EQ(fs.Bytes("A.DAT"), "again") << "a new run works on the disk as it was left";
}

// The handle holds the node itself. Its write after the rename shows under the new name; after the
// removal no path leads to the bytes, yet the handle still writes and reads them.
TEST(MemoryFileSystemTest, RemovedAndRenamedFilesStayWithWhoeverHasThemOpen) {
  MemoryFileSystem fs;
  fs.PutFile("C/A.DAT", "a");
  std::unique_ptr<RawFile> open = fs.OpenFile("C/A.DAT");
  fs.Rename("C/A.DAT", "C/B.DAT");
  open->WriteAt(1, "b");
  EXPECT_EQ(fs.Bytes("C/B.DAT"), "ab");
  EXPECT_FALSE(fs.HasFile("C/A.DAT"));
  fs.Remove("C/B.DAT");
  open->WriteAt(2, "c");
  EXPECT_EQ(open->ReadAt(0, 3), "abc");
  EXPECT_TRUE(fs.Files().empty());
}

// A power cut keeps what was made durable, and only that: a file's bytes
// as of its last sync, a folder's names as of the folder's last sync.
TEST(MemoryFileSystemTest, APowerCutKeepsWhatWasSyncedAndNothingElse) {
  // The map in after is the whole disk following the cut, so a file that should be gone is checked
  // as well as one that should stay.
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> calls;
    std::map<std::string, std::string> after;
  };
  // Creates the file when it is missing. The handle closes on return, and closing does not sync,
  // so the sync argument alone decides whether the bytes last.
  auto write = [](MemoryFileSystem& fs, const std::string& path, const std::string& bytes,
                  bool sync) {
    std::unique_ptr<RawFile> file = fs.OpenFile(path);
    file->WriteAt(0, bytes);
    if (sync) file->Sync();
  };
  const Case cases[] = {
      {"a write not synced",
       [&](MemoryFileSystem& fs) { write(fs, "C/A.DAT", "new!", false); },
       {{"C/A.DAT", "old."}}},
      {"a write synced",
       [&](MemoryFileSystem& fs) { write(fs, "C/A.DAT", "new!", true); },
       {{"C/A.DAT", "new!"}}},
      {"a write synced, then another not",
       [&](MemoryFileSystem& fs) {
         write(fs, "C/A.DAT", "new!", true);
         write(fs, "C/A.DAT", "more", false);
       },
       {{"C/A.DAT", "new!"}}},
      {"a truncation not synced",
       [](MemoryFileSystem& fs) { fs.OpenFile("C/A.DAT")->Truncate(1); },
       {{"C/A.DAT", "old."}}},
      {"a new file synced, its folder not",
       [&](MemoryFileSystem& fs) { write(fs, "C/B.DAT", "bbbb", true); },
       {{"C/A.DAT", "old."}}},
      {"a new file and its folder synced",
       [&](MemoryFileSystem& fs) {
         // Both are needed: Sync keeps the bytes, SyncFolder the name.
         write(fs, "C/B.DAT", "bbbb", true);
         fs.SyncFolder("C");
       },
       {{"C/A.DAT", "old."}, {"C/B.DAT", "bbbb"}}},
      {"a new file whose folder was synced before its bytes",
       [&](MemoryFileSystem& fs) {
         // The folder sync makes the name last, but the node's synced bytes are still empty, so
         // the file comes back with none.
         write(fs, "C/B.DAT", "bbbb", false);
         fs.SyncFolder("C");
       },
       {{"C/A.DAT", "old."}, {"C/B.DAT", ""}}},
      {"a rename over a file, the folder not synced",
       [&](MemoryFileSystem& fs) {
         // The durable name C/A.DAT still leads to the old node, which the rename took out of the
         // live names only.
         write(fs, "C/B.DAT", "bbbb", true);
         fs.Rename("C/B.DAT", "C/A.DAT");
       },
       {{"C/A.DAT", "old."}}},
      {"a rename over a file, the folder synced",
       [&](MemoryFileSystem& fs) {
         write(fs, "C/B.DAT", "bbbb", true);
         fs.Rename("C/B.DAT", "C/A.DAT");
         fs.SyncFolder("C");
       },
       {{"C/A.DAT", "bbbb"}}},
      {"a removal, the folder not synced",
       [](MemoryFileSystem& fs) { fs.Remove("C/A.DAT"); },
       {{"C/A.DAT", "old."}}},
      {"a removal, the folder synced",
       [](MemoryFileSystem& fs) {
         fs.Remove("C/A.DAT");
         fs.SyncFolder("C");
       },
       {}},
      {"a new folder with a file synced, its parent not",
       [&](MemoryFileSystem& fs) {
         // Syncing C/K keeps the name B.DAT inside it, but C/K is itself a name in C, which is not
         // synced, so the folder and its file both go.
         fs.MakeFolder("C/K");
         write(fs, "C/K/B.DAT", "bbbb", true);
         fs.SyncFolder("C/K");
       },
       {{"C/A.DAT", "old."}}},
      {"a new folder with a file, both synced",
       [&](MemoryFileSystem& fs) {
         fs.MakeFolder("C/K");
         write(fs, "C/K/B.DAT", "bbbb", true);
         fs.SyncFolder("C/K");
         fs.SyncFolder("C");
       },
       {{"C/A.DAT", "old."}, {"C/K/B.DAT", "bbbb"}}},
      {"another folder synced",
       [&](MemoryFileSystem& fs) {
         write(fs, "C/B.DAT", "bbbb", true);
         fs.SyncFolder("D");
       },
       {{"C/A.DAT", "old."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.PutFile("C/A.DAT", "old.");
    fs.PutFolder("D");
    c.calls(fs);
    fs.LosePower();
    EXPECT_TRUE(fs.killed());
    // Throws at the write where C/A.DAT came back, and already at the open where its removal was
    // made durable, since creating the file is a change.
    EXPECT_THROW(fs.OpenFile("C/A.DAT")->WriteAt(0, "dead"), MemoryFileSystem::Killed);
    EXPECT_EQ(fs.Files(), c.after);
    fs.Restart();
    fs.OpenFile("C/N.DAT")->WriteAt(0, "on");
    EXPECT_EQ(fs.Bytes("C/N.DAT"), "on") << "the next process works on";
  }
}

// The fault sits on the node, so it meets a handle opened earlier, a new handle and ReadWhole
// alike.
TEST(MemoryFileSystemTest, AFileWhoseReadsFailFailsEveryReadAndNothingElse) {
  MemoryFileSystem fs;
  fs.PutFile("C/A.DAT", "old.");
  std::unique_ptr<RawFile> open_before = fs.OpenFile("C/A.DAT");
  fs.FailReadsOf("C/A.DAT", kDiskMediaError);
  std::string bytes;
  for (const auto& read : std::vector<std::function<void()>>{
           [&] { open_before->ReadAt(0, 4); },
           [&] { fs.OpenForReading("C/A.DAT")->ReadAt(0, 4); },
           [&] { fs.ReadWhole("C/A.DAT", &bytes); },
       }) {
    try {
      read();
      ADD_FAILURE() << "a read went through";
    } catch (const Condition& failed) {
      EXPECT_EQ(failed.code(), kDiskMediaError);
    }
  }
  // Writes do not look at the fault, and Bytes takes the node's content directly, which is how the
  // result can be seen while reads fail.
  open_before->WriteAt(0, "new.");
  EXPECT_EQ(fs.Bytes("C/A.DAT"), "new.");
  EXPECT_EQ(fs.changes(), 1);
}

}  // namespace
}  // namespace zol
