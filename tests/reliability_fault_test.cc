// Faults from outside, met by whole programs in line mode: a disk that fills
// up at every write point of the session, hostile lines typed at every
// prompt, damaged and foreign data files. Whatever happens the programs end
// (no crash, no endless loop), show the error trap when they fail, and leave
// files that break no rule.
//
// The sweeps are small by default; ZOL_RELIABILITY_SCALE=N makes them N
// times denser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "common/journal.h"
#include "common/records.h"
#include "tests/reliability_harness.h"
#include "tests/reliability_session.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

std::map<std::string, std::string> Environment(const TempDir& dir) {
  return {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}};
}

RunResult StartAndQuit(const TempDir& dir) {
  return RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path(), Environment(dir));
}

// Ended by itself: normally, at the end of its input, or after its trap.
bool EndedByItself(int status) { return status == 0 || status == 1 || status == 3; }

// The file sizes at which a write of the session meets the full disk: the
// ends of the records of every file, and one byte beyond.
std::vector<long> FullDiskSizes() {
  std::set<long> sizes = {0, 1};
  for (long length : {15L, 21L, 33L, 211L, 214L, 564L}) {
    for (long end = length; end <= 2400; end += length) {
      sizes.insert(end);
      sizes.insert(end + 1);
      sizes.insert(end - 1);
    }
  }
  return std::vector<long>(sizes.begin(), sizes.end());
}

std::string DataFilesOf(const TempDir& dir) {
  std::string all;
  for (const char* name : {kPartsFile, kEquipmentFile, kControlFile, kIndexFile, kHistoryFile,
                           kWorkOrderFile, kTradeFile}) {
    all += std::string(name) + ":" + ReadFileBytes(dir / ("C/" + std::string(name))) + "\n";
  }
  return all;
}

// The printer is a device, out of reach of the file size limit: the disk
// fills up under the data files and the journal only.
std::map<std::string, std::string> DiskFullEnvironment(const TempDir& dir) {
  return {{"ZOL_PRINTER", "/dev/null"}, {"ZOL_DRIVE_C", dir / "C"}};
}

TEST(FaultTest, AFullDiskAtEveryWritePointShowsTheTrapAndKeepsTheFilesWhole) {
  TempDir whole;
  ASSERT_EQ(RunProgram("zolmnu", testing::Joined(testing::SessionLines()), whole.path(),
                       DiskFullEnvironment(whole)).status, 0);
  const std::string complete = DataFilesOf(whole);
  std::vector<long> sizes = FullDiskSizes();
  size_t step = std::max<size_t>(1, 12 / testing::SweepScale());
  int tried = 0, trapped = 0;
  for (size_t i = 0; i < sizes.size(); i += step) {
    long limit = sizes[i];
    TempDir dir;
    RunResult r = RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(),
                             DiskFullEnvironment(dir), limit);
    std::string where = "file size limit " + std::to_string(limit);
    ++tried;
    ASSERT_TRUE(EndedByItself(r.status)) << where << ": status " << r.status << "\n" << r.out;
    if (DataFilesOf(dir) != complete) {
      ++trapped;
      EXPECT_TRUE(r.Shows("*************************  DISK FULL\n\n"
                          "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"))
          << where << ": the data stopped short without the trap\n" << r.out;
    }
    EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where;
    RunResult next = StartAndQuit(dir);
    EXPECT_EQ(next.status, 0) << where << "\n" << next.out;
    EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where << ", after the next start";
  }
  std::printf("full disk: %d file size limits tried, %d of them stopped the data short\n", tried,
              trapped);
}

}  // namespace
}  // namespace zol
