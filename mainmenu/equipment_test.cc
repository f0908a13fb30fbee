// The equipment dialogues driven directly: the colours of the menu and of
// the add's legend, where the menu's answers lead, and the add run on
// behalf of a part add.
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
using testing::ReadFileBytes;
using testing::TempDir;

// zolmnu's dialogues on scripted answers, with its files on a scratch drive
// C. Each read keeps a copy of the screen as the operator sees it then.
class EquipmentDialogueTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> answers) {
    ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1);
    answers_ = std::move(answers);
    next_ = 0;
    output_.clear();
    screens_at_reads_.clear();
    run_ = std::make_unique<ProgramRun>(ProgramKind::kMainMenu,
                                        MakeLineFrontend(
                                            [this](std::string* line) {
                                              if (next_ >= answers_.size()) return false;
                                              screens_at_reads_.push_back(run_->console.screen());
                                              *line = answers_[next_++];
                                              return true;
                                            },
                                            [this](const std::string& text) { output_ += text; }));
    run_->state.today = 91173;  // 22JUN91
    run_->state.drive_letter = 'C';
    run_->OpenFiles({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kIndex});
    context_.reset(new MainMenuContext{*run_, PartRecord{}});
  }
  void TearDown() override {
    if (run_) run_->CloseAll();
  }
  std::string File(const char* name) const { return ReadFileBytes(dir_ / name); }
  std::vector<std::string> OutputLines() const { return testing::SplitLines(output_); }

  TempDir dir_;
  std::vector<std::string> answers_;
  size_t next_ = 0;
  std::string output_;
  std::vector<Screen> screens_at_reads_;
  std::unique_ptr<ProgramRun> run_;
  std::unique_ptr<MainMenuContext> context_;
};

TEST_F(EquipmentDialogueTest, MenuTitleAndAddLegendAreWhiteOnBrown) {
  Start({"a", "", ""});
  EXPECT_EQ(RunEquipmentMenu(*context_), MenuExit::kMainMenu);
  ASSERT_EQ(screens_at_reads_.size(), 3u);
  const Screen& menu = screens_at_reads_[0];
  EXPECT_EQ(menu.RowText(1).substr(0, 14), "EQUIPMENT MENU");
  ExpectRowColours(menu, 0, 3, kWhite, kBrown);
  ExpectRowColours(menu, 3, 21, kWhite, kBlue);
  const Screen& add = screens_at_reads_[1];
  EXPECT_EQ(add.RowText(0).substr(0, 24), " ENTER DATA AS REQUESTED");
  ExpectRowColours(add, 0, 6, kWhite, kBrown);
  ExpectRowColours(add, 6, 9, kWhite, kBlue);
}

TEST_F(EquipmentDialogueTest, MenuAnswersLeadOut) {
  struct Case {
    const char* answer;
    MenuExit exit;
  };
  for (Case c : {Case{"", MenuExit::kMainMenu}, Case{"q", MenuExit::kShutdown},
                 Case{"Q", MenuExit::kShutdown}, Case{"r", MenuExit::kReports},
                 Case{"R", MenuExit::kReports}}) {
    SCOPED_TRACE(c.answer);
    Start({c.answer});
    EXPECT_EQ(RunEquipmentMenu(*context_), c.exit);
    run_->CloseAll();
  }
}

TEST_F(EquipmentDialogueTest, AddForAPartReturnsTheNewRecord) {
  Start({"eq5", "PUMP", "dep", "C1", "", "", "", ""});
  context_->parent_add_pending = 1;
  RecordNumber record_number = 0;
  std::string identifier;
  MenuExit exit = MenuExit::kShutdown;
  ASSERT_TRUE(AddEquipmentForPart(*context_, &record_number, &identifier, &exit));
  EXPECT_EQ(record_number, 1);
  EXPECT_EQ(identifier, "EQ5");
  // The new record as the part add finds it at that number.
  EquipmentRecord record =
      EquipmentRecord::Decode(File("PM$EQUIP.DAT").substr(0, EquipmentRecord::kLength));
  EXPECT_EQ(record.equipment_id, "EQ5  ");
  EXPECT_EQ(record.equipment_description, "PUMP                ");
  EXPECT_EQ(record.department, "DEP   ");
  EXPECT_EQ(record.parts_attached, 0.0f);
  // The part add goes on from a cleared screen, and clears the flag itself.
  EXPECT_EQ(OutputLines().back(), "\f");
  EXPECT_EQ(context_->parent_add_pending, 1);
  EXPECT_EQ(File("PM$INDEX.DAT"), "     EQ5       ");
  EXPECT_EQ(File("PM$EQUIP.DAT").substr(0, 34), "PM$EQ5  PUMP                DEP   ");
}

TEST_F(EquipmentDialogueTest, AddForAPartLeftEmptyShowsTheMenu) {
  Start({"", "q"});
  context_->parent_add_pending = 1;
  RecordNumber record_number = 0;
  std::string identifier;
  MenuExit exit = MenuExit::kMainMenu;
  EXPECT_FALSE(AddEquipmentForPart(*context_, &record_number, &identifier, &exit));
  EXPECT_EQ(exit, MenuExit::kShutdown);
  EXPECT_EQ(context_->parent_add_pending, 0);
  EXPECT_EQ(File("PM$INDEX.DAT"), "");
  EXPECT_EQ(File("PM$EQUIP.DAT"), "");
}

TEST_F(EquipmentDialogueTest, AnAddFromTheMenuAfterwardsIsAnEquipmentAddOnly) {
  // Left with the empty identifier; then A at the menu adds equipment, and
  // after it the next equipment add follows, not the part add.
  Start({"", "a", "eq6", "", "", "", "", "", "", "", "", ""});
  context_->parent_add_pending = 1;
  RecordNumber record_number = 0;
  std::string identifier;
  MenuExit exit = MenuExit::kShutdown;
  EXPECT_FALSE(AddEquipmentForPart(*context_, &record_number, &identifier, &exit));
  EXPECT_EQ(exit, MenuExit::kMainMenu);
  EXPECT_EQ(record_number, 0);
  EXPECT_EQ(File("PM$INDEX.DAT"), "     EQ6       ");
  // Reads: identifier, menu, the add (identifier, description, department,
  // four comments, date), the next add's identifier, the menu.
  ASSERT_EQ(next_, answers_.size());
  EXPECT_EQ(screens_at_reads_[10].RowText(0).substr(0, 24), " ENTER DATA AS REQUESTED");
  EXPECT_EQ(screens_at_reads_[11].RowText(1).substr(0, 14), "EQUIPMENT MENU");
}

}  // namespace
}  // namespace zol
