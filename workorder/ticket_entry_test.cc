// The ticket entry driven directly on scripted answers, to see the screen
// the operator sees at each entry: the yellow title bar over a blue screen,
// and the red history warning.
#include "workorder/ticket_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/condition.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ExpectRowColours;
using testing::TempDir;
using testing::WriteFileBytes;

// One part AB1 of equipment EQ1 with every cycle positive.
std::string AB1OnEQ1() {
  PartRecord part;
  part.record_marker = "PM$";
  part.part_id = "AB1";
  part.part_description = "DRIVE BELT";
  part.equipment_id = "EQ1";
  part.pm_basis = "D";
  part.inspection_cycle = 30;
  part.lubrication_cycle = 90;
  part.replacement_cycle = 365;
  return part.Encode();
}

std::string EQ1() {
  EquipmentRecord equipment;
  equipment.record_marker = "PM$";
  equipment.equipment_id = "EQ1";
  equipment.equipment_description = "CONVEYOR #1";
  return equipment.Encode();
}

class TicketScreenTest : public ::testing::Test {
 protected:
  TicketScreenTest() {
    ::setenv("ZOL_DRIVE_C", dir_.path().c_str(), 1);
    WriteFileBytes(dir_ / "PM$PARTS.DAT", AB1OnEQ1());
    WriteFileBytes(dir_ / "PM$EQUIP.DAT", EQ1());
    WriteFileBytes(dir_ / "PM$INDEX.DAT", IndexRecord{"AB1", "EQ1", ""}.Encode());
  }
  ~TicketScreenTest() override { ::unsetenv("ZOL_DRIVE_C"); }

  // Runs the entry until the answers run out, keeping the screen as it is
  // at each read.
  void Run(std::vector<std::string> answers) {
    answers_ = std::move(answers);
    run_ = std::make_unique<ProgramRun>(ProgramKind::kWorkOrder,
                                        MakeLineFrontend(
                                            [this](std::string* line) {
                                              screens_at_reads_.push_back(run_->console.screen());
                                              if (next_ >= answers_.size()) return false;
                                              *line = answers_[next_++];
                                              return true;
                                            },
                                            [](const std::string&) {}));
    run_->state.today = 91173;  // 22JUN91
    run_->state.drive_letter = 'C';
    EXPECT_THROW(RunTicketEntry(*run_), EndOfInput);
    run_->CloseAll();
  }

  TempDir dir_;
  std::vector<std::string> answers_;
  size_t next_ = 0;
  std::vector<Screen> screens_at_reads_;
  std::unique_ptr<ProgramRun> run_;
};

TEST_F(TicketScreenTest, EveryTicketScreenIsBlueUnderAYellowTitleBar) {
  Run({"AB1", "I", "22JUN91", "1:00"});
  ASSERT_EQ(screens_at_reads_.size(), 5u);
  // The first ticket of the run and the one after it look the same.
  for (size_t read : {size_t{0}, size_t{4}}) {
    SCOPED_TRACE(read);
    const Screen& screen = screens_at_reads_[read];
    EXPECT_EQ(screen.RowText(0), "");
    EXPECT_EQ(screen.RowText(1),
              std::string(17, ' ') + "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE");
    EXPECT_EQ(screen.RowText(2), std::string(80, '_'));
    ExpectRowColours(screen, 0, 3, kWhite, kYellow);
    EXPECT_EQ(screen.RowText(3), "");
    EXPECT_EQ(screen.RowText(4),
              "ENTER AN EXISTING PART IDENTIFIER TO REPORT WORKORDER PM ACTIVITY (5AR)");
    EXPECT_EQ(screen.RowText(5), "OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU?");
    ExpectRowColours(screen, 3, kScreenRows, kWhite, kBlue);
  }
}

TEST_F(TicketScreenTest, HistoryWarningIsWhiteOnRedThenBlue) {
  WriteFileBytes(dir_ / "PM$HISTY.DAT", std::string(1999 * 21, 'H'));
  Run({"AB1", "I", "22JUN91", "1:00", ""});
  ASSERT_EQ(screens_at_reads_.size(), 6u);
  const Screen& warning = screens_at_reads_[4];
  EXPECT_EQ(warning.RowText(1), "WARNING: YOUR HISTORY FILE NOW CONTAINS  2000  RECORDS");
  EXPECT_EQ(warning.RowText(5), "");
  ExpectRowColours(warning, 0, 6, kWhite, kRed);
  EXPECT_EQ(warning.RowText(6), "");
  EXPECT_EQ(warning.RowText(7), "HIT 'ENTER' TO PROCEED?");
  ExpectRowColours(warning, 6, kScreenRows, kWhite, kBlue);
}

}  // namespace
}  // namespace zol
