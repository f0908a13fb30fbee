// Report 53 printed on a scratch drive, compared with pages laid out by
// hand column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/history_reports_fixture.h"

namespace zol {
namespace {

// The title at 16 and "DATE" at 62; the column heading at 10 with rules of
// 9 at 10, 5 at 22, 12 at 30, 8 at 45, 5 at 56 and 9 at 64.
std::string Header53(int page = 1) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(6) +
         "DETAILED HISTORY FILE ACTIVITY REPORT #53" + Blanks(5) + "DATE 6 / 22 / 91 " + kEnd +
         kEnd + Blanks(9) + "EQUIPMENT   PART      PM  DATE     PM  TYPE   %WEAR   MAN HOURS" +
         kEnd + Blanks(9) + Rule(9) + Blanks(3) + Rule(5) + Blanks(3) + Rule(12) + Blanks(3) +
         Rule(8) + Blanks(3) + Rule(5) + Blanks(3) + Rule(9) + kEnd + kEnd;
}

// The double line at 64; "TOTAL" at 56, the hours at 63, ":" minutes at 69.
std::string Total(const std::string& hours, const std::string& minutes) {
  return kEnd + Blanks(63) + DoubleRule(9) + kEnd + Blanks(55) + "TOTAL" + Blanks(2) + hours +
         Blanks(6 - static_cast<int>(hours.size())) + ":" + minutes + kEnd;
}

// The history out of order, two records on 15JAN91 (MIX's first).
std::vector<std::string> History() {
  return {
      Done("PRESS", "P0001", 91032, "I", 1),       Done("MIX", "PMP", 91015, "L", 0.75f),
      Done("PRESS", "P0001", 90365, "I", 2),       Done("PRESS", "P0001", 91001, "I", 1.5f, 5),
      Done("MIX", "P0003", 91031, "R", 1.5f, 100), Done("PRESS", "P0001", 91015, "I", 0.25f, 10)};
}

// The identifiers at 12 and 22, the date at 29, 33, 38, the kind at 47,
// the wear at 56, the hours at 64 and ":" minutes at 69.
const std::string kOn31Dec90 =
    Blanks(11) + "PRESS     P0001   12 / 31 / 90     INSP      0 %     2   : 0 " + kEnd;
const std::string kJanuary =
    Blanks(11) + "PRESS     P0001   1  / 1  / 91     INSP      5 %     1   : 30 " + kEnd +
    Blanks(11) + "MIX       PMP     1  / 15 / 91     LUBE      0 %     0   : 45 " + kEnd +
    Blanks(11) + "PRESS     P0001   1  / 15 / 91     INSP      10 %    0   : 15 " + kEnd +
    Blanks(11) + "MIX       P0003   1  / 31 / 91     REPL      100 %   1   : 30 " + kEnd;
const std::string kOn1Feb91 =
    Blanks(11) + "PRESS     P0001   2  / 1  / 91     INSP      0 %     1   : 0 " + kEnd;

const std::string kStartQuestion = "ENTER START DATE FOR HISTORY REPORT IN DDMMMYY FORMAT (7AR):";
const std::string kStartPrompt = "OTHERWISE HIT 'ENTER' TO LIST ALL ACTIVITY                   ? ";
const std::string kEndPrompt = "ENTER ENDING DATE FOR HISTORY REPORT IN DDMMMYY FORMAT (7AR): ? ";

using DetailedHistoryTest = HistoryReportTest;

TEST_F(DetailedHistoryTest, AJanuaryRangeListsJanuaryInDateOrder) {
  WriteHistory(History());
  EXPECT_EQ(Run(RunDetailedHistoryReport, {"01JAN91", "31jan91"}),
            Header53() + kJanuary + Total(" 4 ", " 0 "));
  EXPECT_EQ(screen_lines_,
            (std::vector<std::string>{
                "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS", "\f",
                kStartQuestion, kStartPrompt + "01JAN91", kEndPrompt + "31jan91"}));
}

TEST_F(DetailedHistoryTest, AnEndBeforeTheStartPrintsOnlyTheClosingLines) {
  WriteHistory(History());
  EXPECT_EQ(Run(RunDetailedHistoryReport, {"31JAN91", "01JAN91"}), Total(" 0 ", " 0 "));
}

TEST_F(DetailedHistoryTest, AnEmptyStartListsEverything) {
  WriteHistory(History());
  EXPECT_EQ(Run(RunDetailedHistoryReport, {""}),
            Header53() + kOn31Dec90 + kJanuary + kOn1Feb91 + Total(" 7 ", " 0 "));
}

TEST_F(DetailedHistoryTest, ADateInputErrorAsksForTheRangeAgain) {
  WriteHistory(History());
  // A start after today, then an empty end, then no range at all.
  EXPECT_EQ(Run(RunDetailedHistoryReport, {"01JUL91", "", "01JAN91", "", "", ""}),
            Header53() + kOn31Dec90 + kJanuary + kOn1Feb91 + Total(" 7 ", " 0 "));
  const std::string pause = "DATE INPUT ERROR; PLEASE HIT 'ENTER' TO RESUME?";
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS",
                               "\f", kStartQuestion, kStartPrompt + "01JUL91",
                               "DATE ENTERED IS GREATER THAN TODAY'S DATE ???", "\a", pause, "",
                               "\f", kStartQuestion, kStartPrompt + "01JAN91",
                               kEndPrompt.substr(0, kEndPrompt.size() - 1), "\a", pause, "", "\f",
                               kStartQuestion, kStartPrompt.substr(0, kStartPrompt.size() - 1)}));
}

TEST_F(DetailedHistoryTest, TheFiftyFourthRecordStartsPageTwo) {
  WriteHistory(std::vector<std::string>(54, Done("PRESS", "P0001", 91010, "L", 1.5f)));
  const std::string line =
      Blanks(11) + "PRESS     P0001   1  / 10 / 91     LUBE      0 %     1   : 30 " + kEnd;
  std::string expected = Header53(1);
  for (int n = 1; n <= 53; ++n) expected += line;
  // 54 hours and 54 x 30 minutes: 81 hours.
  expected += Header53(2) + line + Total(" 81 ", " 0 ");
  EXPECT_EQ(Run(RunDetailedHistoryReport, {""}), expected);
}

TEST_F(DetailedHistoryTest, AnEmptyHistoryPrintsOnlyTheClosingLines) {
  EXPECT_EQ(Run(RunDetailedHistoryReport, {""}), Total(" 0 ", " 0 "));
}

}  // namespace
}  // namespace zol
