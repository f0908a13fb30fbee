// One operator per drive, with whole programs: a second run on a drive in
// use is refused with one line, while the first run keeps the drive across
// its hand-overs and lets it go at its end (or when it is killed).
#include <gtest/gtest.h>

#include "run/handover.h"
#include "tests/process.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::LiveProgram;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

constexpr const char* kMainMenuPrompt = "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ?";
// Line mode shows a prompt line once it is answered: the menu's last
// option line tells that the main menu waits for its answer.
constexpr const char* kMainMenuShown = "(Q)UIT AND RETURN TO DOS. . . . . . . . . type Q";
constexpr const char* kInUse =
    "THE PM FILES ON DRIVE C ARE IN USE BY ANOTHER OPERATOR; PLEASE TRY AGAIN LATER";
constexpr const char* kBackUpQuestion = "TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP";
constexpr const char* kStartToMenu = "\n22JUN91\nC\n";

// A second zolmnu on drive C: refused after the Enter key, no back-up offer.
void ExpectSecondRunRefused(const TempDir& dir) {
  std::string control_before = ReadFileBytes(dir / "C/PM$CNTRL.DAT");
  RunResult second = RunProgram("zolmnu", std::string(kStartToMenu) + "\nq\nno\n", dir.path());
  EXPECT_EQ(second.status, 1) << second.out;
  EXPECT_TRUE(second.Shows(std::string(kInUse) + "\n")) << second.out;
  EXPECT_TRUE(second.Shows("HIT ENTER/RETURN KEY TO PROCEED: ?\n")) << second.out;
  EXPECT_FALSE(second.Shows(kMainMenuPrompt));
  EXPECT_FALSE(second.Shows(kBackUpQuestion));
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$CNTRL.DAT"), control_before) << "nothing written";
}

void ExpectSecondRunAllowed(const TempDir& dir) {
  RunResult second = RunProgram("zolmnu", std::string(kStartToMenu) + "q\nno\n", dir.path());
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_FALSE(second.Shows(kInUse));
  EXPECT_TRUE(second.Shows(kMainMenuPrompt));
}

TEST(DriveLockRun, ASecondOperatorIsRefusedWhileTheFirstWorksAcrossHandOvers) {
  TempDir dir;
  LiveProgram first("zolmnu", dir.path());
  first.Send(kStartToMenu);
  ASSERT_TRUE(first.WaitFor(kMainMenuShown)) << first.out();
  ExpectSecondRunRefused(dir);

  // To the reports program and back: the drive stays taken all along.
  size_t seen = first.out().size();
  first.Send("R\n");
  ASSERT_TRUE(first.WaitFor("PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU", seen)) << first.out();
  ExpectSecondRunRefused(dir);
  seen = first.out().size();
  first.Send("\n");
  ASSERT_TRUE(first.WaitFor(kMainMenuShown, seen)) << first.out();
  EXPECT_EQ(first.out().find(kInUse), std::string::npos) << "the hand-overs keep the lock";
  ExpectSecondRunRefused(dir);

  // zolrpt started on its own on the same drive ends at once, no pause.
  SharedState state;  // as zolmnu hands it over on 22JUN91
  state.today = 91173;
  state.today_month = 6;
  state.today_day = 22;
  state.today_year = 91;
  state.start_flag = 1;
  state.drive_letter = 'C';
  RunResult reports =
      RunProgram("zolrpt", "", dir.path(), {{"ZOL_SHARED_STATE", EncodeSharedState(state)}});
  EXPECT_EQ(reports.status, 1) << reports.out;
  EXPECT_TRUE(reports.Shows(kInUse));
  EXPECT_FALSE(reports.Shows("HIT ENTER/RETURN KEY TO PROCEED"));

  first.Send("Q\nNO\n");
  EXPECT_EQ(first.Finish(), 0) << first.out();
  ExpectSecondRunAllowed(dir);
}

TEST(DriveLockRun, AKilledRunLeavesNoLockBehind) {
  TempDir dir;
  LiveProgram first("zolmnu", dir.path());
  first.Send(kStartToMenu);
  ASSERT_TRUE(first.WaitFor(kMainMenuShown)) << first.out();
  EXPECT_EQ(first.Kill(), 128 + SIGKILL);
  ExpectSecondRunAllowed(dir);
}

TEST(DriveLockRun, AnotherDriveIsFree) {
  TempDir dir;
  LiveProgram first("zolmnu", dir.path());
  first.Send(kStartToMenu);
  ASSERT_TRUE(first.WaitFor(kMainMenuShown)) << first.out();
  RunResult on_b = RunProgram("zolmnu", "\n22JUN91\nB\nq\nno\n", dir.path());
  EXPECT_EQ(on_b.status, 0) << on_b.out;
  EXPECT_FALSE(on_b.Shows("ARE IN USE"));
  first.Send("Q\nNO\n");
  EXPECT_EQ(first.Finish(), 0);
}

}  // namespace
}  // namespace zol
