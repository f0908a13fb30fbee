// The colours of zolmnu's own screens (welcome, today's date, drive, main
// menu, shutdown), driven directly on scripted answers. Each read keeps a
// copy of the screen as the operator sees it then; a read that finds no
// answer left ends the dialogue.
#include "mainmenu/main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/condition.h"
#include "base/cp437.h"
#include "mainmenu/shutdown.h"
#include "mainmenu/startup.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ExpectRowColours;
using testing::TempDir;

class MainProgramScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1);
    run_ = std::make_unique<ProgramRun>(ProgramKind::kMainMenu,
                                        MakeLineFrontend(
                                            [this](std::string* line) {
                                              screens_at_reads_.push_back(run_->console.screen());
                                              if (next_ >= answers_.size()) return false;
                                              *line = answers_[next_++];
                                              return true;
                                            },
                                            [](const std::string&) {}));
    context_.reset(new MainMenuContext{*run_, PartRecord{}});
  }
  void TearDown() override { run_->CloseAll(); }

  // Runs until a read finds no answer left.
  template <typename Dialogue>
  void RunToTheEndOfTheAnswers(Dialogue dialogue) {
    EXPECT_THROW(dialogue(), EndOfInput);
  }

  TempDir dir_;
  std::vector<std::string> answers_;
  size_t next_ = 0;
  std::vector<Screen> screens_at_reads_;
  std::unique_ptr<ProgramRun> run_;
  std::unique_ptr<MainMenuContext> context_;
};

TEST_F(MainProgramScreensTest, WelcomeDateAndDriveScreens) {
  answers_ = {"", "22JUN91", "C"};
  ASSERT_EQ(AskDateAndDrive(*context_), StartupResult::kMainMenu);
  ASSERT_EQ(screens_at_reads_.size(), 3u);

  // Welcome: white on blue, the title and the prompt bright white on blue.
  const Screen& welcome = screens_at_reads_[0];
  EXPECT_EQ(welcome.RowText(3).substr(14, 50),
            "AUTOMATED PREVENTIVE MAINTENANCE MANAGEMENT SYSTEM");
  ExpectRowColours(welcome, 0, 3, kWhite, kBlue);
  ExpectRowColours(welcome, 3, 4, kBrightWhite, kBlue);
  ExpectRowColours(welcome, 4, 24, kWhite, kBlue);
  // The prompt fills columns 1 to 79 of line 25.
  for (int column = 0; column < 79; ++column) {
    ASSERT_EQ(welcome.cells[24][column].fg, kBrightWhite) << column + 1;
    ASSERT_EQ(welcome.cells[24][column].bg, kBlue) << column + 1;
  }

  // Today's date: the comma note is a red bar across line 2.
  const Screen& date = screens_at_reads_[1];
  EXPECT_EQ(date.RowText(1).substr(7, 15), "IMPORTANT NOTE:");
  ExpectRowColours(date, 0, 1, kWhite, kBlue);
  ExpectRowColours(date, 1, 2, kWhite, kRed);
  ExpectRowColours(date, 2, 25, kWhite, kBlue);

  // The drive: white on blue throughout.
  ExpectRowColours(screens_at_reads_[2], 0, 25, kWhite, kBlue);

  // 22JUN91 is day 173 of 1991.
  EXPECT_EQ(run_->state.today, 91173.0f);
  EXPECT_EQ(run_->state.today_month, 6.0f);
  EXPECT_EQ(run_->state.today_day, 22.0f);
  EXPECT_EQ(run_->state.today_year, 91.0f);
  EXPECT_EQ(run_->state.drive_letter, 'C');
}

// Started again by another program, zolmnu has set no colours before its
// main menu; the menu is still white on blue below its red title bar.
TEST_F(MainProgramScreensTest, MainMenuIsWhiteOnBlueBelowItsRedTitle) {
  run_->state.drive_letter = 'C';
  run_->state.start_flag = 1;
  OpenMainMenuFiles(*context_);
  RunToTheEndOfTheAnswers([this] { RunMainMenu(*context_); });
  ASSERT_EQ(screens_at_reads_.size(), 1u);
  const Screen& menu = screens_at_reads_[0];
  EXPECT_EQ(menu.RowText(1).substr(0, 9), "MAIN MENU");
  ExpectRowColours(menu, 0, 3, kWhite, kRed);
  ExpectRowColours(menu, 3, 25, kWhite, kBlue);
  EXPECT_EQ(run_->state.start_flag, 0);
}

TEST_F(MainProgramScreensTest, ShutdownHeaderIsRedAboveTheQuestion) {
  // Every way into the shutdown leaves white on blue, which the clear keeps.
  run_->console.SetColours(kWhite, kBlue);
  RunToTheEndOfTheAnswers([this] { Shutdown(*run_); });
  ASSERT_EQ(screens_at_reads_.size(), 1u);
  const Screen& shutdown = screens_at_reads_[0];
  ExpectRowColours(shutdown, 0, 4, kWhite, kRed);
  EXPECT_EQ(shutdown.RowText(3), std::string(80, static_cast<char>(kFace)));
  ExpectRowColours(shutdown, 4, 25, kWhite, kBlue);
  EXPECT_EQ(shutdown.RowText(5).substr(0, 10), "TYPE 'NO' ");
}

}  // namespace
}  // namespace zol
