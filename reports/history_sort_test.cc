// The date sort of the history file: the order it gives, and that the file
// on disk is replaced whole or not touched at all.
#include "reports/history_sort.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/condition.h"
#include "base/records.h"
#include "storage/journal_format.h"
#include "storage/write_group.h"
#include "testing/memory_file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

// A history record told apart from the others by its part identifier.
std::string Done(const std::string& part_id, float pm_date) {
  HistoryRecord record;
  record.equipment_id = "PRESS";
  record.part_id = part_id;
  record.pm_date = pm_date;
  record.pm_type = "I";
  record.percent_wear = 5;
  record.man_hours = 1.5f;
  return record.Encode();
}

std::string Join(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

TEST(SortHistoryBytesTest, OrdersByDateAndKeepsTheOrderOfEqualDates) {
  struct Case {
    const char* name;
    std::vector<std::string> before, after;
  };
  const std::string nan_date = Done("NAN", std::nanf(""));
  const std::vector<Case> cases = {
      {"three out of order",
       {Done("C", 3), Done("A", 1), Done("B", 2)},
       {Done("A", 1), Done("B", 2), Done("C", 3)}},
      {"equal dates keep their order",
       {Done("X2", 2), Done("Y1", 1), Done("Z2", 2), Done("W1", 1)},
       {Done("Y1", 1), Done("W1", 1), Done("X2", 2), Done("Z2", 2)}},
      {"no date sorts first", {Done("A", 91001), Done("B", 0)}, {Done("B", 0), Done("A", 91001)}},
      {"dates that are not whole days",
       {Done("B", 2.5f), Done("C", 3), Done("A", 1.25f)},
       {Done("A", 1.25f), Done("B", 2.5f), Done("C", 3)}},
      {"dates further apart than any history spans",
       {Done("B", 300001), Done("C", 300001), Done("A", 1)},
       {Done("A", 1), Done("B", 300001), Done("C", 300001)}},
      {"a date that is not a number holds its place",
       {Done("B", 2), Done("A", 1), nan_date, Done("D", 4), Done("C", 3)},
       {Done("A", 1), Done("B", 2), nan_date, Done("C", 3), Done("D", 4)}},
  };
  for (const Case& c : cases) {
    std::string bytes = Join(c.before);
    EXPECT_TRUE(SortHistoryBytes(&bytes)) << c.name;
    EXPECT_EQ(bytes, Join(c.after)) << c.name;
  }
}

TEST(SortHistoryBytesTest, OddDatesSortAsPlainNumbers) {
  struct Case {
    const char* name;
    std::vector<std::string> before, after;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"negative dates come before no date",
       {Done("C", 5), Done("A", -3), Done("Z", 0), Done("B", -3)},
       {Done("A", -3), Done("B", -3), Done("Z", 0), Done("C", 5)}},
      {"minus zero is the same date as zero",
       {Done("C", 1), Done("A", 0), Done("B", -0.0f)},
       {Done("A", 0), Done("B", -0.0f), Done("C", 1)}},
      {"infinite dates at both ends",
       {Done("C", inf), Done("B", 91001), Done("A", -inf)},
       {Done("A", -inf), Done("B", 91001), Done("C", inf)}},
      {"huge whole day numbers",
       {Done("C", 3e38f), Done("B", 1e30f), Done("D", 3e38f), Done("A", -3e38f)},
       {Done("A", -3e38f), Done("B", 1e30f), Done("C", 3e38f), Done("D", 3e38f)}},
      {"huge day numbers close together",
       {Done("C", 1e9f + 128), Done("A", 1e9f), Done("B", 1e9f + 64)},
       {Done("A", 1e9f), Done("B", 1e9f + 64), Done("C", 1e9f + 128)}},
  };
  for (const Case& c : cases) {
    std::string bytes = Join(c.before);
    EXPECT_TRUE(SortHistoryBytes(&bytes)) << c.name;
    EXPECT_EQ(bytes, Join(c.after)) << c.name;
  }
}

// The file's records put in order the slow way: exchange the first pair out
// of order, one at a time, and start the scan again after each exchange.
std::vector<std::string> ExchangedOneByOne(std::vector<std::string> records) {
  auto date = [](const std::string& r) { return HistoryRecord::Decode(r).pm_date; };
  size_t i = 0;
  while (i + 1 < records.size()) {
    if (date(records[i]) > date(records[i + 1])) {
      std::swap(records[i], records[i + 1]);
      i = 0;
    } else {
      ++i;
    }
  }
  return records;
}

TEST(SortHistoryBytesTest, GivesTheOrderOfExchangingOnePairAtATime) {
  const float inf = std::numeric_limits<float>::infinity();
  // The first seven are whole day numbers close together; every other run
  // draws from them alone.
  const float dates[] = {91001, 91002, 91002, 0,   -0.0f,         -5,   91365,
                         2.5f,  3e38f, -inf,  inf, std::nanf(""), 1e9f, 1e9f + 64};
  std::mt19937 random(20240601);
  for (int run = 0; run < 2000; ++run) {
    size_t pool = run % 2 == 0 ? 7 : std::size(dates);
    std::vector<std::string> records;
    size_t count = random() % 16;
    for (size_t n = 0; n < count; ++n) {
      records.push_back(Done("R" + std::to_string(n), dates[random() % pool]));
    }
    std::vector<std::string> expected = ExchangedOneByOne(records);
    std::string bytes = Join(records);
    bool moved = SortHistoryBytes(&bytes);
    EXPECT_EQ(bytes, Join(expected)) << "run " << run;
    EXPECT_EQ(moved, expected != records) << "run " << run;
  }
}

TEST(SortHistoryBytesTest, RecordsInOrderAreLeftAlone) {
  const std::vector<std::string> files = {"", Done("A", 1),
                                          Join({Done("A", 1), Done("B", 1), Done("C", 2)}),
                                          // A last record cut short after its date stays cut short
                                          // when nothing moves.
                                          Join({Done("A", 1), Done("B", 2)}).substr(0, 38)};
  for (const std::string& file : files) {
    std::string bytes = file;
    EXPECT_FALSE(SortHistoryBytes(&bytes)) << file.size();
    EXPECT_EQ(bytes, file);
  }
}

TEST(SortHistoryBytesTest, ARecordCutShortIsCompletedWhenItMoves) {
  // The second record lacks its man-hours and has date 1: it moves first,
  // completed with zero bytes.
  std::string bytes = Join({Done("B", 2), Done("A", 1).substr(0, 17)});
  ASSERT_TRUE(SortHistoryBytes(&bytes));
  EXPECT_EQ(bytes, Done("A", 1).substr(0, 17) + std::string(4, '\0') + Done("B", 2));
}

class SortHistoryFileTest : public ::testing::Test {
 protected:
  SortHistoryFileTest() { ::setenv("ZOL_DRIVE_C", drive_.path().c_str(), 1); }

  std::string HistoryPath() const { return drive_ / kHistoryFile; }

  // Sorts through the files as a report has them open.
  std::vector<std::string> Sort() {
    testing::ScriptedConsole console({});
    DataFiles files('C');
    files.Open({DataFile::kHistory});
    SortHistoryFile(*console.console, files);
    // The file open after the sort is the sorted one: a record appended
    // through it lands in the file on disk.
    RecordFile& history = files.file(DataFile::kHistory);
    history.Write(history.RecordCount() + 1, Done("NEW", 99999));
    files.CloseAll();
    return console.OutputLines();
  }

  testing::TempDir drive_;
};

TEST_F(SortHistoryFileTest, ShowsItsMessageAndSortsTheFileOnDisk) {
  testing::WriteFileBytes(HistoryPath(), Join({Done("C", 3), Done("A", 1), Done("B", 2)}));
  std::vector<std::string> screen = Sort();
  EXPECT_EQ(screen, (std::vector<std::string>{"\f", kSortingMessage}));
  EXPECT_EQ(testing::ReadFileBytes(HistoryPath()),
            Join({Done("A", 1), Done("B", 2), Done("C", 3), Done("NEW", 99999)}));
  EXPECT_FALSE(testing::FileExists(HistoryPath() + ".tmp"));
}

TEST_F(SortHistoryFileTest, AFileInOrderIsNotRewritten) {
  const std::string sorted = Join({Done("A", 1), Done("B", 2)});
  testing::WriteFileBytes(HistoryPath(), sorted);
  // An old modification time, so that a rewrite within the same second shows.
  struct timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, HistoryPath().c_str(), old_times, 0), 0);
  struct stat before;
  ASSERT_EQ(::stat(HistoryPath().c_str(), &before), 0);

  testing::ScriptedConsole console({});
  DataFiles files('C');
  files.Open({DataFile::kHistory});
  SortHistoryFile(*console.console, files);
  files.CloseAll();

  struct stat after;
  ASSERT_EQ(::stat(HistoryPath().c_str(), &after), 0);
  EXPECT_EQ(testing::ReadFileBytes(HistoryPath()), sorted);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(console.OutputLines(), (std::vector<std::string>{"\f", kSortingMessage}));
}

// A file that writes part of what it is given and then kills its process,
// as a power cut or a kill in the middle of the write would.
class KilledWhileWriting : public RawFile {
 public:
  explicit KilledWhileWriting(std::unique_ptr<RawFile> file) : file_(std::move(file)) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    return file_->ReadAt(offset, length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    file_->WriteAt(offset, bytes.substr(0, bytes.size() / 2));
    ::raise(SIGKILL);
  }
  uint64_t Size() override { return file_->Size(); }
  void Truncate(uint64_t size) override { file_->Truncate(size); }
  void Sync() override { file_->Sync(); }

 private:
  std::unique_ptr<RawFile> file_;
};

// The real disk, with every file opened for writing killing its process at
// its first write.
class KillingDisk : public FileSystem {
 public:
  std::unique_ptr<RawFile> OpenFile(const std::string& path) override {
    return std::make_unique<KilledWhileWriting>(disk().OpenFile(path));
  }
  std::unique_ptr<RawFile> OpenForReading(const std::string& path) override {
    return disk().OpenForReading(path);
  }
  std::unique_ptr<RawFile> CreateNew(const std::string& path) override {
    return std::make_unique<KilledWhileWriting>(disk().CreateNew(path));
  }
  bool ReadWhole(const std::string& path, std::string* bytes) override {
    return disk().ReadWhole(path, bytes);
  }
  bool Remove(const std::string& path) override { return disk().Remove(path); }
  void Rename(const std::string& from, const std::string& to) override { disk().Rename(from, to); }
  void CopyPermissions(const std::string& from, const std::string& to) override {
    disk().CopyPermissions(from, to);
  }
  void SyncFolder(const std::string& folder) override { disk().SyncFolder(folder); }
  std::vector<std::string> ListFolder(const std::string& folder) override {
    return disk().ListFolder(folder);
  }
  bool MakeFolder(const std::string& path) override { return disk().MakeFolder(path); }
  bool RemoveEmptyFolder(const std::string& path) override {
    return disk().RemoveEmptyFolder(path);
  }
  std::optional<uint64_t> FreeBytes(const std::string& folder) override {
    return disk().FreeBytes(folder);
  }
  PathKind KindOf(const std::string& path) override { return disk().KindOf(path); }
  PathKind TargetKindOf(const std::string& path) override { return disk().TargetKindOf(path); }
  std::unique_ptr<HeldFolder> HoldFolder(const std::string& folder) override {
    return disk().HoldFolder(folder);
  }
  std::unique_ptr<HeldFolder> AdoptFolder(int number, const std::string& folder) override {
    return disk().AdoptFolder(number, folder);
  }

 private:
  static FileSystem& disk() { return PosixFileSystem(); }
};

TEST_F(SortHistoryFileTest, AnInterruptedSortLeavesTheWholeOldFile) {
  std::vector<std::string> records;
  for (int i = 0; i < 1000; ++i)
    records.push_back(Done("P" + std::to_string(i), static_cast<float>(2000 - i)));
  const std::string unsorted = Join(records);
  testing::WriteFileBytes(HistoryPath(), unsorted);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string bytes = unsorted;
    SortHistoryBytes(&bytes);
    KillingDisk disk;
    ReplaceFileWhole(disk, HistoryPath(), bytes);
    ::_exit(0);  // not reached: the write kills the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(testing::ReadFileBytes(HistoryPath()), unsorted);

  // The next sort overwrites the half-written temporary file and completes.
  Sort();
  std::string expected = unsorted;
  ASSERT_TRUE(SortHistoryBytes(&expected));
  EXPECT_EQ(testing::ReadFileBytes(HistoryPath()), expected + Done("NEW", 99999));
  EXPECT_FALSE(testing::FileExists(HistoryPath() + ".tmp"));
}

// The replacement stopped at each of its changes in turn, by a kill (the
// write there torn or not), a power cut or a full disk: the file is the old
// one or the new one, whole, and the next replacement completes.
TEST(ReplaceFileWholeTest, StoppedAtAnyChangeLeavesTheOldFileOrTheNewOneWhole) {
  const std::string path = "/C/PM$HISTY.DAT";
  const std::string old_bytes = Join({Done("B", 2), Done("A", 1)});
  const std::string new_bytes = Join({Done("A", 1), Done("B", 2)});
  long changes = 0;
  {
    MemoryFileSystem fs;
    fs.PutFile(path, old_bytes);
    ReplaceFileWhole(fs, path, new_bytes);
    changes = fs.changes();
    EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{path, new_bytes}}));
  }
  ASSERT_EQ(changes, 6) << "create, truncate, write, sync, rename, sync of the folder";
  enum class Stop { kKill, kTornKill, kDiskFull, kPowerCut };
  for (Stop stop : {Stop::kKill, Stop::kTornKill, Stop::kDiskFull, Stop::kPowerCut}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE("stop " + std::to_string(static_cast<int>(stop)) + " at change " +
                   std::to_string(at));
      MemoryFileSystem fs;
      fs.PutFile(path, old_bytes);
      if (stop == Stop::kDiskFull) {
        fs.FailAt(at, kDiskFull, true);
        EXPECT_THROW(ReplaceFileWhole(fs, path, new_bytes), Condition);
      } else {
        fs.KillAt(at, stop != Stop::kKill);
        EXPECT_THROW(ReplaceFileWhole(fs, path, new_bytes), MemoryFileSystem::Killed);
        if (stop == Stop::kPowerCut) fs.LosePower();
      }
      std::string now = fs.Bytes(path);
      EXPECT_TRUE(now == old_bytes || (now == new_bytes && at >= 6)) << "a torn history file";
      if (stop != Stop::kDiskFull) continue;
      ReplaceFileWhole(fs, path, new_bytes);
      EXPECT_EQ(fs.Files(), (std::map<std::string, std::string>{{path, new_bytes}}))
          << "the next replacement overwrites what was left and completes";
    }
  }
}

// The sort on a drive in memory whose disk fills up at each change of the
// sort: the trap's condition, and the history whole as it was.
TEST(SortHistoryFileOnAFullDiskTest, LeavesTheHistoryAsItWas) {
  const std::string unsorted = Join({Done("C", 3), Done("A", 1), Done("B", 2)});
  ::setenv("ZOL_DRIVE_C", "drive/C", 1);
  for (long at = 1; at <= 5; ++at) {
    SCOPED_TRACE(at);
    MemoryFileSystem fs;
    fs.PutFile("drive/C/PM$HISTY.DAT", unsorted);
    testing::ScriptedConsole console({});
    DataFiles files('C', fs);
    files.Open({DataFile::kHistory});
    fs.FailAt(fs.changes() + at, kDiskFull);
    try {
      SortHistoryFile(*console.console, files);
      ADD_FAILURE() << "the full disk was not reported";
    } catch (const Condition& full) {
      EXPECT_EQ(full.code(), kDiskFull);
    }
    EXPECT_EQ(fs.Bytes("drive/C/PM$HISTY.DAT"), unsorted);
  }
  ::unsetenv("ZOL_DRIVE_C");
}

// A completed ticket's group still on the journal (no prompt synced the
// files since), then the sort, stopped at each change in turn by a kill
// (the write there torn or not), a power cut or a full disk. Whatever the
// stop, the next run's open finds every record once: the history before
// the ticket, after it, or after it and sorted, never the group's old
// record written again over the sorted file (one record lost, another
// twice).
TEST(SortHistoryFileAfterAGroupTest, StoppedAtAnyChangeKeepsEveryRecordOnce) {
  const std::string history = std::string("drive/C/") + kHistoryFile;
  const std::string control = std::string("drive/C/") + kControlFile;
  const std::string before = Join({Done("B", 3), Done("A", 1)});
  const std::string ticket = Join({Done("B", 3), Done("A", 1), Done("C", 2)});
  const std::string sorted = Join({Done("A", 1), Done("C", 2), Done("B", 3)});
  ::setenv("ZOL_DRIVE_C", "drive/C", 1);
  auto lay = [&](MemoryFileSystem& fs) {
    fs.PutFile(history, before);
    fs.PutFile(control, std::string(ControlRecord::kLength, 'c'));
  };
  // The ticket and the sort as a report reached from the ticket entry runs
  // them; `committed` tells whether the ticket's commit returned.
  auto ticket_then_sort = [](MemoryFileSystem& fs, bool* committed) {
    testing::ScriptedConsole console({});
    DataFiles files('C', fs);
    files.Open({DataFile::kHistory, DataFile::kControl});
    {
      WriteGroup group(files);
      files.file(DataFile::kHistory).Write(3, Done("C", 2));
      files.file(DataFile::kControl).Write(1, std::string(ControlRecord::kLength, 'C'));
      group.Commit();
      *committed = true;
    }
    SortHistoryFile(*console.console, files);
    files.CloseAll();
  };
  long changes = 0;
  {
    MemoryFileSystem fs;
    lay(fs);
    bool committed = false;
    ticket_then_sort(fs, &committed);
    changes = fs.changes();
    EXPECT_EQ(fs.Bytes(history), sorted);
  }
  // A power cut loses what was not synced (see MemoryFileSystem::LosePower).
  enum class Stop { kKill, kTornKill, kDiskFull, kPowerCut, kTornPowerCut };
  for (Stop stop :
       {Stop::kKill, Stop::kTornKill, Stop::kDiskFull, Stop::kPowerCut, Stop::kTornPowerCut}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE("stop " + std::to_string(static_cast<int>(stop)) + " at change " +
                   std::to_string(at) + " of " + std::to_string(changes));
      MemoryFileSystem fs;
      lay(fs);
      bool committed = false;
      if (stop == Stop::kDiskFull) {
        fs.FailAt(at, kDiskFull, true);
        EXPECT_THROW(ticket_then_sort(fs, &committed), Condition);
      } else {
        fs.KillAt(at, stop == Stop::kTornKill || stop == Stop::kTornPowerCut);
        EXPECT_THROW(ticket_then_sort(fs, &committed), MemoryFileSystem::Killed);
        if (stop == Stop::kPowerCut || stop == Stop::kTornPowerCut) fs.LosePower();
      }
      fs.Restart();
      {
        DataFiles files('C', fs);
        files.Open({DataFile::kHistory, DataFile::kControl});
        files.CloseAll();
      }
      const std::string now = fs.Bytes(history);
      const std::string control_now = fs.Bytes(control);
      if (now == before) {
        EXPECT_FALSE(committed) << "a committed ticket was lost";
        EXPECT_EQ(control_now, std::string(ControlRecord::kLength, 'c'));
      } else {
        EXPECT_TRUE(now == ticket || now == sorted) << "a record lost or doubled";
        EXPECT_EQ(control_now, std::string(ControlRecord::kLength, 'C'));
      }
      EXPECT_FALSE(fs.HasFile(std::string("drive/C/") + kJournalFile));
    }
  }
  ::unsetenv("ZOL_DRIVE_C");
}

}  // namespace
}  // namespace zol
