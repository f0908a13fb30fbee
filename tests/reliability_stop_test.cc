// A stop is a stop: SIGINT, SIGTERM or SIGHUP at any moment of report 11
// NEW on a data set of the system's full size ends the run with status
// 130, between two groups of orders or while they are printed, with files
// that break no rule, every order issued standing whole and no later input
// carried out. And the check of the files after a whole run of report 11
// that went round from 9999 to 1000.
//
// ZOL_RELIABILITY_SCALE=N makes the sweep of delays N times denser.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/records.h"
#include "plant/data_check.h"
#include "tests/reliability_harness.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

const std::string kToReport11 = "\n22JUN91\nC\nr\n11\nnew\n";
const std::string kStandBy = "PLEASE STANDBY: PARTS TO BE MAINTAINED ARE BEING SELECTED NOW:";
// What the operator would have done next: back to the main menu, a new
// piece of equipment, the end of the system.
const std::string kLaterInput =
    "\ne\na\neq999\nLATE ADDITION\nPLANT9\n\n\n\n\n01JAN90\n\n\nq\nno\n";

std::string Problems(const DataCheck& check) {
  std::string all;
  for (const std::string& p : check.problems) all += p + "\n";
  return all.substr(0, 4000);
}

class StopTest : public ::testing::Test {
 protected:
  // The data set, once for the whole suite: every part of 32000 due.
  static void SetUpTestSuite() {
    data_ = new TempDir;
    std::string command =
        "timeout 120 " + testing::ProgramPath("zoldataset") + " " + (*data_ / "C") + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }

  StopTest() { std::filesystem::copy(*data_ / "C", dir_ / "C"); }
  std::map<std::string, std::string> Env() const {
    return {{"ZOL_PRINTER", "/dev/null"}, {"ZOL_DRIVE_C", dir_ / "C"}};
  }
  size_t OrdersWritten() const {
    return ReadFileBytes(dir_ / ("C/" + std::string(kWorkOrderFile))).size() /
           WorkOrderRecord::kLength;
  }

  size_t PartsWithAnOrder() const {
    std::string parts = ReadFileBytes(dir_ / ("C/" + std::string(kPartsFile)));
    size_t with_order = 0;
    PartRecord part;
    for (size_t at = 0; at + PartRecord::kLength <= parts.size(); at += PartRecord::kLength) {
      PartRecord::Decode(parts.substr(at, PartRecord::kLength), &part);
      if (part.inspection_flag != 0 || part.lubrication_flag != 0 || part.replacement_flag != 0)
        ++with_order;
    }
    return with_order;
  }
  int Counter() const {
    return ControlRecord::Decode(ReadFileBytes(dir_ / ("C/" + std::string(kControlFile))))
        .last_work_order_number;
  }

  static TempDir* data_;
  TempDir dir_;
};

TempDir* StopTest::data_ = nullptr;

TEST_F(StopTest, AfterAWholeReport11ThatWentRoundTheCheckFindsNothingWrong) {
  testing::RunResult r =
      testing::RunWithin("zolmnu", kToReport11 + "\nq\nno\n", dir_.path(), Env(), 120000);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(OrdersWritten(), 9000u) << "the order numbers went round";
  DataCheck check = CheckDataFolder(dir_ / "C");
  EXPECT_TRUE(check.consistent()) << Problems(check);
}

// A second run of report 11 NEW after a whole one, or after one stopped
// while it issued orders: the parts that kept their open orders are
// skipped, and the numbers of the first run, which went round from 9999 to
// 1000, stand in the flags with PM$REPRT.DAT holding only the second run's.
TEST_F(StopTest, ASecondReport11AfterAWholeOrAStoppedOneLeavesNothingWrong) {
  for (int first_stopped_after_ms : {-1, 150}) {
    SCOPED_TRACE(first_stopped_after_ms < 0 ? "after a whole run" : "after a stopped run");
    std::filesystem::remove_all(dir_ / "C");
    std::filesystem::copy(*data_ / "C", dir_ / "C");
    if (first_stopped_after_ms < 0) {
      ASSERT_EQ(testing::RunWithin("zolmnu", kToReport11 + "\nq\nno\n", dir_.path(), Env(), 120000)
                    .status,
                0);
    } else {
      testing::LiveProgram program("zolmnu", dir_.path(), Env());
      program.Send(kToReport11);
      ASSERT_TRUE(program.WaitFor(kStandBy)) << program.out();
      ::poll(nullptr, 0, first_stopped_after_ms);
      ::kill(program.pid(), SIGTERM);
      program.Send("\nq\nno\n");
      ASSERT_EQ(program.Finish(), 130);
    }
    size_t first_orders = PartsWithAnOrder();
    ASSERT_GT(first_orders, 0u);
    testing::RunResult second =
        testing::RunWithin("zolmnu", kToReport11 + "\nq\nno\n", dir_.path(), Env(), 120000);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(PartsWithAnOrder(), 32000u) << "every part holds an order after the second run";
    EXPECT_EQ(OrdersWritten(), 32000u - first_orders) << "the second run issued only the rest";
    DataCheck check = CheckDataFolder(dir_ / "C");
    EXPECT_TRUE(check.consistent()) << Problems(check);
  }
}

TEST_F(StopTest, AStopSignalAtAnyMomentOfReport11EndsTheRunWithItsFilesWhole) {
  struct Stop {
    int signal;
    int delay_ms;  // after the report's first line
  };
  std::vector<Stop> stops;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  int step = std::max(1, 50 / testing::SweepScale());
  for (int delay = 0, i = 0; delay <= 300; delay += step, ++i) {
    stops.push_back({signals[i % 3], delay});
  }
  long slowest_ms = 0;
  int during_issue = 0;
  for (const Stop& stop : stops) {
    std::string where =
        "signal " + std::to_string(stop.signal) + " at " + std::to_string(stop.delay_ms) + " ms";
    SCOPED_TRACE(where);
    std::filesystem::remove_all(dir_ / "C");
    std::filesystem::copy(*data_ / "C", dir_ / "C");
    testing::LiveProgram program("zolmnu", dir_.path(), Env());
    program.Send(kToReport11);
    ASSERT_TRUE(program.WaitFor(kStandBy)) << program.out();
    if (stop.delay_ms > 0) ::poll(nullptr, 0, stop.delay_ms);
    auto sent = std::chrono::steady_clock::now();
    ::kill(program.pid(), stop.signal);
    program.Send(kLaterInput);
    int status = program.Finish();
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - sent)
                                    .count());
    slowest_ms = std::max(slowest_ms, ms);
    EXPECT_EQ(status, 130);
    EXPECT_LT(ms, 5000) << "the stop took its time";
    std::string equipment = ReadFileBytes(dir_ / ("C/" + std::string(kEquipmentFile)));
    EXPECT_EQ(equipment.find("EQ999"), std::string::npos) << "later input was carried out";
    DataCheck check = CheckDataFolder(dir_ / "C");
    EXPECT_TRUE(check.consistent()) << Problems(check);
    // Every order issued stands whole: in PM$REPRT.DAT, in its part (the
    // parts held no order before) and in the counter (from 1000).
    size_t orders = OrdersWritten();
    EXPECT_EQ(PartsWithAnOrder(), orders);
    EXPECT_EQ(Counter(), 1000 + static_cast<int>(orders % 9000));
    if (orders > 0 && orders < 32000) ++during_issue;
  }
  std::printf(
      "stops: %zu signals into report 11 NEW on 32000 parts, %d while orders were issued, "
      "the slowest ended %ld ms after its signal\n",
      stops.size(), during_issue, slowest_ms);
}

// A stop while the screen's output waits on a reader that does not read
// (line mode into a full pipe): the program ends all the same.
TEST(StopWhileShowingTest, AScreenNobodyReadsHoldsNoStopUp) {
  TempDir dir;
  testing::LiveProgram program("zolmnu", dir.path(),
                               {{"ZOL_PRINTER", "/dev/null"}, {"ZOL_DRIVE_C", dir / "C"}});
  // The 200 000 letters typed as an equipment identifier are shown back:
  // more than the pipe holds.
  program.Send("\n22JUN91\nC\ne\na\n" + std::string(200000, 'A') + "\n");
  ::poll(nullptr, 0, 200);
  ::kill(program.pid(), SIGTERM);
  EXPECT_EQ(program.EndedWithin(5000), 130);
}

}  // namespace
}  // namespace zol
