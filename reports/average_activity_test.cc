// Reports 24 and 34 printed on a scratch drive, compared with pages laid
// out by hand column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/history_reports_fixture.h"

namespace zol {
namespace {

// Five blanks after the 11 letters of INSPECTIONS and four after the 12 of LUBRICATIONS set the
// kinds 16 columns apart, so a start at 35 leads to 51 and 67.
const std::string kKindTitles = "INSPECTIONS     LUBRICATIONS    REPLACEMENTS";
// 5 at 6, 20 at 13, 12 at 35, 51 and 67.
const std::string kUnderline = Blanks(5) + Rule(5) + Blanks(2) + Rule(20) + Blanks(2) + Rule(12) +
                               Blanks(4) + Rule(12) + Blanks(4) + Rule(12) + kEnd;

// Part PMP of MIX: the title at 23, "DATE" at 62; the identifiers right
// after "PART:" and "EQMT:", the descriptions at 13, the kinds at 35.
std::string Header24(int page, const std::string& equipment_description = "MIXER" + Blanks(15)) {
  // "PAGE # 1 " takes 9 columns and 13 blanks follow, which puts the title at 23; its 33
  // characters and 6 blanks lead to "DATE" at 62. The blanks are fixed, so these columns hold for
  // one-digit page numbers. A description passed in must be 20 characters wide, blanks included.
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(13) +
         "PARTS AVERAGE ACTIVITY REPORT #24" + Blanks(6) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "PART:PMP    FEED PUMP" + Blanks(11) + "  " + kKindTitles + kEnd + "EQMT:MIX    " +
         equipment_description + kEnd + kUnderline + kEnd;
}

// The title is four characters longer than that of report 24, so it starts two columns earlier, at
// 21, and leaves 4 blanks before "DATE" at 62. The kinds share the equipment's line, as no single
// part is named.
std::string Header34() {
  return kFeedLine + "PAGE # 1 " + Blanks(11) + "EQUIPMENT AVERAGE ACTIVITY REPORT #34" +
         Blanks(4) + "DATE 6 / 22 / 91 " + kEnd + kEnd + "EQMT:MIX    MIXER" + Blanks(15) + "  " +
         kKindTitles + kEnd + kUnderline + kEnd;
}

// The averages at 38, 54 and 70.
std::string Averages(const std::string& inspections) {
  // The label has 31 characters, so 6 blanks lead to 38. `inspections` brings the blanks around
  // its number: " 45 " takes 4 columns and the padding 12, which puts the next average at 54. The
  // other two are fixed at 0 because no case here reports two lubrications or two replacements.
  return kEnd + "AVERAGE DAYS BETWEEN ACTIVITIY:" + Blanks(6) + inspections +
         Blanks(16 - static_cast<int>(inspections.size())) + " 0 " + Blanks(13) + " 0 " + kEnd;
}

using PartsAverageActivityTest = HistoryReportTest;

// A row takes one date of each kind and ends when a kind comes round again: the inspection of day
// 40 opens row two, that of day 100 row three. The records are written out of order to show the
// sorting, and the lubrication of P0003 on day 12 must not appear under PMP.
TEST_F(PartsAverageActivityTest, ARowCollectsActivitiesOfDifferentKinds) {
  WritePlant();
  // Days 10, 15, 40, 50 and 100 of 1991: 1/10, 1/15, 2/9, 2/19, 4/10.
  WriteHistory({Done("MIX", "PMP", 91100, "I", 1), Done("MIX", "PMP", 91010, "I", 1),
                Done("MIX", "P0003", 91012, "L", 1), Done("MIX", "PMP", 91015, "L", 1),
                Done("MIX", "PMP", 91040, "I", 1), Done("MIX", "PMP", 91050, "R", 1)});
  // Inspections at 34, 38, 43; lubrications at 50, 54, 59; replacements at
  // 66, 70, 75.
  EXPECT_EQ(Run(RunPartsAverageActivityReport, {"pmp"}),
            Header24(1) + Blanks(33) + " 1  / 10 / 91    1  / 15 / 91 " + kEnd + Blanks(33) +
                " 2  / 9  / 91 " + Blanks(18) + " 2  / 19 / 91 " + kEnd + Blanks(33) +
                " 4  / 10 / 91 " + kEnd +
                // Gaps of 30 and 60 days.
                Averages(" 45 "));
  // The screen keeps the answer as it was typed, in lower case, although the page names PMP.
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS", "",
                               "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):",
                               "OTHERWISE HIT 'ENTER' TO RETURN TO REPORTS MENU ? pmp"}));
}

// P0001 is known but has no record in the history, so no row starts a page and the header is
// missing, while the closing averages are still printed.
TEST_F(PartsAverageActivityTest, APartWithoutHistoryPrintsOnlyTheAverages) {
  WritePlant();
  WriteHistory({Done("MIX", "PMP", 91010, "I", 1)});
  EXPECT_EQ(Run(RunPartsAverageActivityReport, {"P0001"}), Averages(" 0 "));
}

// After the beep and the message the question comes again without a new sort or a cleared screen.
// The empty answer then leaves without even the averages, unlike a known part that has no history.
TEST_F(PartsAverageActivityTest, AnUnknownPartIsAskedAgainAndEnterPrintsNothing) {
  WritePlant();
  WriteHistory({Done("MIX", "PMP", 91010, "I", 1)});
  EXPECT_EQ(Run(RunPartsAverageActivityReport, {"zzz", ""}), "");
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS", "",
                               "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):",
                               "OTHERWISE HIT 'ENTER' TO RETURN TO REPORTS MENU ? zzz",
                               "\aTHIS IS NOT A VALID PART ID#; PLEASE RE-ENTER", "", "",
                               "ENTER FIVE CHARACTER PART IDENTIFIER (5AR):",
                               "OTHERWISE HIT 'ENTER' TO RETURN TO REPORTS MENU ?"}));
}

// Records of one kind can't share a row, so 53 inspections make 53 rows: 51 fill page one and two
// go to page two. Their 52 gaps of one day average 1.
TEST_F(PartsAverageActivityTest, TheFiftySecondRowStartsPageTwo) {
  WritePlant();
  // Inspections on days 1 to 53 of 1991, a day apart.
  std::vector<std::string> history;
  for (int day = 1; day <= 53; ++day)
    history.push_back(Done("MIX", "PMP", static_cast<float>(91000 + day), "I", 1));
  WriteHistory(history);
  // Builds the expected row for a day of 1991, good for January and February only: day 32 becomes
  // 2 / 1. A one-digit day gets an extra blank so that the second slash keeps its column.
  auto row = [](int day) {
    int month = day <= 31 ? 1 : 2;
    int day_of_month = day <= 31 ? day : day - 31;
    std::string day_text = " " + std::to_string(day_of_month) + " ";
    if (day_of_month < 10) day_text += " ";
    return Blanks(33) + " " + std::to_string(month) + "  /" + day_text + "/ 91 " + kEnd;
  };
  std::string expected = Header24(1);
  for (int day = 1; day <= 51; ++day) expected += row(day);
  expected += Header24(2) + row(52) + row(53) + Averages(" 1 ");
  EXPECT_EQ(Run(RunPartsAverageActivityReport, {"PMP"}), expected);
}

// The new index has no slot naming MIX. The header still shows MIX, which the part's own record
// names, but with 20 blanks for the description. A single inspection has no gap, so its average is
// 0.
TEST_F(PartsAverageActivityTest, APartWhoseEquipmentIsGoneIsReportedUnderTheIdentifierItNames) {
  WritePlant();
  WriteFile(kIndexFile, {Slot("P0001", "PRESS"), Slot("PMP", ""), Slot("P0003", "")});
  WriteHistory({Done("MIX", "PMP", 91010, "I", 1)});
  EXPECT_EQ(Run(RunPartsAverageActivityReport, {"PMP"}),
            Header24(1, Blanks(20)) + Blanks(33) + " 1  / 10 / 91 " + kEnd + Averages(" 0 "));
}

using EquipmentAverageActivityTest = HistoryReportTest;

// Records of PMP and P0003 are merged by date, so the inspection of P0003 on 5 January shares a
// row with the replacement of PMP on 10 January. The lubrication of PRESS must stay out. From day
// 360 of 1989 to day 5 of 1990 the gap is 5 + 5 = 10 days.
TEST_F(EquipmentAverageActivityTest, ThePartsOfTheEquipmentMakeOneSequencePerKind) {
  WritePlant();
  // PMP inspected on 26DEC89 (day 360) and 16JAN90, P0003 on 05JAN90: gaps
  // of 10 days (across the year end) and 11, averaging 10.5, cut to 10.
  WriteHistory({Done("MIX", "PMP", 90016, "I", 1), Done("MIX", "P0003", 90005, "I", 1),
                Done("PRESS", "P0001", 90001, "L", 1), Done("MIX", "PMP", 89360, "I", 1),
                Done("MIX", "PMP", 90010, "R", 1)});
  EXPECT_EQ(Run(RunEquipmentAverageActivityReport, {"mix"}),
            Header34() + Blanks(33) + " 12 / 26 / 89 " + kEnd + Blanks(33) + " 1  / 5  / 90 " +
                Blanks(18) + " 1  / 10 / 90 " + kEnd + Blanks(33) + " 1  / 16 / 90 " + kEnd +
                Averages(" 10 "));
  EXPECT_EQ(screen_lines_.back(), "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):? mix");
}

// The question returns after the message without another sort, and the empty answer ends the
// report with nothing printed.
TEST_F(EquipmentAverageActivityTest, AnUnknownEquipmentIsAskedAgain) {
  WritePlant();
  EXPECT_EQ(Run(RunEquipmentAverageActivityReport, {"OLD", ""}), "");
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS", "",
                               "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):? OLD",
                               "\aINVALID EQUIPMENT IDENTIFIER; PLEASE RE-ENTER", "", "",
                               "ENTER FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):?"}));
}

}  // namespace
}  // namespace zol
