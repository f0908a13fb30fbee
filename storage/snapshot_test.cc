/*
 * Checks the copies that TakeSnapshot and SnapshotOfFiles make, on real files in a temporary
 * folder and on the file system in memory. The tests lay down files and a journal as bytes, or
 * write them through Journal, RecordFile and DataFiles, then compare the copy with the bytes
 * expected. Reader and writer are put in each other's way by locks held on separate handles, with
 * short timeouts where a refusal is expected. The tests in memory add a failing read and a stop at
 * each change of a group.
 */
#include "storage/snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "base/records.h"
#include "storage/apply_lock.h"
#include "storage/data_files.h"
#include "storage/file_system.h"
#include "storage/journal.h"
#include "storage/journal_format.h"
#include "storage/record_file.h"
#include "storage/write_group.h"
#include "testing/memory_file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Record lengths in bytes. Record n starts at (n - 1) * length, history record 3 at byte 42, so
// the expected bytes hold only while these agree with RecordLengthOf.
constexpr size_t kHistoryLength = 21;
constexpr size_t kOrderLength = 211;

class SnapshotTest : public ::testing::Test {
 protected:
  // DataFiles('C') finds its folder by this variable, so it must be set before a test body runs.
  // dir_ is already built here, as members come before the constructor's body.
  SnapshotTest() { ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1); }
  ~SnapshotTest() override { ::unsetenv("ZOL_DRIVE_C"); }
  std::string File(const std::string& name) const { return dir_ / name; }
  Snapshot Take(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    Snapshot snapshot;
    std::string why;
    // EXPECT, since gtest's fatal ASSERT may not stand in a function that returns a value. After a
    // failure the caller still gets what the last pass left in `snapshot`.
    EXPECT_TRUE(TakeSnapshot(dir_.path(), &snapshot, &why, timeout)) << why;
    return snapshot;
  }
  TempDir dir_;
};

TEST_F(SnapshotTest, HoldsTheFilesPresentWithTheCompleteGroupsOfAWaitingJournal) {
  WriteFileBytes(File(kHistoryFile), std::string(2 * kHistoryLength, 'h'));
  WriteFileBytes(File(kWorkOrderFile), std::string(kOrderLength, 'w'));
  // Three kinds of change in one group: history record 3 goes after the two on file, the `true`
  // entry empties the work orders, and parts record 2 goes into a file that does not exist.
  JournalGroup complete = {{kHistoryFile, 3, std::string(kHistoryLength, 'n'), false},
                           {kWorkOrderFile, 0, "", true},
                           {kPartsFile, 2, std::string(PartRecord::kLength, 'p'), false}};
  JournalGroup torn = {{kHistoryFile, 1, std::string(kHistoryLength, 'x'), false}};
  std::string torn_bytes = EncodeJournalGroup(torn);
  // Cut at 30 bytes, the second group lacks its end and must be left out. Were it applied, history
  // record 1 would turn from 'h' to 'x'.
  std::string journal = EncodeJournalGroup(complete) + torn_bytes.substr(0, 30);
  WriteFileBytes(File(kJournalFile), journal);

  Snapshot snapshot = Take();

  EXPECT_EQ(*snapshot.Find(kHistoryFile),
            std::string(2 * kHistoryLength, 'h') + std::string(kHistoryLength, 'n'));
  EXPECT_EQ(*snapshot.Find(kWorkOrderFile), "");
  ASSERT_NE(snapshot.Find(kPartsFile), nullptr) << "a file the journal writes first";
  // Writing record 2 of an absent file leaves record 1 as a gap of zero bytes.
  EXPECT_EQ(*snapshot.Find(kPartsFile),
            std::string(PartRecord::kLength, '\0') + std::string(PartRecord::kLength, 'p'));
  // An absent file is nullptr, while the work orders emptied above stay in the image as an empty
  // string.
  EXPECT_EQ(snapshot.Find(kEquipmentFile), nullptr);
  EXPECT_EQ(snapshot.Find(kJournalFile), nullptr);
  // Reading changes nothing on the drive.
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(2 * kHistoryLength, 'h'));
  EXPECT_EQ(ReadFileBytes(File(kWorkOrderFile)), std::string(kOrderLength, 'w'));
  EXPECT_EQ(ReadFileBytes(File(kJournalFile)), journal);
  EXPECT_FALSE(testing::FileExists(File(kPartsFile)));
}

TEST_F(SnapshotTest, RefusesWhatIsNoDataFolderOrNoDataFile) {
  WriteFileBytes(File("elsewhere"), "x");
  struct Case {
    const char* name;
    std::function<std::string()> make;  // the folder to read
    const char* said;
  };
  // The cases share dir_ and run in order, each make() changing the folder only at its turn. The
  // last one removes the symlink first, or the refusal could name that file instead.
  const Case cases[] = {
      {"no folder", [&] { return File("missing"); }, "there is no folder"},
      {"a file as the folder", [&] { return File("elsewhere"); }, "there is no folder"},
      {"a data file that is a symlink",
       [&] {
         EXPECT_EQ(::symlink(File("elsewhere").c_str(), File(kPartsFile).c_str()), 0);
         return dir_.path();
       },
       "PM$PARTS.DAT is a symbolic link"},
      {"a data file that is a folder",
       [&] {
         ::unlink(File(kPartsFile).c_str());
         EXPECT_EQ(::mkdir(File(kHistoryFile).c_str(), 0755), 0);
         return dir_.path();
       },
       "PM$HISTY.DAT is not a regular file"},
  };
  for (const Case& c : cases) {
    Snapshot snapshot;
    std::string why;
    // Each of these is refused at the first look, without another pass, so `why` gives the real
    // reason and not the time-out's.
    EXPECT_FALSE(TakeSnapshot(c.make(), &snapshot, &why, std::chrono::milliseconds(50))) << c.name;
    EXPECT_NE(why.find(c.said), std::string::npos) << c.name << ": " << why;
  }
}

TEST_F(SnapshotTest, AWriterApplyingAGroupHoldsTheReaderBackUntilItIsDone) {
  WriteFileBytes(File(kHistoryFile), std::string(kHistoryLength, 'h'));
  int writer = ::open(File(kHistoryFile).c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_TRUE(LockForApplying(writer));
  Snapshot snapshot;
  std::string why;
  EXPECT_FALSE(TakeSnapshot(dir_.path(), &snapshot, &why, std::chrono::milliseconds(30)));
  EXPECT_NE(why.find("please try again"), std::string::npos) << why;
  // The descriptor stays open: the lock alone held the reader back, and the next copy succeeds
  // once it is dropped.
  UnlockApply(writer);
  EXPECT_EQ(*Take().Find(kHistoryFile), std::string(kHistoryLength, 'h'));
  ::close(writer);
}

TEST_F(SnapshotTest, AReaderCopyingHoldsTheWriterBackUntilItIsDone) {
  WriteFileBytes(File(kHistoryFile), std::string(kHistoryLength, 'h'));
  int reader = ::open(File(kHistoryFile).c_str(), O_RDONLY);
  int writer = ::open(File(kHistoryFile).c_str(), O_RDWR);
  ASSERT_TRUE(TryLockForReading(reader));
  std::atomic<bool> applying{false};
  std::thread apply([&] {
    EXPECT_TRUE(LockForApplying(writer));
    applying = true;
  });
  // Gives the thread time to reach the lock. A thread slow to start leaves `applying` false, so it
  // cannot make the check below fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(applying) << "the writer must wait while the reader copies";
  // Must come before the join, as the thread gets its lock only once this one is gone.
  UnlockApply(reader);
  apply.join();
  EXPECT_TRUE(applying);
  ::close(reader);
  ::close(writer);
}

// Delegates to a real file and, at its first write, runs a probe: what a
// reader finds while the journal puts a group on the files.
class ProbedFile : public RawFile {
 public:
  ProbedFile(std::unique_ptr<RawFile> file, std::function<void()> probe)
      : file_(std::move(file)), probe_(std::move(probe)) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    return file_->ReadAt(offset, length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    // The probe is emptied before it is called, so it runs once, and it runs ahead of the write,
    // when the group's bytes are not yet on this file.
    if (probe_) std::exchange(probe_, nullptr)();
    file_->WriteAt(offset, bytes);
  }
  uint64_t Size() override { return file_->Size(); }
  void Truncate(uint64_t size) override { file_->Truncate(size); }
  void Sync() override { file_->Sync(); }
  // Passed on so that the real file carries the lock: the probe's reader opens that file by its
  // path and has to meet the lock there.
  void LockForApply() override { file_->LockForApply(); }
  void UnlockAfterApply() noexcept override { file_->UnlockAfterApply(); }

 private:
  std::unique_ptr<RawFile> file_;
  std::function<void()> probe_;
};

TEST_F(SnapshotTest, NoCopyIsTakenWhileAGroupGoesOnTheFiles) {
  // Starts true, so that the test also fails if the probe is not run.
  bool copied_meanwhile = true;
  std::string why;
  Journal journal(dir_.path());
  RecordFile history(std::make_unique<ProbedFile>(OpenPosixFile(File(kHistoryFile)),
                                                  [&] {
                                                    Snapshot snapshot;
                                                    copied_meanwhile =
                                                        TakeSnapshot(dir_.path(), &snapshot, &why,
                                                                     std::chrono::milliseconds(30));
                                                  }),
                     kHistoryLength);
  history.JoinJournal(&journal, kHistoryFile);
  journal.BeginGroup();
  history.Write(1, std::string(kHistoryLength, 'g'));
  // The probe runs inside this call: the file is first written when the group commits, not at
  // Write() above. The copy tried there finds the file locked until its 30 ms are over.
  journal.CommitGroup();
  EXPECT_FALSE(copied_meanwhile) << "a reader copied the files half way through a group";
  EXPECT_NE(why.find("please try again"), std::string::npos) << why;
  EXPECT_EQ(*Take().Find(kHistoryFile), std::string(kHistoryLength, 'g'));
}

// A writer commits groups that each write the same letter into two files;
// every copy taken meanwhile holds one letter in both.
TEST_F(SnapshotTest, EveryCopyTakenWhileGroupsCommitHoldsWholeGroupsOnly) {
  std::atomic<bool> done{false};
  std::thread writer([&] {
    DataFiles files('C');
    files.Open({DataFile::kHistory, DataFile::kWorkOrders});
    for (int i = 0; i < 300; ++i) {
      // Neighbouring groups differ in their letter, i = 25 writing 'z' and i = 26 'a' again, so a
      // copy that mixes two of them shows.
      char letter = static_cast<char>('a' + i % 26);
      WriteGroup group(files);
      files.file(DataFile::kHistory).Write(1, std::string(kHistoryLength, letter));
      files.file(DataFile::kWorkOrders).Write(1, std::string(kOrderLength, letter));
      group.Commit();
      files.SyncAll();  // the journal removed after every group
    }
    files.CloseAll();
    done = true;
  });
  int copies = 0;
  while (!done && copies < 20000) {
    Snapshot snapshot = Take();
    ++copies;
    const std::string* history = snapshot.Find(kHistoryFile);
    const std::string* orders = snapshot.Find(kWorkOrderFile);
    if (!history || !orders || history->empty()) continue;  // before the first group
    // Once the history has bytes, the first group is in the image, so both files must hold exactly
    // one whole record.
    ASSERT_EQ(history->size(), kHistoryLength);
    ASSERT_EQ(orders->size(), kOrderLength);
    ASSERT_EQ((*history)[0], (*orders)[0]) << "copy " << copies << " holds half a group";
  }
  writer.join();
  // The last group has i = 299, and 299 % 26 = 13 gives 'n'.
  EXPECT_EQ((*Take().Find(kHistoryFile))[0], 'a' + 299 % 26);
}

// A restore stopped between its commit and its last rename leaves no one
// set under the names: no copy is taken until it is finished.
TEST(Snapshot, NoCopyWhileARestoreIsPutInPlace) {
  TempDir dir;
  testing::WriteFileBytes(dir / kControlFile, std::string(33, 'c'));
  // CopyOnce asks only whether the committed restore's file is there, so its text does not matter.
  // Each pass that finds it asks for another, until the 20 ms are over.
  testing::WriteFileBytes(dir / "RESTORE.SWP", "a committed restore");
  Snapshot snapshot;
  std::string why;
  EXPECT_FALSE(TakeSnapshot(dir.path(), &snapshot, &why, std::chrono::milliseconds(20)));
  EXPECT_FALSE(why.empty());
  ::unlink((dir / "RESTORE.SWP").c_str());
  EXPECT_TRUE(TakeSnapshot(dir.path(), &snapshot, &why, std::chrono::milliseconds(20))) << why;
  ASSERT_NE(snapshot.Find(kControlFile), nullptr);
}

// The reader on the file system in memory: a writer applying a group holds
// it back, and after a kill or a power cut at any change of a group the
// copy it takes is what the next open of the drive leaves on the files.
TEST(SnapshotInMemory, AWriterApplyingHoldsTheReaderBack) {
  MemoryFileSystem fs;
  fs.PutFile(std::string("drive/C/") + kHistoryFile, std::string(kHistoryLength, 'h'));
  std::unique_ptr<RawFile> writer = fs.OpenFile(std::string("drive/C/") + kHistoryFile);
  // TakeSnapshot opens a handle of its own on the same path, so the lock has to work between
  // handles of the file system in memory.
  writer->LockForApply();
  Snapshot snapshot;
  std::string why;
  EXPECT_FALSE(TakeSnapshot(fs, "drive/C", &snapshot, &why, std::chrono::milliseconds(20)));
  EXPECT_NE(why.find("please try again"), std::string::npos) << why;
  writer->UnlockAfterApply();
  ASSERT_TRUE(TakeSnapshot(fs, "drive/C", &snapshot, &why)) << why;
  EXPECT_EQ(*snapshot.Find(kHistoryFile), std::string(kHistoryLength, 'h'));
}

TEST(SnapshotInMemory, AFileThatCannotBeReadGivesNoCopyAndSaysWhich) {
  MemoryFileSystem fs;
  fs.PutFile(std::string("drive/C/") + kHistoryFile, std::string(kHistoryLength, 'h'));
  fs.PutFile(std::string("drive/C/") + kWorkOrderFile, std::string(kOrderLength, 'w'));
  fs.FailReadsOf(std::string("drive/C/") + kWorkOrderFile, kDiskMediaError);
  Snapshot snapshot;
  std::string why;
  EXPECT_FALSE(TakeSnapshot(fs, "drive/C", &snapshot, &why, std::chrono::milliseconds(20)));
  EXPECT_NE(why.find(kWorkOrderFile), std::string::npos) << why;
  // A Condition ends the attempt at once with its own text in `why`, so the time-out's wording
  // must not appear.
  EXPECT_EQ(why.find("please try again"), std::string::npos) << "no pass can read it: " << why;
}

TEST(SnapshotInMemory, AfterAStopAtAnyChangeTheCopyIsWhatTheNextOpenLeaves) {
  ::setenv("ZOL_DRIVE_C", "drive/C", 1);
  auto lay = [](MemoryFileSystem& fs) {
    fs.PutFile(std::string("drive/C/") + kHistoryFile, std::string(2 * kHistoryLength, 'h'));
    fs.PutFile(std::string("drive/C/") + kWorkOrderFile, std::string(kOrderLength, 'w'));
  };
  auto open_files = [](DataFiles& files) {
    files.Open({DataFile::kHistory, DataFile::kWorkOrders});
  };
  // One group over both files: record 3 goes after the history's two, and the only work order is
  // overwritten. Opening and closing are inside too, so a stop can fall there as well.
  auto group = [&](MemoryFileSystem& fs) {
    DataFiles files('C', fs);
    open_files(files);
    WriteGroup writes(files);
    files.file(DataFile::kHistory).Write(3, std::string(kHistoryLength, 'H'));
    files.file(DataFile::kWorkOrders).Write(1, std::string(kOrderLength, 'W'));
    writes.Commit();
    files.CloseAll();
  };
  long changes = 0;
  {
    MemoryFileSystem fs;
    lay(fs);
    group(fs);
    // A run to the end gives the upper bound of the loop below, which so follows the journal if it
    // takes more or fewer steps.
    changes = fs.changes();
  }
  for (bool power_cut : {false, true}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE(std::string(power_cut ? "power cut" : "kill") + " at change " +
                   std::to_string(at));
      MemoryFileSystem fs;
      lay(fs);
      fs.KillAt(at, true);
      // Also proves that change number `at` is reached, since a run that ended before it would not
      // throw. The exception unwinds through the group and its files, so their destructors run
      // before Restart().
      EXPECT_THROW(group(fs), MemoryFileSystem::Killed);
      if (power_cut) fs.LosePower();
      fs.Restart();
      Snapshot snapshot;
      std::string why;
      ASSERT_TRUE(TakeSnapshot(fs, "drive/C", &snapshot, &why)) << why;
      {
        // Opened only after the copy is taken: opening applies a waiting journal to the files, and
        // the copy has to manage that by itself.
        DataFiles files('C', fs);
        open_files(files);
        files.CloseAll();
      }
      for (const char* name : {kHistoryFile, kWorkOrderFile}) {
        ASSERT_NE(snapshot.Find(name), nullptr) << name;
        // Compared with the reopened files and not with fixed bytes, because the old state or the
        // new one is right depending on where the stop fell.
        EXPECT_EQ(*snapshot.Find(name), fs.Bytes(std::string("drive/C/") + name)) << name;
      }
    }
  }
  ::unsetenv("ZOL_DRIVE_C");
}

// The one image of a folder, taken from the folder or from its files held
// in memory: the same bytes, the same note of the journal, and records
// read from it as the record files read them.
TEST(SnapshotOfFiles, IsTheImageTheFolderGives) {
  JournalGroup group = {{kHistoryFile, 3, std::string(kHistoryLength, 'n'), false}};
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    bool journal_present;
    size_t journal_groups;
    long history_records;
  };
  // One whole record and four bytes of a second, 25 in all: RecordCount gives (25 + 20) / 21 = 2.
  // With record 3 from the journal the file has 63 bytes, and (63 + 20) / 21 = 3.
  const std::string history = std::string(kHistoryLength, 'h') + "torn";
  const Case cases[] = {
      {"no journal", {{kHistoryFile, history}}, false, 0, 2},
      {"a journal of one group",
       {{kHistoryFile, history}, {kJournalFile, EncodeJournalGroup(group)}},
       true,
       1,
       3},
      {"a journal without a complete group",
       {{kHistoryFile, history}, {kJournalFile, EncodeJournalGroup(group).substr(0, 9)}},
       true,
       0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem fs;
    fs.PutFolder("drive/C");
    for (const auto& [name, bytes] : c.files) fs.PutFile("drive/C/" + name, bytes);
    Snapshot from_folder;
    std::string why;
    ASSERT_TRUE(TakeSnapshot(fs, "drive/C", &from_folder, &why)) << why;
    Snapshot from_files = SnapshotOfFiles(c.files);
    for (const Snapshot* image : {&from_folder, &from_files}) {
      EXPECT_EQ(image->files, from_folder.files);
      EXPECT_FALSE(image->exists(kJournalFile));
      // Presence is noted apart from the groups: nine bytes of a journal count as present with 0
      // groups.
      EXPECT_EQ(image->journal_present, c.journal_present);
      EXPECT_EQ(image->journal_groups, c.journal_groups);
      EXPECT_EQ(image->RecordCount(kHistoryFile), c.history_records);
      EXPECT_EQ(image->Record(kHistoryFile, 1), std::string(kHistoryLength, 'h'));
      EXPECT_EQ(image->Record(kHistoryFile, 2), "torn" + std::string(kHistoryLength - 4, '\0'));
      // Record 4 would start at byte 63, at or past the end in every case, and reads as zero bytes
      // instead of failing.
      EXPECT_EQ(image->Record(kHistoryFile, 4), std::string(kHistoryLength, '\0'));
      EXPECT_EQ(image->bytes(kPartsFile), "");
      EXPECT_FALSE(image->exists(kPartsFile));
    }
  }
}

}  // namespace
}  // namespace zol
