// The whole system killed with SIGKILL at many points of a scripted session
// (just before each chosen write, or after a chosen delay), then checked:
// the files hold no torn record and break no rule, the history holds each
// completed ticket once and only with its part; the next start completes
// what the journal holds and the files stay consistent.
//
// The sweeps are small by default; ZOL_RELIABILITY_SCALE=N makes them N
// times denser (ZOL_RELIABILITY_SCALE=3 or more kills before every write).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "storage/journal_format.h"
#include "tests/reliability_harness.h"
#include "tests/reliability_session.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::LiveProgram;
using testing::ProgramPath;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

std::map<std::string, std::string> Environment(const TempDir& dir) {
  return {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}};
}

// A start of the system and its end at once: completes a waiting journal.
void StartAndQuit(const TempDir& dir) {
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path(), Environment(dir));
  EXPECT_EQ(r.status, 0) << r.out;
}

void ExpectConsistentNowAndAfterTheNextStart(const TempDir& dir, const std::string& where) {
  EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where;
  StartAndQuit(dir);
  EXPECT_FALSE(FileExists(dir / ("C/" + std::string(kJournalFile)))) << where;
  EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "") << where << ", after the next start";
}

std::string KillShim() { return ProgramPath("zol_kill_at_write.so"); }

// The session with the shim: killed before the file-changing call `kill_at`.
RunResult RunKilledAt(const TempDir& dir, long kill_at) {
  auto env = Environment(dir);
  env["LD_PRELOAD"] = KillShim();
  env["ZOL_KILL_COUNTER"] = dir / "counter";
  env["ZOL_KILL_AT"] = std::to_string(kill_at);
  env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
  return RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(), env);
}

long CallsCounted(const TempDir& dir) {
  std::string bytes = testing::ReadFileBytes(dir / "counter");
  uint64_t count = 0;
  if (bytes.size() == sizeof count) std::memcpy(&count, bytes.data(), sizeof count);
  return static_cast<long>(count);
}

TEST(KillTest, TheSessionRunWholeIsConsistent) {
  TempDir dir;
  RunResult r =
      RunProgram("zolmnu", testing::Joined(testing::SessionLines()), dir.path(), Environment(dir));
  ASSERT_EQ(r.status, 0) << r.out;
  std::string history = testing::ReadFileBytes(dir / "C/PM$HISTY.DAT");
  // Sorted by date by report 53: 20JUN91, 21JUN91, 22JUN91.
  std::vector<testing::Ticket> tickets = testing::SessionTickets();
  EXPECT_EQ(history, tickets[1].history.Encode() + tickets[0].history.Encode() +
                         tickets[2].history.Encode());
  EXPECT_EQ(testing::ReadFileBytes(dir / "C/PM$REPRT.DAT").size(), 2 * 211u) << "two orders due";
  EXPECT_EQ(testing::SessionStateProblems(dir / "C"), "");
  EXPECT_FALSE(FileExists(dir / "C/PM$REDO.DAT"));
}

TEST(KillTest, KilledBeforeAnyWriteTheFilesStayConsistent) {
  if (!FileExists(KillShim())) GTEST_SKIP() << "no kill shim";
  TempDir whole;
  RunResult full = RunKilledAt(whole, 0);
  ASSERT_EQ(full.status, 0) << full.out;
  long calls = CallsCounted(whole);
  ASSERT_GT(calls, 50) << "the shim counts the writes";
  long step = 1;  // every write point: the whole sweep takes seconds
  int killed = 0;
  for (long k = 1; k <= calls; k += step) {
    TempDir dir;
    RunResult r = RunKilledAt(dir, k);
    std::string where =
        "killed before file-changing call " + std::to_string(k) + " of " + std::to_string(calls);
    ASSERT_EQ(r.status, 128 + SIGKILL) << where << "\n" << r.out;
    ++killed;
    ExpectConsistentNowAndAfterTheNextStart(dir, where);
  }
  RecordProperty("kill_points", killed);
  std::printf("kill points tried: %d of %ld file-changing calls\n", killed, calls);
}

TEST(KillTest, KilledAfterAnyDelayTheFilesStayConsistent) {
  // The session's length, then kills spread over it.
  TempDir timing;
  auto start = std::chrono::steady_clock::now();
  RunResult full = RunProgram("zolmnu", testing::Joined(testing::SessionLines()), timing.path(),
                              Environment(timing));
  ASSERT_EQ(full.status, 0);
  long length_us = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
  int points = 24 * testing::SweepScale();
  int killed = 0;
  for (int i = 0; i < points; ++i) {
    TempDir dir;
    long delay_us = length_us * i / points;
    LiveProgram program("zolmnu", dir.path(), Environment(dir));
    program.Send(testing::Joined(testing::SessionLines()));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    int status = program.Kill();
    if (status == 128 + SIGKILL) ++killed;
    ExpectConsistentNowAndAfterTheNextStart(dir,
                                            "killed after " + std::to_string(delay_us) + " us");
  }
  std::printf("delayed kills: %d of %d points hit a running program\n", killed, points);
}

}  // namespace
}  // namespace zol
