// The reports program reached from the main menu: its menu answers, the
// ways out, and a day's work orders issued, listed and re-issued, with the
// files and the printer output checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "reports/report_test_fixture.h"
#include "tests/testing.h"

namespace zol {
namespace {

using report_test::Bytes;
using report_test::ControlBytes;
using report_test::EquipmentBytes;
using report_test::IndexBytes;
using report_test::PartBytes;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

// Welcome screen, today's date, drive C, then the reports menu.
const std::string kToReports = "\n22JUN91\nC\nR\n";
const std::string kReportPrompt =
    "ENTER REPORT NUMBER IF PRINTER IS TURNED ON AND FORM IS AT THE TOP OF PAGE ? ";

class ReportsEndToEndTest : public ::testing::Test {
 protected:
  ReportsEndToEndTest() { std::filesystem::create_directory(dir_ / "C"); }
  RunResult Run(const std::string& input) {
    return RunProgram("zolmnu", input, dir_.path(),
                      {{"ZOL_PRINTER", printer_}, {"ZOL_DRIVE_C", dir_ / "C"}});
  }
  std::string Printed() const { return ReadFileBytes(printer_); }
  std::string File(const std::string& name) const { return ReadFileBytes(dir_ / ("C/" + name)); }
  static size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }

  TempDir dir_;
  std::string printer_ = dir_ / "printer.out";
};

TEST_F(ReportsEndToEndTest, AnswersThatAreNoReportNumberRunNothing) {
  RunResult run = Run(kToReports + "011\nabc\n 11\n\nq\nno\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // (line mode drops the blank after "?" when the answer is empty)
  EXPECT_EQ(Count(run.out, kReportPrompt.substr(0, kReportPrompt.size() - 1)), 4u);
  for (const char* answer : {"011", "abc", " 11"}) {
    EXPECT_NE(run.out.find(kReportPrompt + answer + "\n"), std::string::npos) << answer;
  }
  // Back at the main menu after the empty answer; its only print is the
  // form feed line sent before the hand-over.
  size_t last_prompt = run.out.rfind(kReportPrompt.substr(0, kReportPrompt.size() - 1));
  EXPECT_NE(run.out.find("MAIN MENU", last_prompt), std::string::npos);
  EXPECT_EQ(Printed(), "\f\r\n");
  EXPECT_EQ(File("PM$CNTRL.DAT").size(), 33u);
}

TEST_F(ReportsEndToEndTest, QuitEndsWithoutTheMainMenu) {
  for (const char* quit : {"Q", "q"}) {
    SCOPED_TRACE(quit);
    std::filesystem::remove(printer_);
    RunResult run = Run(kToReports + quit + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    size_t last_prompt = run.out.rfind(kReportPrompt);
    ASSERT_NE(last_prompt, std::string::npos);
    EXPECT_EQ(run.out.find("MAIN MENU", last_prompt), std::string::npos);
    EXPECT_EQ(Printed(), "\f\r\n");
  }
}

TEST_F(ReportsEndToEndTest, ADayOfWorkOrders) {
  Bytes part = PartBytes("PA001", "GEAR BOX")
                   .Single(report_test::kInspectionCycle, 30)
                   .Single(report_test::kInspectionDate, 91143);
  WriteFileBytes(dir_ / "C/PM$PARTS.DAT", part.str());
  WriteFileBytes(dir_ / "C/PM$INDEX.DAT", IndexBytes("PA001", "EQ001"));
  WriteFileBytes(dir_ / "C/PM$EQUIP.DAT", EquipmentBytes("EQ001", "PRESS NUMBER ONE", "PLANT1"));
  WriteFileBytes(dir_ / "C/PM$CNTRL.DAT", ControlBytes(1000, "T"));

  // Report 11 issues 1001, report 13 lists it, report 12 re-issues the
  // inspection as 1002; the empty answer goes back to the main menu.
  RunResult run = Run(kToReports + "11\nnew\n13\n0\n12\npa001\n\n\nq\nno\n");
  EXPECT_EQ(run.status, 0) << run.err;

  Bytes after = part;
  after.Int16(report_test::kInspectionFlag, -1002).Single(report_test::kInspectionDate, 91173);
  EXPECT_EQ(File("PM$PARTS.DAT"), after.str());
  EXPECT_EQ(File("PM$CNTRL.DAT"), ControlBytes(1002, "T"));
  EXPECT_EQ(File("PM$REPRT.DAT").size(), 211u);

  std::string printed = Printed();
  EXPECT_EQ(printed.rfind("\fPAGE # 1 ", 0), 0u) << "summary first, bare form feed";
  EXPECT_EQ(Count(printed, "\f"), 5u);  // summary, ticket, past due, re-active, hand-over
  EXPECT_NE(printed.find("INSPECT  1001 \r\n"), std::string::npos);
  EXPECT_NE(printed.find("SEQ# 1001 "), std::string::npos);
  EXPECT_NE(printed.find(" INSPECT     1001    6  / 22 / 91 \r\n"), std::string::npos);
  EXPECT_NE(printed.find("SEQ# 1002            RE-ACTIVE PM MAINTENANCE WORK ORDER"),
            std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 3), "\f\r\n");
}

// An order whose equipment is not in the index cannot have its equipment
// read: the error trap ends the report after the summary's page header,
// with the order already issued, and the main menu comes back.
TEST_F(ReportsEndToEndTest, OrderOfUnknownEquipmentEndsInTheTrap) {
  Bytes part = PartBytes("PA001", "GEAR BOX")
                   .Text(28, 5, "EQ009")
                   .Single(report_test::kInspectionCycle, 30)
                   .Single(report_test::kInspectionDate, 91143);
  WriteFileBytes(dir_ / "C/PM$PARTS.DAT", part.str());
  WriteFileBytes(dir_ / "C/PM$INDEX.DAT", IndexBytes("PA001", "EQ001"));
  WriteFileBytes(dir_ / "C/PM$EQUIP.DAT", EquipmentBytes("EQ001", "PRESS NUMBER ONE", "PLANT1"));
  WriteFileBytes(dir_ / "C/PM$CNTRL.DAT", ControlBytes(1000, "T"));

  RunResult run = Run(kToReports + "11\nNEW\n\nq\nno\n");
  EXPECT_EQ(run.status, 0) << run.err;
  size_t trap = run.out.find("\a\a\a\a\a");
  ASSERT_NE(trap, std::string::npos) << "five beeps";
  size_t termination = run.out.find("THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION # ");
  ASSERT_NE(termination, std::string::npos);
  EXPECT_GT(termination, trap);
  EXPECT_NE(run.out.find("MAIN MENU", termination), std::string::npos);

  Bytes after = part;
  after.Int16(report_test::kInspectionFlag, 1001).Single(report_test::kInspectionDate, 91173);
  EXPECT_EQ(File("PM$PARTS.DAT"), after.str());
  EXPECT_EQ(File("PM$CNTRL.DAT"), ControlBytes(1001, "T"));
  EXPECT_EQ(File("PM$REPRT.DAT").size(), 211u);
  // The header of the summary went out before the equipment was looked up.
  std::string printed = Printed();
  EXPECT_EQ(printed.rfind("\fPAGE # 1 ", 0), 0u);
  EXPECT_EQ(printed.find("PA001"), std::string::npos);
}

}  // namespace
}  // namespace zol
