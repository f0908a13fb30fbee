/*
 * Draws the REPORTS MENU on a scripted console and checks the result from two sides. The first
 * test reads the screen model back, comparing the text of each row, the colours of each cell and
 * the place and colours left for the prompt. The second looks at the stream of output lines, where
 * clearing the screen shows as a form feed, to prove that the menu wipes what stood there before.
 */
#include "reports/reports_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace {

// The REPORTS MENU as the operator sees it, row by row (trailing blanks
// dropped): a blue-on-white title block of three rows, the report numbers
// in white on blue, the right-hand entries in column 42.
const std::vector<std::string> kMenuRows = {
    "",
    "PM SYSTEM REPORTS MENU                        ENTER THE DESIGNATED REPORT NUMBER",
    std::string(80, '_'),
    "",
    "SCHEDULED MAINTENANCE REPORT. . .# 11    EQUIPMENT MASTERFILE REPORT . . . .# 31",
    "REACTIVE WORK ORDER TICKET. . . .# 12    EQUIPMENT HISTORY ANALYSIS REPORT .# 32",
    "PAST DUE WORK ORDER REPORT. . . .# 13    EQUIPMENT FINANCIAL ANALYSIS RPRT .# 33",
    "                                         EQUIPMENT AVERAGE ACTIVITY REPORT .# 34",
    "                                         EQUIPMENT DEPARTMENTAL REPORT . . .# 35",
    "PARTS MASTERFILE REPORT . . . . .# 21",
    "PARTS HISTORY ANALYSIS REPORT . .# 22",
    "PARTS FINANCIAL ANALYSIS REPORT .# 23",
    "PARTS AVERAGE ACTIVITY REPORT . .# 24",
    "",
    "",
    "",
    "                                         LISTING OF CURRENT IDENTIFIERS. . .# 52",
    "                                         DETAILED HISTORY FILE ACTIVITY. . .# 53",
    "                                         SELF ADHESIVE LABELS. . . . . . . .# 54",
    "",
    "",
    "",
    "PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE",
    "",
    "",
};

TEST(ReportsMenuTest, RowsColoursAndPromptLine) {
  testing::ScriptedConsole scripted({});
  Console& console = *scripted.console;
  console.SetColours(kWhite, kBlue);
  console.Clear();
  ShowReportsMenu(console);

  const Screen& screen = console.screen();
  // This check must stop the test when it fails, because the loop below indexes kMenuRows by
  // screen row and would run past its end if rows were missing.
  ASSERT_EQ(kMenuRows.size(), static_cast<size_t>(kScreenRows));
  for (int row = 0; row < kScreenRows; ++row) {
    EXPECT_EQ(screen.RowText(row), kMenuRows[row]) << "row " << row + 1;
    bool title = row < 3;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.cells[row][column];
      // A wrong colour ends the test at once, since one bad colour could otherwise report up to 80
      // cells a row; a wrong text lets the other rows still be compared.
      ASSERT_EQ(cell.fg, title ? kBlue : kWhite) << "row " << row + 1 << " column " << column + 1;
      ASSERT_EQ(cell.bg, title ? kWhite : kBlue) << "row " << row + 1 << " column " << column + 1;
    }
  }
  // The prompt goes on row 24, column 1, in white on blue.
  EXPECT_EQ(screen.row, 23);
  EXPECT_EQ(screen.column, 0);
  EXPECT_EQ(screen.fg, kWhite);
  EXPECT_EQ(screen.bg, kBlue);
}

TEST(ReportsMenuTest, EveryShowingStartsFromAClearedScreen) {
  testing::ScriptedConsole scripted({});
  Console& console = *scripted.console;
  console.SetColours(kWhite, kBlue);
  console.Clear();
  console.TextLine("LEFT OVER FROM A REPORT");
  ShowReportsMenu(console);
  // RowText counts rows from 0, so this is the second row; the title is exactly 22 characters
  // long.
  EXPECT_EQ(console.screen().RowText(1).substr(0, 22), "PM SYSTEM REPORTS MENU");
  // The first form feed comes from the test's own Clear, the one after the left-over line from
  // ShowReportsMenu.
  EXPECT_EQ(scripted.OutputLines()[0], "\f");
  EXPECT_EQ(scripted.OutputLines()[1], "LEFT OVER FROM A REPORT");
  EXPECT_EQ(scripted.OutputLines()[2], "\f");
}

}  // namespace
}  // namespace zol
