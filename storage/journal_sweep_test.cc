// A group of writes stopped at each change it makes on the disk, one after
// the other, on a disk in memory: by a kill (the write there torn or not)
// or by a full disk. Whatever the stop, once the next run has opened the
// drive the files hold the whole group or none of it, and the whole group
// whenever its commit had returned.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "base/condition.h"
#include "base/records.h"
#include "storage/data_files.h"
#include "storage/journal_format.h"
#include "storage/write_group.h"
#include "testing/memory_file_system.h"

namespace zol {
namespace {

constexpr const char* kFolder = "drive/C";

std::string On(const std::string& name) { return std::string(kFolder) + "/" + name; }

std::map<std::string, std::string> Disk(const std::string& part, const std::string& history,
                                        const std::string& control) {
  return {{On(kPartsFile), part}, {On(kHistoryFile), history}, {On(kControlFile), control}};
}

// A completed ticket: the part rewritten, a history record appended, the
// control record written back.
const std::map<std::string, std::string> kBefore =
    Disk(std::string(564, 'p'), std::string(2 * 21, 'h'), std::string(33, 'c'));
const std::map<std::string, std::string> kAfter = Disk(
    std::string(564, 'P'), std::string(2 * 21, 'h') + std::string(21, 'H'), std::string(33, 'C'));

class JournalSweepTest : public ::testing::Test {
 protected:
  JournalSweepTest() { ::setenv("ZOL_DRIVE_C", kFolder, 1); }
  ~JournalSweepTest() override { ::unsetenv("ZOL_DRIVE_C"); }

  static void Lay(MemoryFileSystem& fs) {
    for (const auto& file : kBefore) fs.PutFile(file.first, file.second);
  }
  static void Open(DataFiles& files) {
    files.Open({DataFile::kParts, DataFile::kHistory, DataFile::kControl});
  }
  // The ticket as a program writes it, to the end of the operation.
  // `committed` tells whether the commit returned.
  static void Ticket(MemoryFileSystem& fs, bool* committed) {
    DataFiles files('C', fs);
    Open(files);
    {
      WriteGroup group(files);
      files.file(DataFile::kParts).Write(1, std::string(564, 'P'));
      files.file(DataFile::kHistory).Write(3, std::string(21, 'H'));
      files.file(DataFile::kControl).Write(1, std::string(33, 'C'));
      group.Commit();
      *committed = true;
    }
    files.SyncAll();
    files.CloseAll();
  }
  // The next run's open, and what it leaves on the disk.
  static std::map<std::string, std::string> NextOpen(MemoryFileSystem& fs) {
    fs.Restart();
    DataFiles files('C', fs);
    Open(files);
    files.CloseAll();
    return fs.Files();
  }
};

TEST_F(JournalSweepTest, AGroupStoppedAtAnyChangeIsOnTheFilesWholeOrNotAtAll) {
  long changes = 0;
  {
    MemoryFileSystem fs;
    Lay(fs);
    bool committed = false;
    Ticket(fs, &committed);
    changes = fs.changes();
    EXPECT_EQ(fs.Files(), kAfter) << "no journal left after the operation";
  }
  // The journal's creation, write, sync and folder sync; the three records
  // written; the three files synced; the journal removed, the folder synced.
  ASSERT_EQ(changes, 12);
  enum class Stop { kKill, kTornKill, kDiskFull };
  int none = 0, whole = 0;
  for (Stop stop : {Stop::kKill, Stop::kTornKill, Stop::kDiskFull}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE("stop " + std::to_string(static_cast<int>(stop)) + " at change " +
                   std::to_string(at) + " of " + std::to_string(changes));
      MemoryFileSystem fs;
      Lay(fs);
      bool committed = false;
      if (stop == Stop::kDiskFull) {
        fs.FailAt(at, kDiskFull, true);
        EXPECT_THROW(Ticket(fs, &committed), Condition);
      } else {
        fs.KillAt(at, stop == Stop::kTornKill);
        EXPECT_THROW(Ticket(fs, &committed), MemoryFileSystem::Killed);
      }
      std::map<std::string, std::string> after_next_open = NextOpen(fs);
      if (committed || stop != Stop::kDiskFull) {
        EXPECT_TRUE(after_next_open == kAfter || (!committed && after_next_open == kBefore));
      } else {
        EXPECT_EQ(after_next_open, kBefore) << "a group the disk refused is taken back whole";
      }
      EXPECT_FALSE(fs.HasFile(On(kJournalFile)));
      ++(after_next_open == kBefore ? none : whole);
    }
  }
  // A kill before the journal's group is written whole (changes 1 and 2),
  // and a full disk anywhere before the commit returns (1 to 7, the group
  // then taken back off the files), leave the files as they were.
  EXPECT_EQ(none, 2 + 2 + 7);
  EXPECT_EQ(whole, 3 * 12 - none);
}

// Two tickets committed one after the other, their groups both on the
// journal until the operation ends: a second group that meets a full disk
// is cut off the journal again, and the first one stays.
TEST_F(JournalSweepTest, ASecondGroupStoppedLeavesTheFirstWhole) {
  const std::map<std::string, std::string> after_second = Disk(
      std::string(564, 'Q'), std::string(2 * 21, 'h') + std::string(21, 'H') + std::string(21, 'I'),
      std::string(33, 'D'));
  // `taken_back_at`: the changes made when a commit threw.
  auto two_tickets = [](MemoryFileSystem& fs, int* committed, long* taken_back_at) {
    DataFiles files('C', fs);
    Open(files);
    const char letters[2][3] = {{'P', 'H', 'C'}, {'Q', 'I', 'D'}};
    for (int t = 0; t < 2; ++t) {
      WriteGroup group(files);
      files.file(DataFile::kParts).Write(1, std::string(564, letters[t][0]));
      files.file(DataFile::kHistory).Write(3 + t, std::string(21, letters[t][1]));
      files.file(DataFile::kControl).Write(1, std::string(33, letters[t][2]));
      try {
        group.Commit();
      } catch (const Condition&) {
        *taken_back_at = fs.changes();
        throw;
      }
      *committed = t + 1;
    }
    files.SyncAll();
    files.CloseAll();
  };
  long changes = 0;
  {
    MemoryFileSystem fs;
    Lay(fs);
    int committed = 0;
    long taken_back_at = 0;
    two_tickets(fs, &committed, &taken_back_at);
    changes = fs.changes();
    EXPECT_EQ(fs.Files(), after_second);
  }
  // The first group as in the test above (7 changes), the second one's
  // journal write and sync and three writes, three file syncs, the
  // journal's removal and the folder's sync.
  ASSERT_EQ(changes, 7 + 5 + 5);
  int left[3] = {0, 0, 0};  // before, after the first, after the second
  for (int stop = 0; stop < 3; ++stop) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE("stop " + std::to_string(stop) + " at change " + std::to_string(at));
      MemoryFileSystem fs;
      Lay(fs);
      int committed = 0;
      long taken_back_at = 0;
      if (stop == 2) {
        fs.FailAt(at, kDiskFull, true);
        EXPECT_THROW(two_tickets(fs, &committed, &taken_back_at), Condition);
      } else {
        fs.KillAt(at, stop == 1);
        EXPECT_THROW(two_tickets(fs, &committed, &taken_back_at), MemoryFileSystem::Killed);
      }
      std::map<std::string, std::string> now = NextOpen(fs);
      int state = now == kBefore ? 0 : now == kAfter ? 1 : now == after_second ? 2 : -1;
      ASSERT_GE(state, 0) << "a group on the files in part";
      EXPECT_GE(state, committed) << "a group whose commit returned was lost";
      if (stop == 2) {
        EXPECT_EQ(state, committed) << "a group the disk refused stayed";
      }
      ++left[state];
    }
  }
  // Kills: before the first group is on the journal whole (changes 1 and
  // 2), before the second one is (3 to 8), after (9 to 17), each torn or
  // not. Full disk: in the first group (1 to 7), in the second (8 to 12),
  // once both committed (13 to 17).
  EXPECT_EQ(left[0], 2 * 2 + 7);
  EXPECT_EQ(left[1], 2 * 6 + 5);
  EXPECT_EQ(left[2], 2 * 9 + 5);

  // A full disk, then a kill at each change after it. While the refused
  // group is being taken back off the files, a kill leaves it on the
  // journal, and the next open writes it whole: the one way a refused group
  // can come back. Once it is taken back (the commit has thrown), it never
  // does.
  for (long at = 1; at <= changes; ++at) {
    long taken_back_at = 0;  // the changes made when the commit threw
    {
      MemoryFileSystem fs;
      Lay(fs);
      int committed = 0;
      fs.FailAt(at, kDiskFull, true);
      EXPECT_THROW(two_tickets(fs, &committed, &taken_back_at), Condition);
    }
    for (long later = 1; later <= 12; ++later) {
      SCOPED_TRACE("full disk at change " + std::to_string(at) + ", killed at " +
                   std::to_string(at + later));
      MemoryFileSystem fs;
      Lay(fs);
      int committed = 0;
      long ignored = 0;
      fs.FailAt(at, kDiskFull, true);
      fs.KillAt(at + later);
      EXPECT_ANY_THROW(two_tickets(fs, &committed, &ignored));
      std::map<std::string, std::string> now = NextOpen(fs);
      int state = now == kBefore ? 0 : now == kAfter ? 1 : now == after_second ? 2 : -1;
      ASSERT_GE(state, 0) << "a group on the files in part";
      if (taken_back_at != 0 && at + later > taken_back_at) {
        EXPECT_EQ(state, committed) << "a group taken back came back";
      } else {
        EXPECT_TRUE(state == committed || state == committed + 1) << state;
      }
    }
  }
}

// The power cut at each change of the group (its write there torn or not):
// what was not synced is lost, the bytes written since each file's last
// sync and the names created, renamed or removed since the folder's last
// sync. The next open still finds the whole group or none of it, the whole
// group whenever its commit had returned. And a second cut at each change
// of that next open's recovery changes nothing of this.
TEST_F(JournalSweepTest, APowerCutAtAnyChangeLeavesTheGroupWholeOrNotAtAll) {
  long changes = 0;
  {
    MemoryFileSystem fs;
    Lay(fs);
    bool committed = false;
    Ticket(fs, &committed);
    changes = fs.changes();
  }
  long second_cuts = 0;
  for (bool torn : {false, true}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE(std::string(torn ? "torn " : "") + "power cut at change " + std::to_string(at) +
                   " of " + std::to_string(changes));
      // The state the first cut leaves, and whether the commit had returned.
      bool committed = false;
      std::map<std::string, std::string> first;
      long recovery_changes = 0;
      {
        MemoryFileSystem fs;
        Lay(fs);
        fs.KillAt(at, torn);
        EXPECT_THROW(Ticket(fs, &committed), MemoryFileSystem::Killed);
        fs.LosePower();
        long before_open = fs.changes();
        first = NextOpen(fs);
        recovery_changes = fs.changes() - before_open;
        EXPECT_TRUE(first == kAfter || (!committed && first == kBefore));
        EXPECT_FALSE(fs.HasFile(On(kJournalFile)));
      }
      for (long later = 1; later <= recovery_changes; ++later) {
        SCOPED_TRACE("and again at change " + std::to_string(later) + " of the next open");
        MemoryFileSystem fs;
        Lay(fs);
        bool ignored = false;
        fs.KillAt(at, torn);
        EXPECT_THROW(Ticket(fs, &ignored), MemoryFileSystem::Killed);
        fs.LosePower();
        fs.Restart();
        fs.KillAt(fs.changes() + later, torn);
        EXPECT_THROW(
            {
              DataFiles files('C', fs);
              Open(files);
              files.CloseAll();
            },
            MemoryFileSystem::Killed);
        fs.LosePower();
        EXPECT_EQ(NextOpen(fs), first);
        EXPECT_FALSE(fs.HasFile(On(kJournalFile)));
        ++second_cuts;
      }
    }
  }
  std::printf("power cuts: %ld changes, torn or not, and %ld second cuts in the recovery\n",
              changes, second_cuts);
}

}  // namespace
}  // namespace zol
