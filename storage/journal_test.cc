/*
 * Runs groups of writes against real files on a scratch drive and against files in memory that
 * fail on a chosen write, and compares what a reader sees through the group with the bytes on the
 * file. The drive tests use a WriteGroup: writes are held while it is open, Commit puts them on
 * the files, and leaving its scope without Commit drops them. The later tests join RecordFiles to
 * a Journal by hand, so that one write counter can span several files. After a commit the journal
 * stays until a sync, a close or a write outside any group settles it, and several tests look at
 * it in between.
 */
#include "storage/journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "base/condition.h"
#include "base/records.h"
#include "storage/data_files.h"
#include "storage/journal_recovery.h"
#include "storage/record_file.h"
#include "storage/write_group.h"
#include "tests/scratch_drive.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

using DriveTest = testing::ScratchDriveTest;

TEST_F(DriveTest, AGroupChangesNoFileBeforeItsCommitAndReadsBackItsOwnWrites) {
  // Put there before the drive opens, because a RecordFile remembers the length it has once asked
  // for and would not notice bytes added behind its back.
  WriteFileBytes(File(kHistoryFile), std::string(21, 'a'));
  auto files = OpenDrive();
  RecordFile& history = files->file(DataFile::kHistory);
  {
    WriteGroup group(*files);
    history.Write(2, std::string(21, 'b'));
    history.Write(1, "short");  // padded with zero bytes as ever
    std::string bytes;
    ASSERT_TRUE(history.Read(2, &bytes));
    EXPECT_EQ(bytes, std::string(21, 'b'));
    ASSERT_TRUE(history.Read(1, &bytes));
    EXPECT_EQ(bytes, "short" + std::string(16, '\0'));
    // Record 3 starts at offset 42, which is the length with the group's two records laid over the
    // file, so Read stops there without asking the journal.
    EXPECT_FALSE(history.Read(3, &bytes));
    EXPECT_EQ(history.RecordCount(), 2);
    EXPECT_EQ(history.ReadAll(), "short" + std::string(16, '\0') + std::string(21, 'b'));
    // Read by path and not through `history`, whose own reads would show the held writes.
    EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'a')) << "not yet written";
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)),
            "short" + std::string(16, '\0') + std::string(21, 'b'));
  EXPECT_TRUE(JournalExists()) << "until the files are synced";
  // Until this sync the journal is the copy from which a later open can write the group again, so
  // it may go only afterwards.
  files->SyncAll();
  EXPECT_FALSE(JournalExists());
}

TEST_F(DriveTest, ARecordWrittenTwiceInAGroupIsWrittenOnceWithItsLastBytes) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->file(DataFile::kHistory).Write(1, std::string(21, 'a'));
    files->file(DataFile::kHistory).Write(2, std::string(21, 'b'));
    files->file(DataFile::kHistory).Write(1, std::string(21, 'c'));
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'c') + std::string(21, 'b'));
  std::vector<JournalGroup> journal = ReadJournal(dir_.path());
  ASSERT_EQ(journal.size(), 1u);
  // Three writes leave two entries: the second write of record 1 replaces the first and takes its
  // place at the end, which gives the order 2, 1.
  ASSERT_EQ(journal[0].size(), 2u);
  EXPECT_EQ(journal[0][0].record, 2);
  EXPECT_EQ(journal[0][1].record, 1);
  EXPECT_EQ(journal[0][1].bytes, std::string(21, 'c'));
}

TEST_F(DriveTest, AGroupGivenUpWritesNothingAndItsRegistrationsAreForgotten) {
  auto files = OpenDrive();
  std::string part = "AB1", none_1, none_2;
  {
    WriteGroup group(*files);
    EXPECT_EQ(files->index().RegisterIdentifier(part, none_1, none_2), 1);
    files->parts().Write(1, PartRecord());
  }
  EXPECT_EQ(ReadFileBytes(File(kIndexFile)), "");
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), "");
  EXPECT_FALSE(JournalExists());
  // Set afresh, so that the lookup does not depend on what the registration left in the string.
  part = "AB1";
  // Asked of the same open drive, so a registration that lived on in memory would show here even
  // though both files are empty.
  EXPECT_EQ(files->index().FindRecordNumber(part, none_1, none_2), 0);
}

TEST_F(DriveTest, AGroupInsideAGroupJoinsIt) {
  auto files = OpenDrive();
  {
    WriteGroup outer(*files);
    files->file(DataFile::kHistory).Write(1, std::string(21, 'o'));
    {
      WriteGroup inner(*files);
      files->file(DataFile::kHistory).Write(2, std::string(21, 'i'));
      inner.Commit();
    }
    EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), "") << "the inner commit writes nothing yet";
    outer.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'o') + std::string(21, 'i'));
  {
    WriteGroup outer(*files);
    files->file(DataFile::kHistory).Write(3, std::string(21, 'x'));
    { WriteGroup inner(*files); }  // given up
    // Still called, but record 3 does not reach the file: the inner group that ended without
    // Commit has already given up the writes of the outer one.
    outer.Commit();
  }
  EXPECT_EQ(files->file(DataFile::kHistory).RecordCount(), 2)
      << "a group given up inside gives up the whole";
}

TEST_F(DriveTest, AClearInAGroupIsHeldLikeAWrite) {
  WriteFileBytes(File(kWorkOrderFile), std::string(2 * 211, 'w'));
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->file(DataFile::kWorkOrders).Clear();
    files->file(DataFile::kWorkOrders).Write(2, std::string(211, 'n'));
    std::string bytes;
    // The held length is 422 bytes, so record 1 exists although the group never wrote it. The
    // journal has to answer kCleared for it; otherwise the 'w' bytes still on the file would come
    // through.
    ASSERT_TRUE(files->file(DataFile::kWorkOrders).Read(1, &bytes));
    EXPECT_EQ(bytes, std::string(211, '\0'));
    EXPECT_EQ(ReadFileBytes(File(kWorkOrderFile)).size(), 2 * 211u);
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kWorkOrderFile)), std::string(211, '\0') + std::string(211, 'n'));
}

// Each read inside a group sees the last of the group's writes and clears
// before it: rewrites of one record, a clear, and writes after the clear.
TEST_F(DriveTest, AReadInAGroupSeesItsLastWriteSinceTheLastClear) {
  const std::string a(21, 'a'), b(21, 'b'), c(21, 'c'), zero(21, '\0');
  WriteFileBytes(File(kHistoryFile), a + b + c);
  auto files = OpenDrive();
  RecordFile& history = files->file(DataFile::kHistory);
  RecordFile& parts = files->file(DataFile::kParts);
  struct Step {
    char write;  // 'C' clears, else record `record` is written with it
    long record;
    std::vector<std::string> reads;  // records 1..4 as read after the step; "" for none
    long count;
  };
  // The clear drops the count to 0, and writing record 3 after it makes the length 63 bytes, so
  // the skipped record 2 reads as zeros and not as its old 'y'. Rewriting record 1 last leaves the
  // count at 3.
  const std::vector<Step> steps = {
      {'x', 2, {a, std::string(21, 'x'), c, ""}, 3},
      {'y', 2, {a, std::string(21, 'y'), c, ""}, 3},
      {'C', 0, {"", "", "", ""}, 0},
      {'z', 1, {std::string(21, 'z'), "", "", ""}, 1},
      {'q', 3, {std::string(21, 'z'), zero, std::string(21, 'q'), ""}, 3},
      {'w', 1, {std::string(21, 'w'), zero, std::string(21, 'q'), ""}, 3},
  };
  WriteGroup group(*files);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (step.write == 'C') {
      history.Clear();
    } else {
      history.Write(step.record, std::string(21, step.write));
    }
    // Its record numbers overlap those of the history file, so a lookup that went by number alone
    // would find the wrong bytes.
    parts.Write(static_cast<long>(i) + 1, std::string(564, 'p'));  // another file between
    // Record 4 lies one past the longest length that these steps reach, so it must be refused
    // after each of them.
    for (long n = 1; n <= 4; ++n) {
      std::string bytes;
      const std::string& want = step.reads[static_cast<size_t>(n - 1)];
      EXPECT_EQ(history.Read(n, &bytes), !want.empty()) << "step " << i << " record " << n;
      if (!want.empty()) {
        EXPECT_EQ(bytes, want) << "step " << i << " record " << n;
      }
    }
    EXPECT_EQ(history.RecordCount(), step.count) << "step " << i;
  }
  // ReadAll lays the whole group over the file's bytes in one pass, where Read looks up a single
  // record; the two must agree.
  EXPECT_EQ(history.ReadAll(), std::string(21, 'w') + zero + std::string(21, 'q'));
  group.Commit();
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'w') + zero + std::string(21, 'q'));
}

TEST_F(DriveTest, ClosingTheFilesRemovesTheJournalAndGivesUpAnOpenGroup) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->file(DataFile::kHistory).Write(1, std::string(21, 'h'));
    group.Commit();
  }
  // Outlives CloseAll, so its destructor runs when the files are already closed, though before
  // `files` itself is destroyed.
  WriteGroup open_group(*files);
  files->file(DataFile::kParts).Write(1, std::string(564, 'x'));
  files->CloseAll();
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'h'));
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), "");
}

TEST_F(DriveTest, AWriteOutsideAGroupSettlesTheJournalFirst) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->file(DataFile::kHistory).Write(1, std::string(21, 'g'));
    group.Commit();
  }
  ASSERT_TRUE(JournalExists());
  // No group is open, so HoldWrite declines and Write calls BeforeDirectWrite, which must settle
  // the journal before the 'd' bytes go to the file.
  files->file(DataFile::kHistory).Write(1, std::string(21, 'd'));
  EXPECT_FALSE(JournalExists()) << "a later open must not write the group over this write";
  files.reset();
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'd'));
}

// A file in memory that fails, as a full disk does, on its k-th write.
class FailingFile : public RawFile {
 public:
  // Keeps references to both arguments, so they must outlive the file. Files given the same
  // counter count their writes together.
  FailingFile(std::string* bytes, int* writes_left) : bytes_(*bytes), writes_left_(*writes_left) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    // Also keeps substr from throwing on an offset past the end.
    if (offset >= bytes_.size()) return "";
    return bytes_.substr(offset, length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    // Compared before it is lowered: 0 fails the first write, 1 the second. After the failure the
    // counter is negative and does not come back to 0, so the writes that take the group back
    // succeed.
    if (writes_left_-- == 0) {
      // Half the record reaches the file before the disk is full.
      std::string half = bytes.substr(0, bytes.size() / 2);
      // For a 21-byte record at offset 42, 10 bytes arrive and the file grows to 52, a torn record
      // that the caller has to cut off.
      if (bytes_.size() < offset + half.size()) bytes_.resize(offset + half.size(), '\0');
      bytes_.replace(offset, half.size(), half);
      throw Condition(kDiskFull, "disk full");
    }
    // Grown first, with zeros over any gap, because replace throws on an offset past the end.
    if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), '\0');
    bytes_.replace(offset, bytes.size(), bytes);
  }
  uint64_t Size() override { return bytes_.size(); }
  void Truncate(uint64_t size) override { bytes_.resize(size); }
  void Sync() override {}

 private:
  std::string& bytes_;
  int& writes_left_;
};

TEST(JournalFault, AGroupThatMeetsAFullDiskIsTakenBackWhole) {
  // A completed ticket: the part rewritten in place, a history record appended.
  const std::string part_before(564, 'p'), history_before(2 * 21, 'h');
  // The commit makes one write to each file. At 0 the first of them fails; at 1 one file has
  // already been changed whole and must be put back too.
  for (int fail_at = 0; fail_at < 2; ++fail_at) {
    SCOPED_TRACE(fail_at);
    TempDir dir;
    std::string parts = part_before, history = history_before;
    int writes_left = fail_at;
    // Declared before the record files, whose destructors call Forget on it, so it must be
    // destroyed after them.
    Journal journal(dir.path());
    RecordFile part_file(std::make_unique<FailingFile>(&parts, &writes_left), 564);
    RecordFile history_file(std::make_unique<FailingFile>(&history, &writes_left), 21);
    // Until a file has joined, its writes go straight to the file, past any group.
    part_file.JoinJournal(&journal, kPartsFile);
    history_file.JoinJournal(&journal, kHistoryFile);
    bool dropped = false;
    journal.SetOnWritesDropped([&dropped] { dropped = true; });
    journal.BeginGroup();
    part_file.Write(1, std::string(564, 'P'));
    history_file.Write(3, std::string(21, 'H'));
    try {
      journal.CommitGroup();
      ADD_FAILURE() << "the full disk was not reported";
    } catch (const Condition& c) {
      EXPECT_EQ(c.code(), kDiskFull);
    }
    // A part torn in place has 282 of its 564 bytes replaced without growing the file, so cutting
    // to length cannot mend it; the old bytes must be written back.
    EXPECT_EQ(parts, part_before);
    EXPECT_EQ(history, history_before);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(journal.pending());
    EXPECT_FALSE(FileExists(dir / kJournalFile)) << "nothing left to write again";
    // The files work on: the next group goes through whole.
    writes_left = 100;
    journal.BeginGroup();
    history_file.Write(3, std::string(21, 'N'));
    journal.CommitGroup();
    // The refused 'H' must not be carried over into this group.
    EXPECT_EQ(history, history_before + std::string(21, 'N'));
  }
}

TEST(JournalApply, AdjacentRecordsOfAGroupGoToTheFileInOneWrite) {
  TempDir dir;
  std::string history = std::string(21, 'a') + std::string(21, 'b');
  int writes_left = 100;
  Journal journal(dir.path());
  RecordFile history_file(std::make_unique<FailingFile>(&history, &writes_left), 21);
  history_file.JoinJournal(&journal, kHistoryFile);
  journal.BeginGroup();
  // Written out of order on purpose: the commit has to sort records 1 to 3 into one run of 63
  // bytes at offset 0. Record 6 starts at offset 105 and cannot join it.
  history_file.Write(3, std::string(21, 'C'));
  history_file.Write(1, std::string(21, 'A'));
  history_file.Write(2, std::string(21, 'B'));
  history_file.Write(6, std::string(21, 'F'));  // beyond the end, past a gap
  history_file.Write(3, std::string(21, 'D'));  // the last bytes of a record win
  journal.CommitGroup();
  EXPECT_EQ(history, std::string(21, 'A') + std::string(21, 'B') + std::string(21, 'D') +
                         std::string(2 * 21, '\0') + std::string(21, 'F'));
  EXPECT_EQ(writes_left, 98) << "records 1 to 3 in one write, record 6 in another";
  std::vector<JournalGroup> on_journal = ReadJournal(dir.path());
  ASSERT_EQ(on_journal.size(), 1u);
  ASSERT_EQ(on_journal[0].size(), 4u) << "the journal keeps the order of the writes";
  // Five writes leave four entries, since the second write of record 3 removes the first and goes
  // to the end.
  EXPECT_EQ(on_journal[0][0].record, 1);
  EXPECT_EQ(on_journal[0][1].record, 2);
  EXPECT_EQ(on_journal[0][2].record, 6);
  EXPECT_EQ(on_journal[0][3].record, 3);
  EXPECT_EQ(on_journal[0][3].bytes, std::string(21, 'D'));
}

TEST(JournalApply, AFullDiskInTheMiddleOfARunOfRecordsTakesTheGroupBackWhole) {
  const std::string history_before = std::string(21, 'a') + std::string(21, 'b');
  const std::string work_orders_before(211, 'w');
  // The commit makes three writes: the run, the work order and the lone record. Each value of
  // `fail_at` stops one of them.
  for (int fail_at = 0; fail_at < 3; ++fail_at) {
    SCOPED_TRACE(fail_at);
    TempDir dir;
    std::string history = history_before, work_orders = work_orders_before;
    int writes_left = fail_at;
    Journal journal(dir.path());
    RecordFile history_file(std::make_unique<FailingFile>(&history, &writes_left), 21);
    RecordFile order_file(std::make_unique<FailingFile>(&work_orders, &writes_left), 211);
    history_file.JoinJournal(&journal, kHistoryFile);
    order_file.JoinJournal(&journal, kWorkOrderFile);
    journal.BeginGroup();
    // A run over the end of the file (records 2 to 4), one on a file
    // emptied first, and a lone record after a gap.
    for (long n = 2; n <= 4; ++n)
      history_file.Write(n, std::string(21, static_cast<char>('0' + n)));
    // Emptying goes through Truncate, which the counter does not see. Taking it back needs the 211
    // old bytes, saved before the file is cut.
    order_file.Clear();
    order_file.Write(1, std::string(211, 'N'));
    history_file.Write(7, std::string(21, '7'));
    EXPECT_THROW(journal.CommitGroup(), Condition);
    // If the run itself fails, 31 of its 63 bytes land at offset 21, over all of record 2 and into
    // record 3. Cutting the file back to 42 bytes removes the tail, but record 2 must still be
    // restored to 'b'.
    EXPECT_EQ(history, history_before);
    EXPECT_EQ(work_orders, work_orders_before);
    EXPECT_FALSE(FileExists(dir / kJournalFile));
  }
}

}  // namespace
}  // namespace zol
