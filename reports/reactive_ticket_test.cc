/*
 * Issues re-active orders through the operator's dialogue and checks both the printed tickets and
 * the stored bytes of the part and control files. The scripted lines are part identifiers, and an
 * empty line ends the visit. With the default control record the last number is 1000, so the first
 * ticket carries 1001. ReactiveTicket builds the lines particular to this ticket and takes the
 * rest from TicketBody in the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_test_fixture.h"
#include "reports/reports.h"

namespace zol {
namespace report_test {
namespace {

// "RE-ACTIVE PM MAINTENANCE WORK ORDER  " fills columns 22-58, "DATE:" at
// 62; no banner, so lines 2 to 4 are empty; the inspection comments.
std::string ReactiveTicket(const std::string& number, const std::string& part_id,
                           const std::string& description) {
  // "SEQ#" and a six-column number such as " 1501 " fill columns 1 to 10, and 11 blanks lead to
  // the title at 22. The 'I' picks the part's inspection comments, "I1" to "I4".
  return "SEQ#" + number + Blanks(11) + "RE-ACTIVE PM MAINTENANCE WORK ORDER  " + Blanks(3) +
         "DATE:" + kDate + "\r\n\r\n\r\n\r\n" + TicketBody(part_id, description, 'I');
}

class ReactiveTicketTest : public ReportTest {};

// Order 1234 is overwritten without a question: the flag becomes -1501 and the date today's.
// Comparing the whole part record also shows that lubrication order 1300 is left alone.
// PM$REPRT.DAT stays empty because the routine writes only the part and control records.
TEST_F(ReactiveTicketTest, ReplacesAnOpenOrderWithTheNextNumberNegated) {
  Bytes part = PartBytes("PA001", "GEAR BOX")
                   .Int16(kInspectionFlag, 1234)
                   .Single(kInspectionDate, 91100)
                   .Int16(kLubricationFlag, 1300)
                   .Single(kLubricationDate, 91101);
  SetUpPlant({part.str()}, 1500);
  RunReactiveTicket(Start({"pa001", ""}));
  EXPECT_EQ(LinesRead(), 2u);
  Bytes after = part;
  after.Int16(kInspectionFlag, -1501).Single(kInspectionDate, 91173);
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"), after.str());
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1501, "T"));
  EXPECT_EQ(FileBytes("PM$REPRT.DAT"), "");
  EXPECT_EQ(Printed(), "\f\r\n" + ReactiveTicket(" 1501 ", "PA001", "GEAR BOX") + kCutLine);
}

// The number goes back to 1000 rather than on to 10000, so it keeps four digits and the ticket its
// columns. The control record stores 1000, and the next order would follow from there.
TEST_F(ReactiveTicketTest, AfterNineThousandNineHundredNinetyNineComesOneThousand) {
  Bytes part = PartBytes("PA001", "GEAR BOX");
  SetUpPlant({part.str()}, 9999);
  RunReactiveTicket(Start({"PA001", ""}));
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"),
            Bytes(part).Int16(kInspectionFlag, -1000).Single(kInspectionDate, 91173).str());
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1000, "T"));
  EXPECT_EQ(Printed(), "\f\r\n" + ReactiveTicket(" 1000 ", "PA001", "GEAR BOX") + kCutLine);
}

// Layout "T" puts three tickets on a page. The third is followed by a form feed in place of the
// cut line, and the fourth opens the new page. All four show EQ001 although the index names it
// only in slot 1, because the equipment is looked up from the part record.
TEST_F(ReactiveTicketTest, FourTicketsInOneVisit) {
  SetUpPlant({PartBytes("PA001", "ONE").str(), PartBytes("PA002", "TWO").str(),
              PartBytes("PA003", "THREE").str(), PartBytes("PA004", "FOUR").str()});
  RunReactiveTicket(Start({"PA001", "PA002", "PA003", "PA004", ""}));
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1004, "T"));
  EXPECT_EQ(Printed(), "\f\r\n" + ReactiveTicket(" 1001 ", "PA001", "ONE") + kCutLine +
                           ReactiveTicket(" 1002 ", "PA002", "TWO") + kCutLine +
                           ReactiveTicket(" 1003 ", "PA003", "THREE") + "\f\r\n" +
                           ReactiveTicket(" 1004 ", "PA004", "FOUR") + kCutLine);
}

// Here the form feed comes before the second ticket and none follows the last. Naming the same
// part twice is allowed: each ticket takes a new number, and the later order replaces the earlier
// one in the part record.
TEST_F(ReactiveTicketTest, LayoutPGivesEachTicketAPage) {
  SetUpPlant({PartBytes("PA001", "ONE").str()}, 1000, "P");
  RunReactiveTicket(Start({"PA001", "PA001", ""}));
  EXPECT_EQ(Printed(), "\f\r\n" + ReactiveTicket(" 1001 ", "PA001", "ONE") + kCutLine + "\f\r\n" +
                           ReactiveTicket(" 1002 ", "PA001", "ONE") + kCutLine);
}

// The lookup comes before the number is taken, so a wrong identifier does not use one up and the
// control record stays at 1000.
TEST_F(ReactiveTicketTest, UnknownIdentifierIsAskedAgainAndNothingWritten) {
  Bytes part = PartBytes("PA001", "GEAR BOX");
  SetUpPlant({part.str()});
  RunReactiveTicket(Start({"ZZZ99", ""}));
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"), part.str());
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1000, "T"));
  EXPECT_EQ(Printed(), "");
  // The form feed appears once because the screen is cleared before the loop, not at each new
  // prompt. These lines lack the trailing blanks that the prompts have in the code.
  std::vector<std::string> expected = {
      "\f",
      "ENTER AN EXISTING 5 CHARACTER PART IDENTIFIER",
      "TO PRINT A RE-ACTIVE WORK ORDER TICKET (5AR):",
      "",
      "OTHERWISE HIT 'ENTER' TO RETURN TO THE REPORTS MENU: ? ZZZ99",
      "\aTHIS IS AN INVALID PARTS RECORD ID#; PLEASE RE-ENTER A VALID #",
      "",
      "ENTER AN EXISTING 5 CHARACTER PART IDENTIFIER",
      "TO PRINT A RE-ACTIVE WORK ORDER TICKET (5AR):",
      "",
      "OTHERWISE HIT 'ENTER' TO RETURN TO THE REPORTS MENU: ?"};
  EXPECT_EQ(ScreenLines(), expected);
}

}  // namespace
}  // namespace report_test
}  // namespace zol
