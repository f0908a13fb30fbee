// Reports 23 and 33 printed on a scratch drive, compared with pages laid
// out by hand column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/history_reports_fixture.h"

namespace zol {
namespace {

// Callers give the name already padded to six characters, such as "WELD  ", the width at which the
// expected pages print a trade.
std::string Trade(const std::string& name, float rate) {
  TradeRecord trade;
  trade.trade_craft = name;
  trade.hourly_rate = rate;
  return trade.Encode();
}

// 5 at 1, 20 at 7, 12 at 28, 9 at 42, 7 at 53, 62 and 71.
const std::string kUnderline = Rule(5) + " " + Rule(20) + " " + Rule(12) + "  " + Rule(9) + "  " +
                               Rule(7) + "  " + Rule(7) + "  " + Rule(7) + kEnd;

// "PAGE # 1 " fills columns 1 to 9, so eleven blanks put the title at 21; its 35 characters end at
// 55, and six more blanks put "DATE" at 62. The sums hold for a one-digit page number; a second
// digit would push the title and date one column right.
std::string Header23(int page) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(11) +
         "PARTS FINANCIAL ANALYSIS REPORT #23" + Blanks(6) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "PART: PART DESCRIPTION     LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL " + kEnd +
         "EQMT: EQUIPMNT DESCRIPTION     TYPE          RATE   EXPENSE  EXPENSE  EXPENSE" + kEnd +
         "                            TRADE/CRAFT" + kEnd + kUnderline + kEnd;
}

// This title is four characters longer than that of report 23. It runs from 19 to 57, so four
// blanks are enough to put "DATE" at 62 again.
std::string Header33(int page) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(9) +
         "EQUIPMENT FINANCIAL ANALYSIS REPORT #33" + Blanks(4) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "EQMT: EQUIPMNT DESCRIPTION LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL " + kEnd +
         "PART: PART DESCRIPTION         TYPE          RATE   EXPENSE  EXPENSE  EXPENSE" + kEnd +
         "                            TRADE/CRAFT" + kEnd + kUnderline + kEnd;
}

// 2.5 man-hours at 10.00 on 22JUN91: the date at 27, 31, 36, the hours at
// 42 and 47, the expenses at 52, 61, 70; the kind at 32 and the rate at 42;
// the trade at 31.
const std::string kCylinderLines =
    "P0001 MAIN CYLINDER        6  / 22 / 91   2   : 30    25.00     0.00    25.00" + kEnd +
    "PRESS HYDRAULIC PRESS     " + Blanks(5) + "INSP" + Blanks(6) + "   10.00" + kEnd + Blanks(30) +
    "WELD  " + kEnd + kEnd;

// The double lines at 53, 62 and 71; the label at 36 and the totals at 51,
// 60 and 69.
std::string Totals(const std::string& trade, const std::string& total) {
  // Both arguments must be nine characters wide, blanks included, because nothing here pads them:
  // the trade expense fills 51 to 59, the fixed inventory expense 60 to 68, and the total starts
  // at 69.
  return Blanks(52) + DoubleRule(7) + "  " + DoubleRule(7) + "  " + DoubleRule(7) + kEnd +
         Blanks(35) + "*** TOTAL COST:" + trade + "     0.00" + total + kEnd;
}

class FinancialReportTest : public HistoryReportTest {
 protected:
  // Replaces the trade table a test starts from; the strings become records in the order given, so
  // a test can choose which position a trade holds.
  void WriteTrades(const std::vector<std::string>& trades) { WriteFile(kTradeFile, trades); }
};

// WELD is second in the table, so its rate has to be found by name and not by position. The MIX
// record belongs to another part and must add neither a line nor a cost, which leaves 2.5 x 10 =
// 25.00.
TEST_F(FinancialReportTest, TwoAndAHalfHoursAtTenDollars) {
  WritePlant();
  WriteTrades({Trade("ELEC  ", 20), Trade("WELD  ", 10)});
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 2.5f), Done("MIX", "PMP", 91010, "L", 1)});
  EXPECT_EQ(Run(RunPartsFinancialReport, {"", "p0001"}),
            Header23(1) + kCylinderLines + Totals("    25.00", "    25.00"));
  // The prompt's line keeps the answer as it was typed, in lower case, although the selection
  // above matched the stored "P0001".
  EXPECT_EQ(screen_lines_.back(),
            "ENTER FIVE CHARACTER PART IDENTIFIER FOR FINANCIAL ANALYSIS (5AR) ? p0001");
}

// A record takes four lines, counting the blank one after its trade, so twelve fill the 48 lines
// of a page and the thirteenth brings a new heading. The total runs across pages: 13 x 25.00 =
// 325.00.
TEST_F(FinancialReportTest, ThirteenthRecordStartsPageTwo) {
  WritePlant();
  WriteTrades({Trade("WELD  ", 10)});
  WriteHistory(std::vector<std::string>(13, Done("PRESS", "P0001", 91173, "I", 2.5f)));
  std::string expected = Header23(1);
  for (int n = 1; n <= 12; ++n) expected += kCylinderLines;
  expected += Header23(2) + kCylinderLines + Totals("   325.00", "   325.00");
  EXPECT_EQ(Run(RunPartsFinancialReport, {"0", "P0001"}), expected);
}

TEST_F(FinancialReportTest, FractionsOfACentAreDroppedButCountInTheTotal) {
  WritePlant();
  WriteTrades({Trade("WELD  ", 12.349f)});
  WriteHistory(std::vector<std::string>(2, Done("PRESS", "P0001", 91173, "R", 1)));
  // Each line 12.349 - 0.004999 = 12.344; the total 24.698 - 0.004999.
  const std::string lines =
      "P0001 MAIN CYLINDER        6  / 22 / 91   1   : 0     12.34     0.00    12.34" + kEnd +
      "PRESS HYDRAULIC PRESS     " + Blanks(5) + "REPL" + Blanks(6) + "   12.35" + kEnd +
      Blanks(30) + "WELD  " + kEnd + kEnd;
  EXPECT_EQ(Run(RunPartsFinancialReport, {"", "P0001"}),
            Header23(1) + lines + lines + Totals("    24.69", "    24.69"));
}

// The heading comes with the first selected record, so a run that selects none prints the totals
// with no page heading above them.
TEST_F(FinancialReportTest, NoMatchPrintsOnlyTheClosingLines) {
  WritePlant();
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 2.5f)});
  EXPECT_EQ(Run(RunPartsFinancialReport, {"", "P0009"}), Totals("     0.00", "     0.00"));
}

// Answering "1" first leads into the table, where "weld" and "10" are entered and an empty answer
// comes before the identifier. The costs prove that the new rate is used at once and that the
// lower-case name matches the part's WELD.
TEST_F(FinancialReportTest, TheTableIsMaintainedBeforeTheReportUsesIt) {
  WritePlant();
  WriteHistory({Done("PRESS", "P0001", 91173, "I", 2.5f)});
  EXPECT_EQ(Run(RunPartsFinancialReport, {"1", "weld", "10", "", "P0001"}),
            Header23(1) + kCylinderLines + Totals("    25.00", "    25.00"));
}

// The later record is written first, so the expected order also shows the sort by date. GONE has
// no part record and hence a blank trade: its two hours are printed but cost 0.00, leaving the
// total at 15.00.
TEST_F(FinancialReportTest, EquipmentReportCostsEveryPartAndAMissingPartAtRateZero) {
  WritePlant();
  WriteTrades({Trade("ELEC  ", 20)});
  // 0.75 x 20 = 15, printed as 14.995001 rounded to cents: 15.00.
  WriteHistory({Done("MIX", "GONE", 91173, "I", 2), Done("MIX", "PMP", 91010, "L", 0.75f),
                Done("PRESS", "P0001", 91010, "L", 1)});
  EXPECT_EQ(Run(RunEquipmentFinancialReport, {"", "mix"}),
            Header33(1) +
                "MIX   MIXER                1  / 10 / 91   0   : 45    15.00     0.00    15.00" +
                kEnd + "PMP   FEED PUMP           " + Blanks(5) + "LUBE" + Blanks(6) + "   20.00" +
                kEnd + Blanks(30) + "ELEC  " + kEnd + kEnd + "PART INDEX% ERROR" + kEnd +
                "MIX   MIXER                6  / 22 / 91   2   : 0      0.00     0.00     0.00" +
                kEnd + "GONE " + Blanks(21) + Blanks(5) + "INSP" + Blanks(6) + "    0.00" + kEnd +
                Blanks(36) + kEnd + kEnd + Totals("    15.00", "    15.00"));
}

// Neither identifier is in the index, so both error lines come before the record's own lines, the
// equipment's first. The wording differs from kPartIndexError because FindHistoryMasters takes the
// part's message from its caller.
TEST_F(FinancialReportTest, PartsReportNamesAMissingPartWithoutThePercentSign) {
  WritePlant();
  WriteHistory({Done("OLD", "GONE", 91173, "I", 2)});
  EXPECT_EQ(Run(RunPartsFinancialReport, {"", "GONE"}),
            Header23(1) + "EQUIPMENT INDEX% ERROR" + kEnd + "PART INDEX ERROR" + kEnd + "GONE " +
                Blanks(21) + " 6  / 22 / 91   2   : 0      0.00     0.00     0.00" + kEnd +
                "OLD  " + Blanks(21) + Blanks(5) + "INSP" + Blanks(6) + "    0.00" + kEnd +
                Blanks(36) + kEnd + kEnd + Totals("     0.00", "     0.00"));
}

}  // namespace
}  // namespace zol
