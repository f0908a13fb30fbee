/*
 * Runs the scheduled maintenance report on small plants and compares the stored orders, parts,
 * control record and printer output byte for byte. The expected bytes are built apart from the
 * report code, with fixed texts and field offsets, so a shift of one column or one byte fails a
 * test. A test sets up the parts and the last order number, starts a context with the operator's
 * answers, runs the report and then reads the files back. The dates hang together: orders are
 * issued on 91173, year 91 and day 173, and the last-done dates are chosen by their distance from
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_test_fixture.h"
#include "reports/reports.h"

namespace zol {
namespace report_test {
namespace {

// The line end belongs to the banner, so an order with two flags is expected simply by joining two
// banners.
const std::string kInspectBanner =
    "INSPECT    INSPECT   INSPECT   INSPECT   INSPECT   INSPECT   INSPECT    INSPECT\r\n";
const std::string kReplaceBanner =
    "REPLACE    REPLACE   REPLACE   REPLACE   REPLACE   REPLACE   REPLACE    REPLACE\r\n";

// The summary's page header: character 12 alone, "PAGE #" and " 1 " in
// columns 1-9, the title at 20, "DATE:" at 60.
const std::string kSummaryHeader =
    "\fPAGE # 1 " + Blanks(10) + "PM SCHEDULED MAINTENANCE REPORT #11" + Blanks(5) +
    "DATE:" + kDate + "\r\n\r\n" +
    "PART:  DEPT  TRADE  EQUIPMNT DESCRIPTION  PART     DESCRIPTION   TYPE    SEQ#\r\n" + Rule(5) +
    " " + Rule(6) + " " + Rule(6) + " " + Rule(20) + "  " + Rule(20) + "  " + Rule(7) + "  " +
    Rule(4) + "\r\n\r\n";

// One summary line of a part of EQ001 (department PLANT1, trade MECH).
std::string SummaryLine(const std::string& part_id, const std::string& description,
                        const std::string& type, const std::string& number) {
  // The fixed text carries its own padding to keep the columns: the department starts at 7, the
  // trade at 14, the equipment at 21, the part at 43 and the type at 65. The type ends in 71, and
  // the number in list form starts at 73, which puts its digits in 74-77 under SEQ#.
  return part_id + " PLANT1 MECH   PRESS NUMBER ONE      " + Fit(description, 20) + "  " + type +
         " " + number + "\r\n";
}

// A scheduled ticket of a part of EQ001; `number` in list form (" 1001 "
// fills columns 5-10), comments "<c>1".."<c>4".
std::string Ticket(const std::string& number, const std::string& banner, const std::string& part_id,
                   const std::string& description, char comments) {
  // The number ends in column 10, so 11 blanks put the title at 22; its 34 characters end in 55,
  // and 5 more blanks put DATE: at 61. The line end after the banner gives the empty line above
  // the ticket body.
  return "SEQ#" + number + Blanks(11) + "SCHEDULED PM MAINTENANCE WORKORDER" + Blanks(5) +
         "DATE:" + kDate + "\r\n" + "\r\n" + banner + "\r\n" +
         TicketBody(part_id, description, comments);
}

// The order of a part made by PartBytes, with the flags after issue.
std::string OrderBytes(const std::string& part_id, const std::string& description, char comments,
                       int16_t inspection, int16_t lubrication, int16_t replacement,
                       int16_t number) {
  // The fields fill bytes 0-205 of the 211: four comment lines of 40 bytes from 30 to 189, the
  // flags at 191, 193 and 195, the number at 198 and the trade at 200. The issued type carries the
  // order number in its flag as well, so a caller passes the number twice.
  Bytes order(211);
  order.Text(0, 5, part_id).Text(5, 5, "EQ001").Text(10, 20, description);
  for (int line = 0; line < 4; ++line) {
    order.Text(30 + 40 * line, 40, std::string(1, comments) + std::to_string(line + 1));
  }
  order.Text(190, 1, "D").Int16(191, inspection).Int16(193, lubrication).Int16(195, replacement);
  order.Text(197, 1, " ").Int16(198, number).Text(200, 6, "MECH");
  return order.str();  // reserved_text stays zero bytes, as the part holds it
}

class ScheduledMaintenanceTest : public ReportTest {};

// Inspection due: cycle 30, last inspection 30 days ago.
Bytes InspectionDue(const std::string& id) {
  // From 91143 to 91173 is exactly 30 days, so the part falls due on the day itself; one day
  // later, 91144, gives 29 days and no order.
  return PartBytes(id, "GEAR BOX").Single(kInspectionCycle, 30).Single(kInspectionDate, 91143);
}

TEST_F(ScheduledMaintenanceTest, InspectionDueAfterThirtyDaysPrintsSummaryAndTicket) {
  Bytes due = InspectionDue("PA001");
  Bytes not_yet =
      PartBytes("PA002", "BELT").Single(kInspectionCycle, 30).Single(kInspectionDate, 91144);
  SetUpPlant({due.str(), not_yet.str()});
  RunScheduledMaintenanceReport(Start({"NEW"}));

  EXPECT_EQ(FileBytes("PM$REPRT.DAT"), OrderBytes("PA001", "GEAR BOX", 'I', 1001, 0, 0, 1001));
  // Issuing changes two fields of the part: the flag takes the order number and the last date
  // becomes the day of issue. The second part must come back byte for byte.
  Bytes issued = due;
  issued.Int16(kInspectionFlag, 1001).Single(kInspectionDate, 91173);
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"), issued.str() + not_yet.str());
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1001, "T"));
  EXPECT_EQ(Printed(), kSummaryHeader + SummaryLine("PA001", "GEAR BOX", "INSPECT", " 1001 ") +
                           "\f\r\n" + Ticket(" 1001 ", kInspectBanner, "PA001", "GEAR BOX", 'I') +
                           kCutLine);
}

// The orders are written a batch of 1024 at a time: a run of 1025 orders
// crosses a batch and numbers them all in one sequence.
TEST_F(ScheduledMaintenanceTest, OrdersBeyondOneBatchAreAllWrittenInSequence) {
  std::vector<std::string> parts;
  for (int k = 1; k <= 1025; ++k) {
    // Pads the number to four digits so that each ID is five characters long: 7 gives P0007 and
    // 1025 gives P1025.
    std::string id = "P" + std::string(4 - std::to_string(k).size(), '0') + std::to_string(k);
    parts.push_back(InspectionDue(id).str());
  }
  SetUpPlant(parts);
  RunScheduledMaintenanceReport(Start({"NEW"}));

  std::string orders = FileBytes("PM$REPRT.DAT");
  ASSERT_EQ(orders.size(), 1025u * 211);
  auto number_of = [&orders](size_t n) {  // sequence_number of order n, at offset 198
    // The low byte comes first. Each byte goes through uint8_t because a plain char may be signed:
    // 2025 is stored as E9 07, and E9 taken as a negative number would fill the high bits and
    // spoil the result. Here 7 x 256 + 233 gives 2025.
    return static_cast<int16_t>(static_cast<uint8_t>(orders[(n - 1) * 211 + 198]) |
                                (static_cast<uint8_t>(orders[(n - 1) * 211 + 199]) << 8));
  };
  EXPECT_EQ(number_of(1), 1001);
  // Orders 1024 and 1025 lie on the two sides of the batch limit. The last one is alone in its
  // batch, so it is stored only if the rest is written after the loop over the parts.
  EXPECT_EQ(number_of(1024), 2024);
  EXPECT_EQ(number_of(1025), 2025);
  EXPECT_EQ(orders.substr(1024 * 211, 5), "P1025");
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(2025, "T"));
  // Part records are 564 bytes long, so record 1025 starts at 1024 x 564. Its flag shows that the
  // second batch updated the parts too, not just the orders.
  std::string last_part = FileBytes("PM$PARTS.DAT").substr(1024 * 564, 564);
  EXPECT_EQ(last_part.substr(kInspectionFlag, 2), std::string("\xE9\x07", 2));  // 2025
}

// One run of NEW over a plant of a single part. Where no order is expected, part_after equals part
// and last_number_after equals last_number, which proves that a part passed over is not touched
// and uses up no number.
struct IssueCase {
  const char* name;
  Bytes part;
  int16_t last_number;
  std::string order;  // the one stored order, or empty for none
  Bytes part_after;
  int16_t last_number_after;
};

Bytes Part() { return PartBytes("PA001", "GEAR BOX"); }

std::vector<IssueCase> IssueCases() {
  std::vector<IssueCase> cases;
  cases.push_back({"29 days is not yet due",
                   Part().Single(kInspectionCycle, 30).Single(kInspectionDate, 91144), 1000, "",
                   Part().Single(kInspectionCycle, 30).Single(kInspectionDate, 91144), 1000});
  // Replacement 173 days after 91000 with a cycle of 100 takes the
  // place of the inspection that is also due.
  Bytes both =
      InspectionDue("PA001").Single(kReplacementCycle, 100).Single(kReplacementDate, 91000);
  // The inspection keeps its flag of 0 and its date of 91143: only the type that gets the order is
  // stamped.
  cases.push_back({"replacement takes the place of inspection", both, 1000,
                   OrderBytes("PA001", "GEAR BOX", 'R', 0, 0, 1001, 1001),
                   Bytes(both).Int16(kReplacementFlag, 1001).Single(kReplacementDate, 91173),
                   1001});
  // The lubrication was last done 23 days ago on a cycle of 60, so it is not due itself. The
  // inspection is due at 30 days, and the positive flag 1234, an order still open, is what stops
  // it.
  Bytes open_lube = InspectionDue("PA001")
                        .Int16(kLubricationFlag, 1234)
                        .Single(kLubricationCycle, 60)
                        .Single(kLubricationDate, 91150);
  cases.push_back(
      {"open lubrication order holds back the inspection", open_lube, 1000, "", open_lube, 1000});
  // The same open lubrication order does not stop a replacement, due here at 173 days on a cycle
  // of 100. The lubrication flag goes back to 0, while its last date stays 91150 because the work
  // was not done.
  Bytes lube_then_replace = Part()
                                .Int16(kLubricationFlag, 1234)
                                .Single(kLubricationCycle, 60)
                                .Single(kLubricationDate, 91150)
                                .Single(kReplacementCycle, 100)
                                .Single(kReplacementDate, 91000);
  cases.push_back({"replacement clears an open lubrication order", lube_then_replace, 1000,
                   OrderBytes("PA001", "GEAR BOX", 'R', 0, 0, 1001, 1001),
                   Bytes(lube_then_replace)
                       .Int16(kLubricationFlag, 0)
                       .Int16(kReplacementFlag, 1001)
                       .Single(kReplacementDate, 91173),
                   1001});
  // Order numbers stay at four digits: the one after 9999 starts again at 1000, and the control
  // record keeps 1000 as the last number.
  cases.push_back(
      {"after 9999 comes 1000", InspectionDue("PA001"), 9999,
       OrderBytes("PA001", "GEAR BOX", 'I', 1000, 0, 0, 1000),
       InspectionDue("PA001").Int16(kInspectionFlag, 1000).Single(kInspectionDate, 91173), 1000});
  // Both marks of a deleted part are set here, and the next two cases set one each, so either
  // alone must keep the part out. The flag of 1 shows that a request for immediate inspection does
  // not override them.
  Bytes deleted = InspectionDue("PA001").Text(0, 3, "").Int16(551, 1).Int16(kInspectionFlag, 1);
  cases.push_back({"a deleted part is never chosen", deleted, 1000, "", deleted, 1000});
  Bytes marked_deleted = InspectionDue("PA001").Int16(551, 1);
  cases.push_back({"deleted flag alone", marked_deleted, 1000, "", marked_deleted, 1000});
  Bytes no_marker = InspectionDue("PA001").Text(0, 3, "");
  cases.push_back({"blank marker alone", no_marker, 1000, "", no_marker, 1000});
  Bytes immediate = Part().Int16(kInspectionFlag, 1);
  cases.push_back(
      {"immediate inspection with both cycles 0 is skipped", immediate, 1000, "", immediate, 1000});
  // The lubrication is 3 days into a cycle of 15 and not due, so the order comes from the
  // immediate flag alone. A cycle above 0 on either type is enough to let that flag through, and
  // the lubrication date stays as it was.
  Bytes immediate_lube = Part()
                             .Int16(kInspectionFlag, 1)
                             .Single(kLubricationCycle, 15)
                             .Single(kLubricationDate, 91170);
  cases.push_back(
      {"immediate inspection with a lubrication cycle", immediate_lube, 1000,
       OrderBytes("PA001", "GEAR BOX", 'I', 1001, 0, 0, 1001),
       Bytes(immediate_lube).Int16(kInspectionFlag, 1001).Single(kInspectionDate, 91173), 1001});
  // 91 x 365 days would overflow a 16-bit count; the PM is simply due.
  Bytes never_done = Part().Single(kInspectionCycle, 30);
  // 91 x 365 is 33215, above the 32767 that an int16_t can hold, so a last date of 0 has to be
  // settled without counting the days.
  cases.push_back({"last date 0 is due", never_done, 1000,
                   OrderBytes("PA001", "GEAR BOX", 'I', 1001, 0, 0, 1001),
                   Bytes(never_done).Int16(kInspectionFlag, 1001).Single(kInspectionDate, 91173),
                   1001});
  // The last inspection is only 3 days old on a cycle of 30, so the date would not select this
  // part; the negative flag does, and the new order number overwrites it.
  Bytes reactive = Part()
                       .Int16(kInspectionFlag, -1500)
                       .Single(kInspectionCycle, 30)
                       .Single(kInspectionDate, 91170);
  cases.push_back({"a re-active order is replaced by a scheduled one", reactive, 1000,
                   OrderBytes("PA001", "GEAR BOX", 'I', 1001, 0, 0, 1001),
                   Bytes(reactive).Int16(kInspectionFlag, 1001).Single(kInspectionDate, 91173),
                   1001});
  // A cycle below 0 blocks the type out, as the ticket entry takes it: an
  // order issued for it could never be completed.
  Bytes negative = Part().Single(kInspectionCycle, -5).Single(kInspectionDate, 91100);
  // 73 days have passed since 91100, which is more than -5, so a bare comparison of days with the
  // cycle would issue an order here.
  cases.push_back({"a negative cycle is blocked out", negative, 1000, "", negative, 1000});
  Bytes negative_never_done = Part().Single(kInspectionCycle, -0.5f);
  cases.push_back({"a negative cycle without a last date is blocked out", negative_never_done, 1000,
                   "", negative_never_done, 1000});
  // The immediate flag stays at 1 after the run: the request is passed over, not cleared.
  Bytes immediate_negative = Part()
                                 .Int16(kInspectionFlag, 1)
                                 .Single(kInspectionCycle, -5)
                                 .Single(kLubricationCycle, -1)
                                 .Single(kLubricationDate, 91100);
  cases.push_back({"immediate inspection with both cycles blocked out below 0 is skipped",
                   immediate_negative, 1000, "", immediate_negative, 1000});
  return cases;
}

// Every case sets up the plant afresh and names itself in the trace, so a failure tells which row
// it came from. The printer file is removed at the end of each round to keep the output of one
// case out of the next.
TEST_F(ScheduledMaintenanceTest, ChoiceOfPartsAndTypes) {
  for (const IssueCase& c : IssueCases()) {
    SCOPED_TRACE(c.name);
    SetUpPlant({c.part.str()}, c.last_number);
    WriteFile("PM$REPRT.DAT", std::string(211, 'X'));  // a run before: emptied by NEW
    RunScheduledMaintenanceReport(Start({"NEW"}));
    EXPECT_EQ(FileBytes("PM$REPRT.DAT"), c.order);
    EXPECT_EQ(FileBytes("PM$PARTS.DAT"), c.part_after.str());
    EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(c.last_number_after, "T"));
    std::string printed = Printed();
    if (c.order.empty()) {
      EXPECT_EQ(printed, "");  // not even a form feed
    } else {
      // List form puts a blank on each side of a positive number. The line end after it is found
      // only in the summary, where the number closes the line, and SEQ# directly before it only on
      // the ticket.
      std::string number = " " + std::to_string(c.last_number_after) + " ";
      EXPECT_NE(printed.find(number + "\r\n"), std::string::npos) << "summary number";
      EXPECT_NE(printed.find("SEQ#" + number), std::string::npos) << "ticket number";
    }
    ::remove(printer_path_.c_str());
  }
}

// Starting from 9999 also shows the number 1000 in print, on the summary and on the ticket, and
// the inspection that is due as well leaves no second banner line.
TEST_F(ScheduledMaintenanceTest, ReplacementTicketHasItsBannerAndComments) {
  Bytes both =
      InspectionDue("PA001").Single(kReplacementCycle, 100).Single(kReplacementDate, 91000);
  SetUpPlant({both.str()}, 9999);
  RunScheduledMaintenanceReport(Start({"NEW"}));
  EXPECT_EQ(Printed(), kSummaryHeader + SummaryLine("PA001", "GEAR BOX", "REPLACE", " 1000 ") +
                           "\f\r\n" + Ticket(" 1000 ", kReplaceBanner, "PA001", "GEAR BOX", 'R') +
                           kCutLine);
}

// Four parts are one more than a page of three tickets holds, so the orders made from them always
// cross a page.
std::vector<std::string> FourDueParts() {
  return {InspectionDue("PA001").str(), InspectionDue("PA002").str(), InspectionDue("PA003").str(),
          InspectionDue("PA004").str()};
}

std::string FourSummaryLines() {
  return SummaryLine("PA001", "GEAR BOX", "INSPECT", " 1001 ") +
         SummaryLine("PA002", "GEAR BOX", "INSPECT", " 1002 ") +
         SummaryLine("PA003", "GEAR BOX", "INSPECT", " 1003 ") +
         SummaryLine("PA004", "GEAR BOX", "INSPECT", " 1004 ");
}

// Takes n from 1 to 9 only, since the digit is appended to 100 and PA00: 4 gives number 1004 and
// part PA004.
std::string TicketOf(int n) {
  return Ticket(" 100" + std::to_string(n) + " ", kInspectBanner, "PA00" + std::to_string(n),
                "GEAR BOX", 'I');
}

// The third ticket has no cut line, because the form feed ends its page. The fourth opens a new
// page and is followed by a cut line, though no ticket comes after it.
TEST_F(ScheduledMaintenanceTest, ThreeTicketsAPageWithCutLines) {
  SetUpPlant(FourDueParts(), 1000, "T");
  RunScheduledMaintenanceReport(Start({"NEW"}));
  EXPECT_EQ(Printed(), kSummaryHeader + FourSummaryLines() + "\f\r\n" + TicketOf(1) + kCutLine +
                           TicketOf(2) + kCutLine + TicketOf(3) + "\f\r\n" + TicketOf(4) +
                           kCutLine);
}

// With layout P the cut line follows each ticket even though it is alone on its page, and the form
// feed stands only between tickets, with none after the last.
TEST_F(ScheduledMaintenanceTest, LayoutPPrintsATicketAPage) {
  SetUpPlant({InspectionDue("PA001").str(), InspectionDue("PA002").str()}, 1000, "P");
  RunScheduledMaintenanceReport(Start({"NEW"}));
  EXPECT_EQ(Printed(), kSummaryHeader + SummaryLine("PA001", "GEAR BOX", "INSPECT", " 1001 ") +
                           SummaryLine("PA002", "GEAR BOX", "INSPECT", " 1002 ") + "\f\r\n" +
                           TicketOf(1) + kCutLine + "\f\r\n" + TicketOf(2) + kCutLine);
}

// 49 orders are one more than the 48 lines of a page, so exactly one line, that of PA049 with
// number 1049, falls on the second page.
TEST_F(ScheduledMaintenanceTest, SummaryHoldsFortyEightOrdersAPage) {
  std::vector<std::string> parts;
  std::string page_one, page_two;
  for (int k = 1; k <= 49; ++k) {
    std::string id = (k < 10 ? "PA00" : "PA0") + std::to_string(k);
    parts.push_back(InspectionDue(id).str());
    std::string line = SummaryLine(id, "GEAR BOX", "INSPECT", " " + std::to_string(1000 + k) + " ");
    (k <= 48 ? page_one : page_two) += line;
  }
  SetUpPlant(parts);
  RunScheduledMaintenanceReport(Start({"NEW"}));
  std::string printed = Printed();
  // The second page is ejected by character 12 alone, like the first.
  std::string header_two = kSummaryHeader;
  // The nine characters replaced are the form feed and "PAGE # 1"; the blank after the digit
  // stays, so the title keeps its column.
  header_two.replace(0, 9, "\fPAGE # 2");
  std::string summary = kSummaryHeader + page_one + header_two + page_two;
  // Only the front of the output is compared, as the 49 tickets behind it are not the concern
  // here. The three characters that follow must be the form feed and line end that open the first
  // ticket page.
  EXPECT_EQ(printed.substr(0, summary.size()), summary);
  EXPECT_EQ(printed.substr(summary.size(), 3), "\f\r\n") << "the tickets follow";
}

// A lubrication flag that is negative (never stored by the system itself)
// selects a lubrication order and leaves the inspection found due at 1:
// two banner lines, and the summary shows the last type, LUBE.
TEST_F(ScheduledMaintenanceTest, NegativeLubricationFlagGivesALubricationOrder) {
  Bytes part = InspectionDue("PA001").Int16(kLubricationFlag, -7);
  SetUpPlant({part.str()});
  RunScheduledMaintenanceReport(Start({"NEW"}));
  EXPECT_EQ(FileBytes("PM$REPRT.DAT"), OrderBytes("PA001", "GEAR BOX", 'L', 1, 1001, 0, 1001));
  // The inspection stays at 1 without an order number and keeps its last date, while the
  // lubrication gets both the number and the date of the day.
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"), Bytes(part)
                                           .Int16(kInspectionFlag, 1)
                                           .Int16(kLubricationFlag, 1001)
                                           .Single(kLubricationDate, 91173)
                                           .str());
  const std::string lubricate_banner =
      "LUBRICATE  LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE  LUBRICATE\r\n";
  EXPECT_EQ(Printed(),
            kSummaryHeader + SummaryLine("PA001", "GEAR BOX", " LUBE  ", " 1001 ") + "\f\r\n" +
                Ticket(" 1001 ", kInspectBanner + lubricate_banner, "PA001", "GEAR BOX", 'L') +
                kCutLine);
}

// Both runs share one context and take their answers in turn; the lower-case "old" is accepted
// because the answer is raised to capitals. The files are read between the runs, so any write by
// OLD shows up, and a last number of 1004 proves that no new numbers were drawn. The printer
// output of the second run follows that of the first.
TEST_F(ScheduledMaintenanceTest, OldReprintsTheSameNumbersAndChangesNothing) {
  SetUpPlant(FourDueParts());
  ReportsContext& context = Start({"NEW", "old"});
  RunScheduledMaintenanceReport(context);
  std::string parts = FileBytes("PM$PARTS.DAT"), orders = FileBytes("PM$REPRT.DAT");
  RunScheduledMaintenanceReport(context);
  EXPECT_EQ(FileBytes("PM$PARTS.DAT"), parts);
  EXPECT_EQ(FileBytes("PM$REPRT.DAT"), orders);
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1004, "T"));
  std::string once = kSummaryHeader + FourSummaryLines() + "\f\r\n" + TicketOf(1) + kCutLine +
                     TicketOf(2) + kCutLine + TicketOf(3) + "\f\r\n" + TicketOf(4) + kCutLine;
  EXPECT_EQ(Printed(), once + once);
}

// The part is due, but OLD prints stored orders and chooses none. Without an order even the page
// header stays out, and the last number remains 1000.
TEST_F(ScheduledMaintenanceTest, OldWithoutOrdersPrintsNothing) {
  SetUpPlant({InspectionDue("PA001").str()});
  RunScheduledMaintenanceReport(Start({"OLD"}));
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(FileBytes("PM$CNTRL.DAT"), ControlBytes(1000, "T"));
}

// A shortened answer such as N is refused and the whole question comes again, so two lines are
// read. The beep has no line end and therefore stands at the head of the message line. The first
// form feed clears the screen before the question, the last one before printing.
TEST_F(ScheduledMaintenanceTest, OnlyNewOrOldIsTaken) {
  SetUpPlant({});
  RunScheduledMaintenanceReport(Start({"N", "old"}));
  EXPECT_EQ(LinesRead(), 2u);
  std::vector<std::string> screen = ScreenLines();
  std::vector<std::string> expected = {
      "\f",
      "DO YOU WISH TO GENERATE NEW WORKORDERS OR RE-PRINT OLD WORKORDERS?",
      "PLEASE ENTER 'NEW' OR 'OLD' (3AR): ? N",
      "",
      "\a PLEASE ENTER CHOICE OF 'NEW' OR 'OLD'",
      "DO YOU WISH TO GENERATE NEW WORKORDERS OR RE-PRINT OLD WORKORDERS?",
      "PLEASE ENTER 'NEW' OR 'OLD' (3AR): ? old",
      "\f"};
  EXPECT_EQ(screen, expected);
}

}  // namespace
}  // namespace report_test
}  // namespace zol
