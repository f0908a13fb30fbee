// Reading records straight from the file: walks through it (served from a
// window of the records ahead) and reads in any other order give the bytes
// the file holds, and a write is seen by the next read.
#include "storage/record_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/condition.h"
#include "storage/file_system.h"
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

}  // namespace
}  // namespace zol
