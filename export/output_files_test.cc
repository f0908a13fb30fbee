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
      {1, "cannot create out/.PARTS.CSV.tmp", "old"},
      {2, "cannot create out/.PARTS.CSV.tmp", "old"},
      {3, "cannot write out/.PARTS.CSV.tmp", "old"},
      {4, "cannot write out/.PARTS.CSV.tmp", "old"},
      {5, "cannot rename out/.PARTS.CSV.tmp", "old"},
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
  EXPECT_EQ(why, "cannot write out/TRADES.CSV: it is a folder");
  EXPECT_EQ(disk.Bytes("out/PARTS.CSV"), "old");
  EXPECT_EQ(disk.ListFolder("out"), (std::vector<std::string>{"PARTS.CSV", "TRADES.CSV"}));
}

}  // namespace
}  // namespace zol
