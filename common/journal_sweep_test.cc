// A group of writes stopped at each change it makes on the disk, one after
// the other, on a disk in memory: by a kill (the write there torn or not)
// or by a full disk. Whatever the stop, once the next run has opened the
// drive the files hold the whole group or none of it, and the whole group
// whenever its commit had returned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "common/condition.h"
#include "common/data_files.h"
#include "common/journal_format.h"
#include "common/memory_file_system.h"
#include "common/records.h"
#include "common/write_group.h"

namespace zol {
namespace {

constexpr const char* kFolder = "/drive/C";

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
      files.parts().Write(1, std::string(564, 'P'));
      files.history().Write(3, std::string(21, 'H'));
      files.control().Write(1, std::string(33, 'C'));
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

}  // namespace
}  // namespace zol
