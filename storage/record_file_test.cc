// Reading records straight from the file: walks through it (served from a
// window of the records ahead) and reads in any other order give the bytes
// the file holds, and a write is seen by the next read.
#include "storage/record_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/condition.h"
#include "storage/file_system.h"
#include "storage/journal.h"
#include "testing/memory_file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

// Record n of the test files: its number in three digits, then dots.
std::string Numbered(long n, size_t length) {
  std::string record = std::to_string(1000 + n).substr(1);
  record.resize(length, '.');
  return record;
}

class RecordFileTest : public ::testing::Test {
 protected:
  // A file of `count` numbered records of `length` bytes, then `tail` bytes.
  RecordFile& Make(long count, size_t length, const std::string& tail = "") {
    std::string bytes;
    for (long n = 1; n <= count; ++n) bytes += Numbered(n, length);
    testing::WriteFileBytes(dir_ / "F.DAT", bytes + tail);
    file_ = std::make_unique<RecordFile>(OpenPosixFile(dir_ / "F.DAT"), length);
    return *file_;
  }

  testing::TempDir dir_;
  std::unique_ptr<RecordFile> file_;
};

TEST_F(RecordFileTest, AWalkReadsEveryRecordAndEndsPastTheLast) {
  // 300 records of 564 bytes span more than one window of records ahead.
  RecordFile& file = Make(300, 564, "301");
  std::string bytes;
  for (long n = 1; n <= 300; ++n) {
    ASSERT_TRUE(file.Read(n, &bytes)) << n;
    ASSERT_EQ(bytes, Numbered(n, 564)) << n;
  }
  ASSERT_TRUE(file.Read(301, &bytes)) << "a last record cut short";
  EXPECT_EQ(bytes, "301" + std::string(561, '\0'));
  EXPECT_FALSE(file.Read(302, &bytes));
}

TEST_F(RecordFileTest, ReadsInAnyOrderGiveTheirOwnRecords) {
  RecordFile& file = Make(5, 21);
  std::string bytes;
  const long order[] = {3, 4, 1, 5, 2, 3, 2, 1};
  for (long n : order) {
    ASSERT_TRUE(file.Read(n, &bytes)) << n;
    EXPECT_EQ(bytes, Numbered(n, 21)) << n;
  }
  EXPECT_FALSE(file.Read(6, &bytes));
  EXPECT_THROW(file.Read(0, &bytes), Condition);
}

TEST_F(RecordFileTest, AWriteIsSeenByTheNextReadOfAWalk) {
  RecordFile& file = Make(4, 21);
  std::string bytes;
  ASSERT_TRUE(file.Read(1, &bytes));
  file.Write(2, std::string(21, 'x'));
  ASSERT_TRUE(file.Read(2, &bytes));
  EXPECT_EQ(bytes, std::string(21, 'x'));
  file.Write(5, std::string(21, 'y'));  // extends the file
  ASSERT_TRUE(file.Read(3, &bytes));
  ASSERT_TRUE(file.Read(4, &bytes));
  ASSERT_TRUE(file.Read(5, &bytes));
  EXPECT_EQ(bytes, std::string(21, 'y'));
  file.Clear();
  EXPECT_FALSE(file.Read(1, &bytes));
}

// Every way a record is read agrees with every other: straight from the
// file (a walk served from the window of records ahead, or one record at a
// time), from the copy kept in memory, and inside a group (its held writes,
// a clear it holds, and beneath them the file or the copy in memory). A
// record past the end of the file but within a group's writes reads as zero
// bytes whatever the path; a record past the end of both is the end of the
// file.
TEST(RecordFileReadPathsTest, EveryPathReadsTheSameRecords) {
  constexpr size_t kLength = 10;
  const std::string tail = "4";  // a last record cut short
  const std::string on_file =
      Numbered(1, kLength) + Numbered(2, kLength) + Numbered(3, kLength) + tail;
  const std::string zeros(kLength, '\0');
  const std::string x(kLength, 'x'), y(kLength, 'y');
  enum class Group { kNone, kWrites2And6, kClearThenWrite2 };
  struct Case {
    const char* name;
    Group group;
    // Records 1 to 7 as every path must read them; nullopt: end of file.
    std::vector<std::optional<std::string>> records;
  };
  const std::optional<std::string> end;
  const std::vector<Case> cases = {
      {"no group",
       Group::kNone,
       {Numbered(1, kLength), Numbered(2, kLength), Numbered(3, kLength),
        tail + std::string(kLength - 1, '\0'), end, end, end}},
      {"a group writing record 2 and record 6, past the end",
       Group::kWrites2And6,
       {Numbered(1, kLength), x, Numbered(3, kLength), tail + std::string(kLength - 1, '\0'), zeros,
        y, end}},
      {"a group emptying the file, then writing record 2",
       Group::kClearThenWrite2,
       {zeros, x, end, end, end, end, end}},
  };
  for (const Case& c : cases) {
    for (bool in_memory : {false, true}) {
      for (bool walk : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (in_memory ? ", kept in memory" : ", on the file") +
                     (walk ? ", a walk" : ", backwards"));
        MemoryFileSystem fs;
        fs.PutFile("drive/F.DAT", on_file);
        Journal journal("drive", fs);
        RecordFile file(fs.OpenFile("drive/F.DAT"), kLength);
        file.JoinJournal(&journal, "F.DAT");
        if (in_memory) file.KeepInMemory();
        if (c.group != Group::kNone) journal.BeginGroup();
        if (c.group == Group::kWrites2And6) {
          file.Write(2, x);
          file.Write(6, y);
        } else if (c.group == Group::kClearThenWrite2) {
          file.Clear();
          file.Write(2, x);
        }
        std::vector<long> order = {1, 2, 3, 4, 5, 6, 7};
        if (!walk) order = {7, 6, 5, 4, 3, 2, 1};
        for (long n : order) {
          std::string bytes;
          bool found = false;
          ASSERT_NO_THROW(found = file.Read(n, &bytes)) << "record " << n;
          const std::optional<std::string>& expected = c.records[static_cast<size_t>(n - 1)];
          ASSERT_EQ(found, expected.has_value()) << "record " << n;
          if (found) {
            EXPECT_EQ(bytes, *expected) << "record " << n;
          }
        }
        // The file as a whole says the same.
        std::string all;
        long count = 0;
        for (const auto& record : c.records) {
          if (!record) break;
          all += *record;
          ++count;
        }
        std::string whole = file.ReadAll();
        whole.resize(static_cast<size_t>(file.RecordCount()) * kLength, '\0');
        EXPECT_EQ(whole, all);
        EXPECT_EQ(file.RecordCount(), count);
        if (c.group != Group::kNone) journal.AbandonGroup();
      }
    }
  }
}

// A write that extends the file and meets a full disk half way leaves the
// file as it was: the torn record is cut off again, on the file and in the
// copy kept in memory.
TEST(RecordFileFaultTest, ATornExtendingWriteIsCutBack) {
  const std::string before = Numbered(1, 10) + Numbered(2, 10);
  for (bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "kept in memory" : "on the file");
    MemoryFileSystem fs;
    fs.PutFile("drive/F.DAT", before);
    RecordFile file(fs.OpenFile("drive/F.DAT"), 10);
    if (in_memory) file.KeepInMemory();
    fs.FailAt(fs.changes() + 1, kDiskFull, true);
    try {
      file.Write(3, std::string(10, 'z'));
      ADD_FAILURE() << "the full disk was not reported";
    } catch (const Condition& full) {
      EXPECT_EQ(full.code(), kDiskFull);
    }
    EXPECT_EQ(fs.Bytes("drive/F.DAT"), before) << "a torn record stayed on the file";
    EXPECT_EQ(file.RecordCount(), 2);
    std::string bytes;
    EXPECT_FALSE(file.Read(3, &bytes));
    EXPECT_EQ(file.ReadAll(), before);
  }
}

// A group that meets a full disk at any of its changes is taken back off a
// file kept in memory: the copy in memory reads what the file holds, the
// records before the group, or all of the group's when it went through.
TEST(RecordFileFaultTest, AGroupTakenBackReadsBackFromMemoryAsOnTheFile) {
  const std::string before = Numbered(1, 10) + Numbered(2, 10) + Numbered(3, 10);
  // Record 1 rewritten and record 5 past the end: two writes on the file.
  const std::string after = std::string(10, 'a') + Numbered(2, 10) + Numbered(3, 10) +
                            std::string(10, '\0') + std::string(10, 'e');
  auto commit = [](MemoryFileSystem& fs, Journal& journal, RecordFile& file, long fail_at) {
    if (fail_at > 0) fs.FailAt(fs.changes() + fail_at, kDiskFull, true);
    journal.BeginGroup();
    file.Write(1, std::string(10, 'a'));
    file.Write(5, std::string(10, 'e'));
    journal.CommitGroup();
  };
  long changes = 0;
  {
    MemoryFileSystem fs;
    fs.PutFile("drive/F.DAT", before);
    Journal journal("drive", fs);
    RecordFile file(fs.OpenFile("drive/F.DAT"), 10);
    file.JoinJournal(&journal, "F.DAT");
    file.KeepInMemory();
    commit(fs, journal, file, 0);
    changes = fs.changes();
    EXPECT_EQ(fs.Bytes("drive/F.DAT"), after);
  }
  for (long at = 1; at <= changes; ++at) {
    SCOPED_TRACE("full disk at change " + std::to_string(at));
    MemoryFileSystem fs;
    fs.PutFile("drive/F.DAT", before);
    Journal journal("drive", fs);
    RecordFile file(fs.OpenFile("drive/F.DAT"), 10);
    file.JoinJournal(&journal, "F.DAT");
    file.KeepInMemory();
    bool refused = false;
    try {
      commit(fs, journal, file, at);
    } catch (const Condition&) {
      refused = true;
    }
    EXPECT_EQ(fs.Bytes("drive/F.DAT"), refused ? before : after);
    std::string read_back;
    std::string bytes;
    for (long n = 1; file.Read(n, &bytes); ++n) read_back += bytes;
    EXPECT_EQ(read_back, refused ? before : after) << "the copy in memory is stale";
  }
}

}  // namespace
}  // namespace zol
