/*
 * Runs the past-due report on a small plant laid out on a scratch drive and compares what it
 * prints with expected page text. Each test writes the files with SetUpPlant, scripts the operator
 * with Start, runs the report and then reads Printed(). That order matters, because Start opens
 * the files and Printed() closes the printer. PastDueHeader and PastDueItem spell out the report's
 * columns a second time, so a layout change has to be made in both places. Unless a test moves it,
 * today is 22JUN91, day number 91173.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_test_fixture.h"
#include "reports/reports.h"

namespace zol {
namespace report_test {
namespace {

// The page header of report 13 for `days` days late and the date given
// in list form: title at 24, "DATE" at 62, "OUTSTANDING" at 26.
std::string PastDueHeader(const std::string& page, const std::string& days,
                          const std::string& date) {
  // "PAGE #" and a three-column number such as " 1 " end at column 9, so 14 blanks lead to the
  // title at 24. The title's 31 characters end at 54, and 7 blanks lead to "DATE". A page number
  // of two digits would need one blank less.
  return "\f\r\nPAGE #" + page + Blanks(14) + "PAST DUE WORK ORDERS REPORT #13" + Blanks(7) +
         "DATE" + date + "\r\n" + Blanks(25) + "OUTSTANDING" + days + "OR MORE DAYS\r\n\r\n" +
         "PART:   PART DESCRIPTION      DEPT    PM     REQUESTED    SEQ      REQUESTED \r\n" +
         "EQMT: EQUIPMNT DESCRIPTION   TRADE   BASIS   PM   TYPE   NUMBER   PM      DATE\r\n" +
         Rule(5) + " " + Rule(20) + "   " + Rule(5) + "   " + Rule(5) + "   " + Rule(9) + "   " +
         Rule(6) + "   " + Rule(12) + "\r\n\r\n";
}

// Three lines of a part of EQ001; `date_columns` is what stands from
// column 66 on (month, "/" at 70 and the day, "/" at 75 and the year).
std::string PastDueItem(const std::string& part_id, const std::string& description,
                        const std::string& type, const std::string& number,
                        const std::string& date_columns) {
  // The two blanks after the number reach column 66 only when the number takes six columns, as "
  // 1234 " does from 58 to 63. For a shorter number the caller puts the missing blanks in front of
  // `date_columns`.
  return part_id + " " + Fit(description, 20) + "   PLANT1  DAYS    " + type + "   " + number +
         "  " + date_columns + "\r\n" + "EQ001 PRESS NUMBER ONE       MECH  \r\n\r\n";
}

// TenthOfJanuary has to come after Start, which sets 22JUN91 itself, and before the report runs.
class PastDueTest : public ReportTest {
 protected:
  // 10JAN91.
  void TenthOfJanuary(ReportsContext& context) {
    // Day numbers are the year times 1000 plus the day of the year: 91 * 1000 + 10. The three
    // calendar fields below must name the same day.
    context.state().today = 91010;
    context.state().today_month = 1;
    context.state().today_day = 10;
    context.state().today_year = 91;
  }
};

// Requested 16DEC90 (day 350): 25 days before 10JAN91.
Bytes RequestedMidDecember() {
  return PartBytes("PA001", "GEAR BOX").Int16(kInspectionFlag, 1234).Single(kInspectionDate, 90350);
}

// 15 days are left in 1990 after day 350, and 10 more in 1991 make 25. The limit itself counts as
// late, since the test is 25 >= 25.
TEST_F(PastDueTest, WaitingDaysAreCountedAcrossTheYearEnd) {
  SetUpPlant({RequestedMidDecember().str()});
  ReportsContext& context = Start({"25"});
  TenthOfJanuary(context);
  RunPastDueReport(context);
  EXPECT_EQ(Printed(),
            PastDueHeader(" 1 ", " 25 ", " 1 / 10 / 91 ") +
                PastDueItem("PA001", "GEAR BOX", " INSPECT ", " 1234 ", " 12 / 16 / 90 "));
}

// The same 25 days fall short of 30. Subtracting the day numbers directly would give 91010 - 90350
// = 660 and list the part, which the test before this one would not notice.
TEST_F(PastDueTest, NotYetLateEnoughPrintsNothing) {
  SetUpPlant({RequestedMidDecember().str()});
  ReportsContext& context = Start({"30"});
  TenthOfJanuary(context);
  RunPastDueReport(context);
  EXPECT_EQ(Printed(), "");  // not even a form feed
}

// A negative flag is still a pending PM. DescribePending turns it into the type "RE-ACTIVE" and
// prints the number without its sign.
TEST_F(PastDueTest, ReactiveOrderShowsItsNumber) {
  // Day 100 of 91 is 10 April.
  SetUpPlant({PartBytes("PA001", "GEAR BOX")
                  .Int16(kInspectionFlag, -1234)
                  .Single(kInspectionDate, 91100)
                  .str()});
  RunPastDueReport(Start({"30"}));
  EXPECT_EQ(Printed(),
            PastDueHeader(" 1 ", " 30 ", kDate) +
                PastDueItem("PA001", "GEAR BOX", "RE-ACTIVE", " 1234 ", " 4  / 10 / 91 "));
}

// Any nonzero flag counts as pending and a positive one is printed as it stands, so a flag of 1
// comes out as the sequence number. The limit of 73 is again met exactly.
TEST_F(PastDueTest, DueMarkWithoutAnOrderShowsNumberOne) {
  // Day 100 of 91 is 10 April, 73 days before 22 June. " 1 " stands in
  // columns 58-60, so five blanks lead to the month at column 66.
  SetUpPlant({PartBytes("PA001", "GEAR BOX")
                  .Int16(kInspectionFlag, 1)
                  .Single(kInspectionDate, 91100)
                  .str()});
  RunPastDueReport(Start({"73"}));
  EXPECT_EQ(Printed(),
            PastDueHeader(" 1 ", " 73 ", kDate) +
                PastDueItem("PA001", "GEAR BOX", " INSPECT ", " 1 ", Blanks(3) + " 4  / 10 / 91 "));
}

// The inspection has waited 73 days and puts the part on the report; the lubrication, at 1 day,
// would not. DescribePending ignores the limit, so the line shows the lubrication's type, number
// and date, and the printed date can be more recent than the limit suggests.
TEST_F(PastDueTest, LubricationOrderOverridesTheDueInspection) {
  // The inspection (due, no number yet) is old; the lubrication order was
  // requested yesterday, 21 June.
  SetUpPlant({PartBytes("PA001", "GEAR BOX")
                  .Int16(kInspectionFlag, 1)
                  .Single(kInspectionDate, 91100)
                  .Int16(kLubricationFlag, 1234)
                  .Single(kLubricationDate, 91172)
                  .str()});
  RunPastDueReport(Start({"30"}));
  EXPECT_EQ(Printed(),
            PastDueHeader(" 1 ", " 30 ", kDate) +
                PastDueItem("PA001", "GEAR BOX", "LUBRICATE", " 1234 ", " 6  / 21 / 91 "));
}

TEST_F(PastDueTest, ZeroDaysListsEveryPendingPmUpToToday) {
  // Requested today, so 0 days have passed and 0 >= 0 lists it.
  Bytes today =
      PartBytes("PA001", "TODAY").Int16(kReplacementFlag, 1500).Single(kReplacementDate, 91173);
  // Its flags are all 0, so the date is never looked at.
  Bytes nothing_pending = PartBytes("PA002", "NONE").Single(kInspectionDate, 91000);
  // The 1 at offset 551 makes the record inactive, and the report skips it before looking at its
  // flags.
  Bytes deleted = PartBytes("PA003", "GONE").Int16(kInspectionFlag, 1234).Int16(551, 1);
  // One day ahead of today gives -1 elapsed days, which is below even a limit of 0.
  Bytes tomorrow =
      PartBytes("PA004", "LATER").Int16(kInspectionFlag, 1234).Single(kInspectionDate, 91174);
  SetUpPlant({today.str(), nothing_pending.str(), deleted.str(), tomorrow.str()});
  RunPastDueReport(Start({"0"}));
  EXPECT_EQ(Printed(), PastDueHeader(" 1 ", " 0 ", kDate) +
                           PastDueItem("PA001", "TODAY", " REPLACE ", " 1500 ", " 6  / 22 / 91 "));
}

// 999 fails `days < 999` and -1 fails `days >= 0`, so each brings the error text and a new prompt;
// 998 is the largest answer taken. With no parts on file, nothing is printed after it.
TEST_F(PastDueTest, DaysLateMustBeZeroToNineHundredNinetyEight) {
  SetUpPlant({});
  RunPastDueReport(Start({"999", "-1", "998"}));
  EXPECT_EQ(LinesRead(), 3u);
  std::vector<std::string> expected = {"\f",
                                       "",
                                       "ENTER NUMBER OF DAYS LATE FOR PAST DUE REPORT (3N): ? 999",
                                       "",
                                       "\aDATA INPUT ERROR FOR PAST DUE DAYS; PLEASE RE-ENTER",
                                       "",
                                       "ENTER NUMBER OF DAYS LATE FOR PAST DUE REPORT (3N): ? -1",
                                       "",
                                       "\aDATA INPUT ERROR FOR PAST DUE DAYS; PLEASE RE-ENTER",
                                       "",
                                       "ENTER NUMBER OF DAYS LATE FOR PAST DUE REPORT (3N): ? 998"};
  EXPECT_EQ(ScreenLines(), expected);
  EXPECT_EQ(Printed(), "");
}

// An item counts 3 lines and the layout breaks at more than 50. Sixteen items make 48, the
// seventeenth makes 51, so the eighteenth starts page 2.
TEST_F(PastDueTest, SeventeenPartsAPage) {
  std::vector<std::string> parts;
  // 10 to 27 gives 18 parts, and two digits keep each identifier at the five characters its field
  // holds.
  for (int k = 10; k < 28; ++k) {
    parts.push_back(PartBytes("PA0" + std::to_string(k), "PART")
                        .Int16(kInspectionFlag, 1234)
                        .Single(kInspectionDate, 91100)
                        .str());
  }
  SetUpPlant(parts);
  RunPastDueReport(Start({"30"}));
  std::string printed = Printed();
  size_t second = printed.find(PastDueHeader(" 2 ", " 30 ", kDate));
  // The test has to stop here on a miss: adding the header's length to npos would wrap round to a
  // small offset and compare unrelated text below.
  ASSERT_NE(second, std::string::npos);
  std::string first_page = printed.substr(0, second);
  EXPECT_EQ(first_page.find(PastDueHeader(" 1 ", " 30 ", kDate)), 0u);
  EXPECT_NE(first_page.find("PA026 PART"), std::string::npos);
  EXPECT_EQ(first_page.find("PA027 PART"), std::string::npos);
  // Everything after the second header is compared, so this also shows that no form feed follows
  // the last item.
  EXPECT_EQ(printed.substr(second + PastDueHeader(" 2 ", " 30 ", kDate).size()),
            PastDueItem("PA027", "PART", " INSPECT ", " 1234 ", " 4  / 10 / 91 "));
}

}  // namespace
}  // namespace report_test
}  // namespace zol
