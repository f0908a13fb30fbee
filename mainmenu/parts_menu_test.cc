// The colours of the PARTS MENU and of the part add, seen on the screen as
// the operator has it at each read: the magenta title bar and legend, the
// red parent note, the brown notes after a parent was created there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mainmenu/main_program.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ExpectRowColours;
using testing::TempDir;

class PartsDialogueTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> answers) {
    ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1);
    answers_ = std::move(answers);
    next_ = 0;
    screens_at_reads_.clear();
    run_ = std::make_unique<ProgramRun>(ProgramKind::kMainMenu,
                                        MakeLineFrontend(
                                            [this](std::string* line) {
                                              if (next_ >= answers_.size()) return false;
                                              screens_at_reads_.push_back(run_->console.screen());
                                              *line = answers_[next_++];
                                              return true;
                                            },
                                            [](const std::string&) {}));
    run_->state.today = 91173;  // 22JUN91
    run_->state.drive_letter = 'C';
    run_->OpenFiles({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kIndex});
    context_.reset(new MainMenuContext{*run_, PartRecord{}});
  }
  void TearDown() override {
    if (run_) run_->CloseAll();
  }

  TempDir dir_;
  std::vector<std::string> answers_;
  size_t next_ = 0;
  std::vector<Screen> screens_at_reads_;
  std::unique_ptr<ProgramRun> run_;
  std::unique_ptr<MainMenuContext> context_;
};

TEST_F(PartsDialogueTest, MenuAddLegendParentNoteAndNewParentNotes) {
  std::vector<std::string> answers = {"a", "brg01", "Bearing", "yes",
                                      // the equipment add: identifier, description,
                                      // department, four comments, purchase date
                                      "mtr01", "MOTOR", "elec", "", "", "", "", ""};
  for (int i = 0; i < 12 + 3 + 3 + 1; ++i) answers.push_back("");  // comments to trade
  answers.push_back("");  // the next part add: back to the menu
  answers.push_back("");  // the menu: back to the main menu
  Start(answers);
  EXPECT_EQ(RunPartsMenu(*context_), MenuExit::kMainMenu);
  ASSERT_EQ(next_, answers_.size());

  const Screen& menu = screens_at_reads_[0];
  EXPECT_EQ(menu.RowText(1).substr(0, 10), "PARTS MENU");
  ExpectRowColours(menu, 0, 3, kWhite, kMagenta);
  ExpectRowColours(menu, 3, 25, kWhite, kBlue);

  const Screen& legend = screens_at_reads_[1];
  EXPECT_EQ(legend.RowText(0).substr(0, 24), " ENTER DATA AS REQUESTED");
  ExpectRowColours(legend, 0, 6, kWhite, kMagenta);
  ExpectRowColours(legend, 6, 25, kWhite, kBlue);

  // At the YES question: the two note rows red across the whole width, the
  // full-width line under them and the prompt back in white on blue.
  const Screen& note = screens_at_reads_[3];
  EXPECT_EQ(note.RowText(13).substr(0, 32), "NOTE: A 'PARENT' EQUIPMENT RECOR");
  EXPECT_EQ(note.RowText(16).substr(0, 22), "TYPE 'YES' IF YOU WISH");
  ExpectRowColours(note, 6, 13, kWhite, kBlue);
  ExpectRowColours(note, 13, 15, kWhite, kRed);
  ExpectRowColours(note, 15, 25, kWhite, kBlue);

  // At the first comment line after the equipment add: the two notes in
  // white on brown on a cleared screen, the rest white on blue.
  const Screen& created = screens_at_reads_[12];
  EXPECT_EQ(created.RowText(0).substr(0, 22), "NOTE: ********** NEW E");
  EXPECT_EQ(created.RowText(4).substr(0, 20), "ENTER PARTS COMMENTS");
  ExpectRowColours(created, 0, 2, kWhite, kBrown);
  ExpectRowColours(created, 2, 25, kWhite, kBlue);
}

TEST_F(PartsDialogueTest, MenuAnswersLeadOut) {
  struct Case {
    const char* answer;
    MenuExit exit;
  };
  for (Case c : {Case{"", MenuExit::kMainMenu}, Case{"q", MenuExit::kShutdown},
                 Case{"Q", MenuExit::kShutdown}, Case{"r", MenuExit::kReports},
                 Case{"R", MenuExit::kReports}}) {
    SCOPED_TRACE(c.answer);
    Start({c.answer});
    EXPECT_EQ(RunPartsMenu(*context_), c.exit);
    EXPECT_EQ(next_, 1u);
    run_->CloseAll();
  }
}

}  // namespace
}  // namespace zol
