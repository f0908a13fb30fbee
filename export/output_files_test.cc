#include "export/output_files.h"

#include <gtest/gtest.h>

#include "base/condition.h"
#include "testing/memory_file_system.h"

namespace zol {
namespace {

// One file written whole into out, where an earlier PARTS.CSV stands:
// its changes, in order, are the removal of a stale temporary name (1), the
// creation of the temporary file (2), its one write (3), its sync (4), the
// rename (5) and the sync of the folder (6).
TEST(WholeFiles, AFileAppearsWholeOrTheOldOneStays) {
  struct Case {
    long fail_at;  // 0: nothing fails
    const char* why_begins;
    const char* parts_after;
  };
  const Case cases[] = {
      {0, "", "new,file\r\n"},
      {1, "cannot write PARTS.CSV in the folder out: ", "old"},
      {2, "cannot write PARTS.CSV in the folder out: ", "old"},
      {3, "cannot write PARTS.CSV in the folder out: ", "old"},
      {4, "cannot write PARTS.CSV in the folder out: ", "old"},
      {5, "cannot write PARTS.CSV in the folder out: ", "old"},
      {6, "the files are in place, but cannot sync the folder out", "new,file\r\n"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem disk;
    disk.PutFile("out/PARTS.CSV", "old");
    if (c.fail_at > 0) disk.FailAt(c.fail_at, kDiskFull);
    std::string why;
    bool committed;
    {
      WholeFiles out("out", disk);
      out.Open("PARTS.CSV").Write("new,file\r\n");
      committed = out.Commit(&why);
    }
    EXPECT_EQ(committed, c.fail_at == 0) << c.fail_at;
    EXPECT_EQ(why.rfind(c.why_begins, 0), 0u) << c.fail_at << ": " << why;
    EXPECT_EQ(disk.Bytes("out/PARTS.CSV"), c.parts_after) << c.fail_at;
    EXPECT_EQ(disk.ListFolder("out"), std::vector<std::string>{"PARTS.CSV"})
        << c.fail_at << ": no temporary file is left";
  }
}

TEST(WholeFiles, ATargetThatIsAFolderStopsEveryRename) {
  MemoryFileSystem disk;
  disk.PutFile("out/PARTS.CSV", "old");
  disk.PutFolder("out/TRADES.CSV");
  std::string why;
  {
    WholeFiles out("out", disk);
    out.Open("PARTS.CSV").Write("new");
    out.Open("TRADES.CSV").Write("new");
    EXPECT_FALSE(out.Commit(&why));
  }
  EXPECT_EQ(why, "cannot write TRADES.CSV in the folder out: a folder has that name");
  EXPECT_EQ(disk.Bytes("out/PARTS.CSV"), "old");
  EXPECT_EQ(disk.ListFolder("out"), (std::vector<std::string>{"PARTS.CSV", "TRADES.CSV"}));
}

TEST(WholeFiles, AMissingFolderIsMadeWithTheFoldersAboveIt) {
  MemoryFileSystem disk;
  disk.PutFolder("exports");
  std::string why;
  WholeFiles out("exports/1991/june", disk);
  ASSERT_TRUE(out.MakeReady({"PARTS.CSV"}, &why)) << why;
  out.Open("PARTS.CSV").Write("new");
  ASSERT_TRUE(out.Commit(&why)) << why;
  EXPECT_EQ(disk.Bytes("exports/1991/june/PARTS.CSV"), "new");
}

TEST(WholeFiles, AFolderThatCannotBeMadeIsNamed) {
  MemoryFileSystem disk;
  disk.PutFile("exports", "a file, not a folder");
  std::string why;
  EXPECT_FALSE(WholeFiles("exports", disk).MakeReady({"PARTS.CSV"}, &why));
  EXPECT_EQ(why, "cannot write into exports: it is no folder");
  EXPECT_FALSE(WholeFiles("exports/june", disk).MakeReady({"PARTS.CSV"}, &why));
  EXPECT_EQ(why.rfind("cannot make the folder exports/june: ", 0), 0u) << why;
}

// A run stopped by a kill leaves its temporary files under its process
// number; the next run removes those of its own files whose run has ended,
// and nothing else.
TEST(WholeFiles, TheTemporaryFilesOfAStoppedRunAreRemoved) {
  MemoryFileSystem disk;
  disk.PutFile("out/.PARTS.CSV.tmp99999999", "a run that ended");  // beyond any process number
  disk.PutFile("out/.TRADES.CSV.tmp99999998", "a run that ended");
  disk.PutFile("out/.PARTS.CSV.tmp1", "process 1 still runs");
  disk.PutFile("out/.OTHER.CSV.tmp99999999", "not a file of this export");
  disk.PutFile("out/.PARTS.CSV.tmpX", "not a process number");
  std::string why;
  ASSERT_TRUE(WholeFiles("out", disk).MakeReady({"PARTS.CSV", "TRADES.CSV"}, &why)) << why;
  EXPECT_EQ(
      disk.ListFolder("out"),
      (std::vector<std::string>{".OTHER.CSV.tmp99999999", ".PARTS.CSV.tmp1", ".PARTS.CSV.tmpX"}));
}

}  // namespace
}  // namespace zol
