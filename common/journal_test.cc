/*
 * Checks the journal from its bytes up to the files of a drive. The format tests encode groups in
 * memory and decode them whole, cut short or altered. The drive tests go through DataFiles on a
 * scratch folder: a WriteGroup collects writes, Commit puts them in the journal and the data
 * files, and SyncAll or CloseAll then removes the journal, so a test that reads the journal does
 * so before either. The remaining tests join RecordFiles to a Journal directly, over byte strings
 * in memory, where a write counter shared by the files picks the write that fails.
 */
#include "common/journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "common/condition.h"
#include "common/data_files.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/write_group.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Lowest byte first whatever the machine's own order: 33 gives the bytes 21 00 00 00 in hex.
std::string Le32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// An entry for one whole record. The length comes from the file's name, since an entry of another
// length is refused on decoding.
JournalEntry Write(const std::string& file, long record, char fill) {
  return {file, record, std::string(RecordLengthOf(file), fill), false};
}

TEST(JournalFormat, AGroupIsLaidOutFieldByField) {
  JournalGroup group = {Write(kControlFile, 1, 'C'), {kWorkOrderFile, 0, "", true}};
  std::string bytes = EncodeJournalGroup(group);
  // The count of entries follows the opening mark. Each entry is then a length byte (0x0C for the
  // 12 characters of the name), the name, a clear flag, the record number, the byte count and the
  // bytes. The zero flag is added as a char because a zero inside a literal would end the string
  // there. A clear has record 0 and no bytes.
  std::string expected = std::string("ZOLGROUP") + Le32(2) +
                         "\x0C"
                         "PM$CNTRL.DAT" +
                         '\0' + Le32(1) + Le32(33) + std::string(33, 'C') +
                         "\x0C"
                         "PM$REPRT.DAT" +
                         '\x01' + Le32(0) + Le32(0);
  // Between the entries and the closing mark stand four more bytes. Their value is not compared
  // here, only their room, but the decoding below has to accept them.
  ASSERT_EQ(bytes.size(), expected.size() + 4 + 8);
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "COMPLETE");
  std::vector<JournalGroup> decoded = DecodeJournal(bytes);
  // The sizes are asserted rather than expected, so that a short result ends the test before the
  // indexing below runs past it.
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_EQ(decoded[0].size(), 2u);
  EXPECT_EQ(decoded[0][0].file_name, kControlFile);
  EXPECT_EQ(decoded[0][0].record, 1);
  EXPECT_EQ(decoded[0][0].bytes, std::string(33, 'C'));
  EXPECT_FALSE(decoded[0][0].clear);
  EXPECT_EQ(decoded[0][1].file_name, kWorkOrderFile);
  EXPECT_TRUE(decoded[0][1].clear);
}

TEST(JournalFormat, TheCheckIsTheZipCrc32) {
  // The standard check value of the zip CRC-32 for "123456789".
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  // With no bytes taken in, the starting value of all ones is only complemented, which gives 0.
  EXPECT_EQ(Crc32("", 0), 0u);
  // Eight bytes at a time and the bytes after them agree with the CRC taken
  // a bit at a time, whatever the length and alignment.
  auto bit_by_bit = [](const std::string& text) {
    // The slow reference: start from all ones, take in each byte at the low end, shift right eight
    // times with the reflected polynomial, and complement at the end.
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : text) {
      // Through unsigned char, as a negative char would be sign-extended and change the upper 24
      // bits too.
      crc ^= static_cast<unsigned char>(c);
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  std::string text;
  // The values wrap past 255 (200, 237, 18, ...), so bytes above and below 128 are mixed.
  for (int i = 0; i < 40; ++i) text.push_back(static_cast<char>(i * 37 + 200));
  // Three starting points with each length that fits, 0 included: 41 + 40 + 39 = 120 pieces, with
  // tails of 0 to 7 bytes after the groups of eight.
  for (size_t start = 0; start < 3; ++start) {
    for (size_t length = 0; start + length <= text.size(); ++length) {
      std::string piece = text.substr(start, length);
      EXPECT_EQ(Crc32(text.data() + start, length), bit_by_bit(piece)) << start << " " << length;
    }
  }
}

TEST(JournalFormat, OnlyCompleteGroupsAreRead) {
  std::string first = EncodeJournalGroup({Write(kPartsFile, 3, 'P'), Write(kIndexFile, 3, 'I')});
  std::string second = EncodeJournalGroup({Write(kHistoryFile, 101, 'H')});
  std::string journal = first + second;
  // Every length the file can have been cut at by a stop while it was written.
  for (size_t length = 0; length <= journal.size(); ++length) {
    // A cut exactly at the end of the first group still yields that group. The second one counts
    // only at the full length, so even one byte missing from its closing mark drops it.
    size_t expected = length < first.size() ? 0 : length < journal.size() ? 1 : 2;
    EXPECT_EQ(DecodeJournal(journal.substr(0, length)).size(), expected) << length;
  }
  // Any byte changed in the first group makes it and all after it unusable.
  for (size_t at = 0; at < first.size(); at += 7) {
    std::string damaged = journal;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_EQ(DecodeJournal(damaged).size(), 0u) << at;
  }
}

TEST(JournalFormat, ForeignEntriesAreRefused) {
  struct Case {
    const char* name;
    JournalEntry entry;
  };
  // A history record is 21 bytes, so 20 and 22 are the nearest wrong lengths. A clear stands for
  // the whole file and has to carry record 0.
  const Case cases[] = {
      {"unknown file", {"PM$OTHER.DAT", 1, std::string(21, 'x'), false}},
      {"record 0", {kHistoryFile, 0, std::string(21, 'x'), false}},
      {"record cut short", {kHistoryFile, 1, std::string(20, 'x'), false}},
      {"record too long", {kHistoryFile, 1, std::string(22, 'x'), false}},
      {"a clear with a record", {kHistoryFile, 4, "", true}},
  };
  for (const Case& c : cases) {
    // The entries go through the encoder itself, so the refusal has to come from what the entry
    // says and not from broken framing.
    EXPECT_TRUE(DecodeJournal(EncodeJournalGroup({c.entry})).empty()) << c.name;
  }
  EXPECT_TRUE(DecodeJournal("not a journal at all").empty());
}

// The drive C of the tests is a scratch folder.
class DriveTest : public ::testing::Test {
 protected:
  // dir_ is a member and so exists before this body runs. The variable has to be set before a
  // DataFiles is made for drive C, or the test would not work in the scratch folder.
  DriveTest() { ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1); }
  ~DriveTest() override { ::unsetenv("ZOL_DRIVE_C"); }
  std::string File(const std::string& name) const { return dir_ / name; }
  bool JournalExists() const { return FileExists(File(kJournalFile)); }
  // Opening also writes back and removes a journal found in the folder, so a test lays its files
  // and journal down before calling this. The control file is not among those opened.
  std::unique_ptr<DataFiles> OpenDrive() {
    auto files = std::make_unique<DataFiles>('C');
    files->Open({DataFile::kParts, DataFile::kEquipment, DataFile::kIndex, DataFile::kHistory,
                 DataFile::kWorkOrders});
    return files;
  }
  TempDir dir_;
};

TEST_F(DriveTest, AGroupChangesNoFileBeforeItsCommitAndReadsBackItsOwnWrites) {
  WriteFileBytes(File(kHistoryFile), std::string(21, 'a'));
  auto files = OpenDrive();
  RecordFile& history = files->history();
  {
    WriteGroup group(*files);
    // Record 2 lies past the one record on the disk, and record 1 replaces it, so the reads below
    // cover both an appended and an overwritten record while the group is open.
    history.Write(2, std::string(21, 'b'));
    history.Write(1, "short");  // padded with zero bytes as ever
    std::string bytes;
    ASSERT_TRUE(history.Read(2, &bytes));
    EXPECT_EQ(bytes, std::string(21, 'b'));
    ASSERT_TRUE(history.Read(1, &bytes));
    EXPECT_EQ(bytes, "short" + std::string(16, '\0'));
    EXPECT_FALSE(history.Read(3, &bytes));
    // The count includes the pending record 2, though the file on the disk still holds a single
    // record.
    EXPECT_EQ(history.RecordCount(), 2);
    EXPECT_EQ(history.ReadAll(), "short" + std::string(16, '\0') + std::string(21, 'b'));
    EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'a')) << "not yet written";
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)),
            "short" + std::string(16, '\0') + std::string(21, 'b'));
  EXPECT_TRUE(JournalExists()) << "until the files are synced";
  files->SyncAll();
  EXPECT_FALSE(JournalExists());
}

TEST_F(DriveTest, ARecordWrittenTwiceInAGroupIsWrittenOnceWithItsLastBytes) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->history().Write(1, std::string(21, 'a'));
    files->history().Write(2, std::string(21, 'b'));
    files->history().Write(1, std::string(21, 'c'));
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'c') + std::string(21, 'b'));
  // The files have not been synced yet, so the journal of the committed group is still there to be
  // read.
  std::vector<JournalGroup> journal = ReadJournal(dir_.path());
  ASSERT_EQ(journal.size(), 1u);
  ASSERT_EQ(journal[0].size(), 2u);
  // Writing record 1 again drops its first entry and puts the new one at the end, so the order is
  // 2, 1 and not 1, 2.
  EXPECT_EQ(journal[0][0].record, 2);
  EXPECT_EQ(journal[0][1].record, 1);
  EXPECT_EQ(journal[0][1].bytes, std::string(21, 'c'));
}

TEST_F(DriveTest, AGroupGivenUpWritesNothingAndItsRegistrationsAreForgotten) {
  auto files = OpenDrive();
  std::string part = "AB1", none_1, none_2;
  {
    // The block ends without a Commit, and the group's destructor then gives the writes up.
    WriteGroup group(*files);
    EXPECT_EQ(files->index().RegisterIdentifier(part, none_1, none_2), 1);
    files->parts().Write(1, PartRecord().Encode());
  }
  EXPECT_EQ(ReadFileBytes(File(kIndexFile)), "");
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), "");
  EXPECT_FALSE(JournalExists());
  // Set anew, so that the lookup does not depend on what the registration left in the variable.
  part = "AB1";
  // The index also answers from memory. Had the registration stayed there, AB1 would lead to
  // record 1, which was never written; 0 means not found.
  EXPECT_EQ(files->index().FindRecordNumber(part, none_1, none_2), 0);
}

TEST_F(DriveTest, AGroupInsideAGroupJoinsIt) {
  auto files = OpenDrive();
  {
    WriteGroup outer(*files);
    files->history().Write(1, std::string(21, 'o'));
    {
      WriteGroup inner(*files);
      files->history().Write(2, std::string(21, 'i'));
      inner.Commit();
    }
    EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), "") << "the inner commit writes nothing yet";
    outer.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'o') + std::string(21, 'i'));
  {
    WriteGroup outer(*files);
    files->history().Write(3, std::string(21, 'x'));
    { WriteGroup inner(*files); }  // given up
    // This commit returns normally but writes nothing: the inner group ended without its own
    // commit, so record 3 is dropped and the two records from before remain.
    outer.Commit();
  }
  EXPECT_EQ(files->history().RecordCount(), 2) << "a group given up inside gives up the whole";
}

TEST_F(DriveTest, AClearInAGroupIsHeldLikeAWrite) {
  WriteFileBytes(File(kWorkOrderFile), std::string(2 * 211, 'w'));
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->work_orders().Clear();
    files->work_orders().Write(2, std::string(211, 'n'));
    std::string bytes;
    // Record 1 was not written after the clear, yet it lies below record 2 and so exists. It reads
    // as zero bytes, not as the old 'w' still on the disk.
    ASSERT_TRUE(files->work_orders().Read(1, &bytes));
    EXPECT_EQ(bytes, std::string(211, '\0'));
    EXPECT_EQ(ReadFileBytes(File(kWorkOrderFile)).size(), 2 * 211u);
    group.Commit();
  }
  EXPECT_EQ(ReadFileBytes(File(kWorkOrderFile)), std::string(211, '\0') + std::string(211, 'n'));
}

TEST_F(DriveTest, TheNextOpenWritesTheCompleteGroupsOfAStoppedRunAndIgnoresATornOne) {
  WriteFileBytes(File(kPartsFile), std::string(564, 'p'));
  WriteFileBytes(File(kIndexFile), std::string(15, 'i'));
  std::string complete = EncodeJournalGroup(
      {Write(kIndexFile, 2, 'J'), Write(kPartsFile, 2, 'Q'), Write(kEquipmentFile, 1, 'E')});
  std::string torn = EncodeJournalGroup({Write(kHistoryFile, 1, 'H')});
  // Three bytes short, the second group lacks the end of its closing mark, as if the run had
  // stopped while writing it.
  WriteFileBytes(File(kJournalFile), complete + torn.substr(0, torn.size() - 3));
  auto files = OpenDrive();
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kIndexFile)), std::string(15, 'i') + std::string(15, 'J'));
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), std::string(564, 'p') + std::string(564, 'Q'));
  EXPECT_EQ(ReadFileBytes(File(kEquipmentFile)), std::string(214, 'E'))
      << "a file this program does not open is written too";
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), "");
  // One 15-byte slot was in the file and the journal adds the second; an index loaded before the
  // journal was written back would count 1.
  EXPECT_EQ(files->index().slot_count(), 2) << "the index is loaded after the journal";
}

TEST_F(DriveTest, AJournalOfNothingUsableIsRemoved) {
  // The opening mark is right but no valid group follows it, so the mark alone must not be enough
  // for anything to be written.
  WriteFileBytes(File(kJournalFile), "ZOLGROUP garbage");
  WriteFileBytes(File(kPartsFile), std::string(564, 'p'));
  EXPECT_EQ(RecoverJournal(dir_.path()), 0);
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), std::string(564, 'p'));
}

TEST_F(DriveTest, ClosingTheFilesRemovesTheJournalAndGivesUpAnOpenGroup) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->history().Write(1, std::string(21, 'h'));
    group.Commit();
  }
  // Not in a block of its own, so the group is still open when CloseAll runs. Declared after
  // files, it is destroyed first, while the DataFiles object still exists.
  WriteGroup open_group(*files);
  files->parts().Write(1, std::string(564, 'x'));
  files->CloseAll();
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'h'));
  EXPECT_EQ(ReadFileBytes(File(kPartsFile)), "");
}

TEST_F(DriveTest, AWriteOutsideAGroupSettlesTheJournalFirst) {
  auto files = OpenDrive();
  {
    WriteGroup group(*files);
    files->history().Write(1, std::string(21, 'g'));
    group.Commit();
  }
  // Without this the check after the direct write would prove nothing, as the journal might have
  // been gone already.
  ASSERT_TRUE(JournalExists());
  files->history().Write(1, std::string(21, 'd'));
  EXPECT_FALSE(JournalExists()) << "a later open must not write the group over this write";
  files.reset();
  EXPECT_EQ(ReadFileBytes(File(kHistoryFile)), std::string(21, 'd'));
}

// A file in memory that fails, as a full disk does, on its k-th write.
class FailingFile : public RawFile {
 public:
  // Both the bytes and the counter belong to the test and must outlive the file. Files given the
  // same counter share it, so it picks a write across all of them.
  FailingFile(std::string* bytes, int* writes_left) : bytes_(*bytes), writes_left_(*writes_left) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    // Reading past the end gives no bytes rather than an error, and substr would throw for an
    // offset beyond the size.
    if (offset >= bytes_.size()) return "";
    return bytes_.substr(offset, length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    // The value k lets k writes through and fails the next one. The counter then stands at -1 and
    // later writes succeed, which is what allows the journal to put the old bytes back after the
    // failure.
    if (writes_left_-- == 0) {
      // Half the record reaches the file before the disk is full.
      std::string half = bytes.substr(0, bytes.size() / 2);
      if (bytes_.size() < offset + half.size()) bytes_.resize(offset + half.size(), '\0');
      bytes_.replace(offset, half.size(), half);
      throw Condition(kDiskFull, "disk full");
    }
    // Grown first, because replace throws for an offset beyond the end. A gap is filled with zero
    // bytes: record 6 of 21 bytes starts at offset 105 and makes the file 126 bytes long.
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
  // At 0 the first write of the commit fails; at 1 the second does, when one file already holds
  // its new record and the other gets half of one.
  for (int fail_at = 0; fail_at < 2; ++fail_at) {
    SCOPED_TRACE(fail_at);
    TempDir dir;
    std::string parts = part_before, history = history_before;
    int writes_left = fail_at;
    Journal journal(dir.path());
    RecordFile part_file(std::make_unique<FailingFile>(&parts, &writes_left), 564);
    RecordFile history_file(std::make_unique<FailingFile>(&history, &writes_left), 21);
    // From here on the record file's writes in a group go to the journal under this name, which
    // also fixes the record length a reader of the journal will accept.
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
    EXPECT_EQ(parts, part_before);
    // Old bytes alone would not restore this file. The half record leaves 10 bytes after the
    // original 42, and they have to be cut off again.
    EXPECT_EQ(history, history_before);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(journal.pending());
    EXPECT_FALSE(FileExists(dir / kJournalFile)) << "nothing left to write again";
    // The files work on: the next group goes through whole.
    writes_left = 100;
    // The failed commit ended its group, so a new one can begin on the same Journal without any
    // other call.
    journal.BeginGroup();
    history_file.Write(3, std::string(21, 'N'));
    journal.CommitGroup();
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
  history_file.Write(3, std::string(21, 'C'));
  history_file.Write(1, std::string(21, 'A'));
  history_file.Write(2, std::string(21, 'B'));
  history_file.Write(6, std::string(21, 'F'));  // beyond the end, past a gap
  history_file.Write(3, std::string(21, 'D'));  // the last bytes of a record win
  journal.CommitGroup();
  // Records 4 and 5 were never written. Their zero bytes come from the file growing, not from a
  // write of their own, which is why two writes are enough.
  EXPECT_EQ(history, std::string(21, 'A') + std::string(21, 'B') + std::string(21, 'D') +
                         std::string(2 * 21, '\0') + std::string(21, 'F'));
  EXPECT_EQ(writes_left, 98) << "records 1 to 3 in one write, record 6 in another";
  std::vector<JournalGroup> on_journal = ReadJournal(dir.path());
  ASSERT_EQ(on_journal.size(), 1u);
  // Five writes leave four entries, as the first one of record 3 is replaced. The file is written
  // in record order instead, so record 3 joins 1 and 2 although its entry comes after that of
  // record 6.
  ASSERT_EQ(on_journal[0].size(), 4u) << "the journal keeps the order of the writes";
  EXPECT_EQ(on_journal[0][0].record, 1);
  EXPECT_EQ(on_journal[0][1].record, 2);
  EXPECT_EQ(on_journal[0][2].record, 6);
  EXPECT_EQ(on_journal[0][3].record, 3);
  EXPECT_EQ(on_journal[0][3].bytes, std::string(21, 'D'));
}

TEST(JournalApply, AFullDiskInTheMiddleOfARunOfRecordsTakesTheGroupBackWhole) {
  const std::string history_before = std::string(21, 'a') + std::string(21, 'b');
  const std::string work_orders_before(211, 'w');
  // The group needs three writes: history records 2 to 4 as one run, the work order, and history
  // record 7. Each value makes a different one of them fail. Emptying a file is not counted, since
  // only WriteAt uses up the counter.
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
    order_file.Clear();
    order_file.Write(1, std::string(211, 'N'));
    history_file.Write(7, std::string(21, '7'));
    EXPECT_THROW(journal.CommitGroup(), Condition);
    // When the run itself is torn, 31 of its 63 bytes arrive: all of record 2 and 10 bytes of
    // record 3. Taking it back means both restoring record 2 and cutting the file to 42 bytes.
    EXPECT_EQ(history, history_before);
    // This file was to be emptied before its write, so its old 211 bytes have to be kept until the
    // whole commit has succeeded.
    EXPECT_EQ(work_orders, work_orders_before);
    EXPECT_FALSE(FileExists(dir / kJournalFile));
  }
}

}  // namespace
}  // namespace zol
