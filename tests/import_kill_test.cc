// An import killed with SIGKILL just before each of its file-changing calls
// (a preloaded shim counts them): the data files, as the next start reads
// them, are those from before the import or those of the whole import, and
// the check finds nothing wrong.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "base/records.h"
#include "plant/data_check.h"
#include "tests/reliability_session.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ProgramPath;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

// Takes the picture of a data folder that the test compares: file name to contents. A file that
// does not exist gets no entry, and an empty one loses its entry below, so the two cases compare
// equal.
std::map<std::string, std::string> FilesAsTheNextStartReadsThem(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : {kPartsFile, kEquipmentFile, kControlFile, kIndexFile, kHistoryFile,
                           kWorkOrderFile, kTradeFile}) {
    if (FileExists(folder + "/" + name)) files[name] = FileAsWritten(folder, name);
  }
  // An empty file a killed run created is no change the next start could see.
  for (auto it = files.begin(); it != files.end();) {
    // erase hands back the next entry, so the loop moves on either way; stepping an iterator whose
    // entry was just erased would be undefined.
    it = it->second.empty() ? files.erase(it) : std::next(it);
  }
  return files;
}

// New equipment, parts on old and new equipment, a part moved, a trade and
// history: every kind of write the import makes.
void WriteImportFiles(const TempDir& dir) {
  // Two new records, named as parents by the first two rows of the parts file. The third part goes
  // to EQ001, which this file does not list and which must therefore come from the data folder.
  WriteFileBytes(
      dir / "equipment.csv",
      "equipment_id,description,department\r\nEQ010,PUMP,PLANT2\r\nEQ011,FAN,PLANT2\r\n");
  WriteFileBytes(dir / "parts.csv",
                 "part_id,description,equipment_id,inspection_cycle,inspection_last\r\n"
                 "PB001,IMPELLER,EQ010,30,1991-05-01\r\nPB002,BLADE,EQ011,60,\r\n"
                 "PB003,GUARD,EQ001,90,1991-06-01\r\n");
  // The test puts MECH on file at 12.5 beforehand, so this row meets a trade that already exists
  // with another rate.
  WriteFileBytes(dir / "trades.csv", "trade,hourly_rate\r\nMECH,14.5\r\n");
  WriteFileBytes(dir / "history.csv",
                 "equipment_id,part_id,pm_date,pm_type,hours_minutes\r\n"
                 "EQ001,PA001,1991-06-01,I,1:30\r\nEQ009,GONE1,1990-01-05,R,12:05\r\n");
}

// Runs the import with the shim loaded ahead of it. The counter file lies in the run's own folder,
// so each run counts from its own start. The test passes 0 for a run that must finish and 1 or
// more for the call to be killed at. The ASAN_OPTIONS entry lets a build with AddressSanitizer
// start although another library is preloaded before its runtime.
RunResult RunImport(const TempDir& dir, const std::string& folder, long kill_at) {
  std::map<std::string, std::string> env = {{"LD_PRELOAD", ProgramPath("zol_kill_at_write.so")},
                                            {"ZOL_KILL_COUNTER", dir / "counter"},
                                            {"ZOL_KILL_AT", std::to_string(kill_at)},
                                            {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  return RunProgram(
      "zolimport", "", dir.path(), env, -1,
      {"--today", "22JUN91", folder, "equipment.csv", "parts.csv", "trades.csv", "history.csv"});
}

// The counter is read as eight raw bytes in the machine's own byte order. A file of another size
// counts as 0, which the test then rejects because it wants more than 3 calls.
long CallsCounted(const TempDir& dir) {
  std::string bytes = ReadFileBytes(dir / "counter");
  uint64_t count = 0;
  if (bytes.size() == sizeof count) std::memcpy(&count, bytes.data(), sizeof count);
  return static_cast<long>(count);
}

TEST(ImportKillTest, KilledBeforeAnyFileChangeTheFilesAreAsBeforeOrWhole) {
  if (!FileExists(ProgramPath("zol_kill_at_write.so"))) GTEST_SKIP() << "no kill shim";
  TempDir base;
  RunResult session =
      RunProgram("zolmnu", testing::Joined(testing::SessionLines()), base.path(),
                 {{"ZOL_PRINTER", base / "printer.out"}, {"ZOL_DRIVE_C", base / "C"}});
  ASSERT_EQ(session.status, 0);
  TradeRecord trade{"MECH", 12.5f};
  WriteFileBytes(base / "C/PM$TRADE.DAT", trade.Encode());
  // Taken after the trade is added, so this state is exactly what every later copy of the folder
  // starts from.
  const auto before = FilesAsTheNextStartReadsThem(base / "C");

  // One import left to finish on a copy gives the test both things it needs: the files as they
  // must be after a whole import, and the number of calls at which to kill.
  TempDir whole;
  WriteImportFiles(whole);
  std::filesystem::copy(base / "C", whole / "C");
  RunResult full = RunImport(whole, whole / "C", 0);
  ASSERT_EQ(full.status, 0) << full.err;
  // The counts are the data rows of the four CSV files, header rows left out.
  ASSERT_EQ(full.out, "2 equipment, 3 parts, 1 trades, 2 history records added\n");
  const auto after = FilesAsTheNextStartReadsThem(whole / "C");
  // If the import changed nothing, the two outcomes could not be told apart in the loop below.
  ASSERT_NE(after, before);
  long calls = CallsCounted(whole);
  ASSERT_GT(calls, 3) << "the shim counts the import's writes";

  int as_before = 0, as_after = 0;
  // Each round starts from a fresh copy of the folder and the CSV files, so no round sees what an
  // earlier killed import left. With the upper bound included, the last call is tried too.
  for (long k = 1; k <= calls; ++k) {
    TempDir dir;
    WriteImportFiles(dir);
    std::filesystem::copy(base / "C", dir / "C");
    RunResult r = RunImport(dir, dir / "C", k);
    std::string where =
        "killed before file-changing call " + std::to_string(k) + " of " + std::to_string(calls);
    // SIGKILL is 9, so the status must be 137. An import that ran to its end would give another
    // status and stop the test, which proves that the kill took place.
    ASSERT_EQ(r.status, 128 + SIGKILL) << where << "\n" << r.err;
    auto now = FilesAsTheNextStartReadsThem(dir / "C");
    if (now == before) {
      ++as_before;
    } else {
      EXPECT_EQ(now, after) << where << ": neither as before nor the whole import";
      ++as_after;
    }
    DataCheck check = CheckDataFolder(dir / "C");
    // The message is built only when the expectation fails, so problems[0] is not touched for a
    // consistent folder.
    EXPECT_TRUE(check.consistent()) << where << ": " << check.problems[0];
  }
  // Both outcomes must occur. If only one did, the loop would not have shown that the kills fell
  // on both sides of the point where the import takes effect.
  EXPECT_GT(as_before, 0);
  EXPECT_GT(as_after, 0) << "a kill after the journal's commit finds the whole import";
  std::printf("import kill points: %ld (%d as before, %d whole)\n", calls, as_before, as_after);
}

}  // namespace
}  // namespace zol
