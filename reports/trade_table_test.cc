// The trade rate table screen on scripted answers, checked against the bytes
// of PM$TRADE.DAT and the lines of the screen.
#include "reports/trade_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/records.h"
#include "storage/drives.h"
#include "tests/testing.h"

namespace zol {
namespace {

std::string Trade(const std::string& name, float rate) {
  TradeRecord trade;
  trade.trade_craft = name;
  trade.hourly_rate = rate;
  return trade.Encode();
}

class TradeTableTest : public ::testing::Test {
 protected:
  TradeTableTest() { ::setenv("ZOL_DRIVE_C", drive_.path().c_str(), 1); }

  std::string Path() const { return drive_ / kTradeFile; }

  // Runs the screen on the answers; returns the screen lines.
  std::vector<std::string> Maintain(std::vector<std::string> answers) {
    testing::ScriptedConsole console(std::move(answers));
    auto trades = OpenOnDrive('C', kTradeFile, TradeRecord::kLength);
    MaintainTradeTable(*console.console, RecordFileOf<TradeRecord>(*trades));
    trades->Close();
    EXPECT_EQ(console.next, console.input.size()) << "answers left unread";
    return console.OutputLines();
  }

  testing::TempDir drive_;
};

const std::string kTitleLine =
    "TRADE RATE TABLE MAINTENNACE OPTION   ID# TRADE   $RATE      ID# TRADE   $RATE";
const std::string kRulesLine = std::string(38, ' ') + "--- ------  -----      --- ------  -----";
const std::string kIdPrompt = "OTHERWISE HIT 'ENTER' TO PRINT THE FINANCIAL ANALYSIS REPORT ? ";

TEST_F(TradeTableTest, AnEmptyTableListsNoTradeAndAnyNumberAddsTheFirst) {
  std::vector<std::string> screen = Maintain({"5", "weld", "12.5", ""});
  EXPECT_EQ(testing::ReadFileBytes(Path()), Trade("WELD  ", 12.5f));
  const std::vector<std::string> first_screen = {
      "\f",
      kTitleLine,
      kRulesLine,
      "",
      "TYPE 2 DIGIT ID# TO CHANGE TRADE NAME OR CHANGE RATE (2R):",
      "OR TYPE NEXT SEQUENTIAL 2 DIGIT ID# TO ADD TRADE NAME/RATE",
      kIdPrompt + "5",
      "TYPE EXACT, EXACT, EXACT SIX CHARACTER TRADE NAME (6AR): ? weld",
      "TYPE NEW HOURLY RATE IN DDD.CC FORMAT WITH DECIMAL INCLUDED (3.2NR): ? 12.5",
  };
  ASSERT_GE(screen.size(), first_screen.size() + 4);
  EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + first_screen.size()),
            first_screen);
  // The screen again, now with trade 1 at columns 39, 43 and 50.
  EXPECT_EQ(screen[first_screen.size() + 3], std::string(39, ' ') + "1  WELD    12.50");
}

TEST_F(TradeTableTest, NumbersBeyondTheEndAddAtTheEndAndOthersReplace) {
  testing::WriteFileBytes(Path(),
                          Trade("WELD  ", 12.5f) + Trade("ELEC  ", 20) + Trade("MECH  ", 7.25f));
  std::vector<std::string> screen = Maintain({"7", "pipefitter", "30", "2", "elec", "22.75", "0"});
  EXPECT_EQ(testing::ReadFileBytes(Path()), Trade("WELD  ", 12.5f) + Trade("ELEC  ", 22.75f) +
                                                Trade("MECH  ", 7.25f) + Trade("PIPEFI", 30));
  // Two trades a line, the odd one at 39, 43, 50 and the even one at 62, 66, 73;
  // the last one alone.
  EXPECT_EQ(screen[3],
            std::string(39, ' ') + "1  WELD    12.50" + std::string(7, ' ') + "2  ELEC    20.00");
  EXPECT_EQ(screen[4], std::string(39, ' ') + "3  MECH     7.25");
  EXPECT_EQ(screen[5], "");
}

TEST_F(TradeTableTest, ANegativeNumberChangesNothing) {
  testing::WriteFileBytes(Path(), Trade("WELD  ", 12.5f));
  std::vector<std::string> screen = Maintain({"-1", ""});
  EXPECT_EQ(testing::ReadFileBytes(Path()), Trade("WELD  ", 12.5f));
  EXPECT_EQ(screen[7], kIdPrompt + "-1");
  EXPECT_EQ(screen[8], "\a\f");  // a beep, and the screen again
}

}  // namespace
}  // namespace zol
