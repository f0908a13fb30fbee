// Reports 22 and 32 printed on a scratch drive, compared with pages laid
// out by hand column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/history_reports_fixture.h"

namespace zol {
namespace {

// "PAGE # 1 " fills columns 1-9; the title at 22 (report 22) or 19 (32);
// "DATE" at 61.
std::string Header22(int page) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(12) +
         "PARTS HISTORY ANALYSIS REPORT #22" + Blanks(6) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "PART: PART DESCRIPTION     EQMT: EQUIPMNT DESCRIPTION LAST PM DATE T MAN HOURS" + kEnd +
         // 5 at 1, 20 at 7, 5 at 28, 20 at 34, 12 at 55, 1 at 68, 9 at 70.
         Rule(5) + " " + Rule(20) + " " + Rule(5) + " " + Rule(20) + " " + Rule(12) + " " +
         Rule(1) + " " + Rule(9) + kEnd + kEnd;
}

// The underline is the same as in Header22, since swapping part and equipment leaves the widths
// unchanged. The title here runs from 19 to 55, so five blanks bring "DATE" to 61.
std::string Header32(int page) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(9) +
         "EQUIPMENT HISTORY ANALYSIS REPORT #32" + Blanks(5) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "EQMT: EQUIPMNT DESCRIPTION PART: PART DESCRIPTION     LAST PM DATE T MAN HOURS" + kEnd +
         Rule(5) + " " + Rule(20) + " " + Rule(5) + " " + Rule(20) + " " + Rule(12) + " " +
         Rule(1) + " " + Rule(9) + kEnd + kEnd;
}

// Columns 54 (month), 58 ("/" day), 63 ("/" year), 68 (type), 70 (hours),
// 75 (":" minutes).
const std::string kCylinderOn22Jun91 =
    "P0001 MAIN CYLINDER        PRESS HYDRAULIC PRESS      6  / 22 / 91 I  2   : 30 " + kEnd;
// The tests give dates as the year followed by the day of the year: 91010 is day 10 of 91, 10
// January, and 91173 is day 173, 22 June (151 days to the end of May, plus 22).
const std::string kCylinderOn10Jan91 =
    "P0001 MAIN CYLINDER        PRESS HYDRAULIC PRESS      1  / 10 / 91 L  1   : 30 " + kEnd;

// The double line at 70; the label at 48, hours at 69, ":" minutes at 75.
std::string Total(const std::string& hours, const std::string& minutes) {
  // The arguments carry the blanks around a printed number, as in " 4 ". The label and its blank
  // end at 68, so " 4 " ends at 71 and three blanks bring the colon to 75. Hours may take six
  // characters at most, or the count of blanks would go below zero.
  std::string label = Blanks(47) + "*** TOTAL MAN HOURS:" + " " + hours;
  return kEnd + Blanks(69) + DoubleRule(9) + kEnd + label +
         Blanks(74 - static_cast<int>(label.size())) + ":" + minutes + kEnd;
}

using PartsHistoryTest = HistoryReportTest;

// The records are written latest first, so the January line coming first shows the sort at work.
// The nine hours of the pump must stay out of the total: 2:30 + 1:30 = 4:00.
TEST_F(PartsHistoryTest, ListsThePartsRecordsInDateOrderWithTheTotal) {
  WritePlant();
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 2.5f), Done("MIX", "PMP", 91100, "I", 9),
                Done("PRESS", "P0001", 91010, "L", 1.5f)});
  EXPECT_EQ(Run(RunPartsHistoryReport, {"p0001"}),
            Header22(1) + kCylinderOn10Jan91 + kCylinderOn22Jun91 + Total(" 4 ", " 0 "));
  // The sort clears the screen and shows its message before the identifier is asked for, and the
  // answer is echoed as typed.
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS", "",
                               "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):? p0001"}));
}

// The heading waits for the first selected record, so here the total, at zero, is printed without
// one.
TEST_F(PartsHistoryTest, NoMatchPrintsOnlyTheClosingLines) {
  WritePlant();
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 2.5f)});
  EXPECT_EQ(Run(RunPartsHistoryReport, {"P0009"}), Total(" 0 ", " 0 "));
}

// The three letters typed must be raised to upper case and padded to five before they can match
// the stored identifier. The 0.75 hours print as 0 hours and 45 minutes.
TEST_F(PartsHistoryTest, AShortIdentifierSelectsItsPart) {
  WritePlant();
  WriteHistory({Done("MIX", "PMP", 91173, "R", 0.75f)});
  EXPECT_EQ(Run(RunPartsHistoryReport, {"pmp"}),
            Header22(1) +
                "PMP   FEED PUMP            MIX   MIXER                6  / 22 / 91 R  0   : 45 " +
                kEnd + Total(" 0 ", " 45 "));
}

// Each record takes one line, so 48 fill the first page. The total also checks the carry: 49 x 30
// = 1470 minutes, which is 24 hours 30 minutes on top of the 49 hours.
TEST_F(PartsHistoryTest, FortyNinthRecordStartsPageTwo) {
  WritePlant();
  WriteHistory(std::vector<std::string>(49, Done("PRESS", "P0001", 91010, "L", 1.5f)));
  std::string expected = Header22(1);
  for (int n = 1; n <= 48; ++n) expected += kCylinderOn10Jan91;
  // 49 hours and 49 x 30 minutes: 73 hours 30 minutes.
  expected += Header22(2) + kCylinderOn10Jan91 + Total(" 73 ", " 30 ");
  EXPECT_EQ(Run(RunPartsHistoryReport, {"P0001"}), expected);
}

// The first record misses both masters and gets two error lines, the equipment's first; the second
// misses only its part and still shows the press's description. Their dates are equal, so they
// stay in the order written. Both count in the total: 1:30 + 1:00 = 2:30.
TEST_F(PartsHistoryTest, ARecordOfAPartAndEquipmentNoLongerIndexedIsPrintedAndCounted) {
  WritePlant();
  WriteHistory({Done("OLD", "GONE", 91173, "I", 1.5f), Done("PRESS", "GONE", 91173, "L", 1)});
  EXPECT_EQ(Run(RunPartsHistoryReport, {"GONE"}),
            Header22(1) + "EQUIPMENT INDEX% ERROR" + kEnd + "PART INDEX% ERROR" + kEnd + "GONE " +
                Blanks(22) + "OLD  " + Blanks(21) + " 6  / 22 / 91 I  1   : 30 " + kEnd +
                "PART INDEX% ERROR" + kEnd + "GONE " + Blanks(22) +
                "PRESS HYDRAULIC PRESS      6  / 22 / 91 L  1   : 0 " + kEnd +
                Total(" 2 ", " 30 "));
}

// Guards the difference of one column between the hours of a record line and those of the total,
// which decides whether the colon still fits on the same line.
TEST_F(PartsHistoryTest, HoursWiderThanTheirColumnPutTheMinutesOnTheNextLine) {
  WritePlant();
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 1234.5f)});
  // " 1234 " fills columns 70 to 75, so ":" goes to column 75 of the next
  // line; in the total the hours fill 69 to 74 and ":" stays at 75.
  EXPECT_EQ(Run(RunPartsHistoryReport, {"P0001"}),
            Header22(1) +
                "P0001 MAIN CYLINDER        PRESS HYDRAULIC PRESS      6  / 22 / 91 I  1234 " +
                kEnd + Blanks(74) + ": 30 " + kEnd + Total(" 1234 ", " 30 "));
}

using EquipmentHistoryTest = HistoryReportTest;

// Both parts of the mixer are listed by date, although P0003 is written first, while the press's
// record is left out. The total is 2:00 + 0:15 = 2:15.
TEST_F(EquipmentHistoryTest, AShortAnswerSelectsTheEquipmentsRecordsOfAllItsParts) {
  WritePlant();
  WriteHistory({Done("MIX", "P0003", 91015, "I", 0.25f), Done("PRESS", "P0001", 91010, "L", 1),
                Done("MIX", "PMP", 91010, "R", 2)});
  EXPECT_EQ(Run(RunEquipmentHistoryReport, {"mix"}),
            Header32(1) +
                "MIX   MIXER                PMP   FEED PUMP            1  / 10 / 91 R  2   : 0 " +
                kEnd +
                "MIX   MIXER                P0003 AGITATOR             1  / 15 / 91 I  0   : 15 " +
                kEnd + Total(" 2 ", " 15 "));
  EXPECT_EQ(screen_lines_.back(), "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):? mix");
}

}  // namespace
}  // namespace zol
