/*
 * Shows the trade rates on the console and lets the operator replace or add them one at a time. A
 * trade's ID is its record number, and the number of trades follows from the file length, so no
 * count is stored anywhere. Each round of the screen reads the table from the file again, takes an
 * ID, a name and a rate, and writes that one record before the next round.
 */
#include "reports/trade_table.h"

#include "base/field_codec.h"
#include "base/number_format.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr const char* kTitle = "TRADE RATE TABLE MAINTENNACE OPTION";
constexpr const char* kColumnTitles = "ID# TRADE   $RATE      ID# TRADE   $RATE";
constexpr const char* kColumnRules = "--- ------  -----      --- ------  -----";
constexpr const char* kChangeHint = "TYPE 2 DIGIT ID# TO CHANGE TRADE NAME OR CHANGE RATE (2R):";
constexpr const char* kAddHint = "OR TYPE NEXT SEQUENTIAL 2 DIGIT ID# TO ADD TRADE NAME/RATE";
constexpr const char* kIdPrompt = "OTHERWISE HIT 'ENTER' TO PRINT THE FINANCIAL ANALYSIS REPORT ";
constexpr const char* kNamePrompt = "TYPE EXACT, EXACT, EXACT SIX CHARACTER TRADE NAME (6AR): ";
constexpr const char* kRatePrompt =
    "TYPE NEW HOURLY RATE IN DDD.CC FORMAT WITH DECIMAL INCLUDED (3.2NR): ";
constexpr const char* kRatePicture = "###.##";
constexpr size_t kNameWidth = 6;

// The ID, name and rate columns of the left and the right trade of a line.
struct TradeColumns {
  int id, name, rate;
};
// An ID is written with a blank before it, so ID 1 at column 39 shows its digit in 40. The
// right-hand columns are the left ones moved by 23, and all must agree with kColumnTitles and
// kColumnRules, which start at 39.
constexpr TradeColumns kLeft = {39, 43, 50};
constexpr TradeColumns kRight = {62, 66, 73};

void ShowTrade(Console& console, int id, const TradeRecord& trade, const TradeColumns& at) {
  console.Tab(at.id);
  console.Write(id);
  console.Tab(at.name);
  console.Write(trade.trade_craft);
  console.Tab(at.rate);
  console.Write(Picture(kRatePicture, trade.hourly_rate));
}

void ShowTable(Console& console, const std::vector<TradeRecord>& trades) {
  console.Clear();
  console.Write(kTitle);
  console.Tab(39);
  console.TextLine(kColumnTitles);
  console.Tab(39);
  console.TextLine(kColumnRules);
  for (size_t i = 0; i < trades.size(); i += 2) {
    ShowTrade(console, static_cast<int>(i + 1), trades[i], kLeft);
    if (i + 1 < trades.size()) ShowTrade(console, static_cast<int>(i + 2), trades[i + 1], kRight);
    console.EmptyLine();
  }
  console.EmptyLine();
  console.TextLine(kChangeHint);
  console.TextLine(kAddHint);
}

}  // namespace

int16_t TradeCount(RecordFileOf<TradeRecord> trades) {
  // The division is done in double so that the fraction is still there to be rounded: 34 bytes
  // over 10 give 3.4 and count as 3.
  return ToInt16(static_cast<double>(trades.LengthBytes()) / TradeRecord::kLength);
}

std::vector<TradeRecord> ReadTrades(RecordFileOf<TradeRecord> trades) {
  std::vector<TradeRecord> table;
  int16_t count = TradeCount(trades);
  for (int id = 1; id <= count; ++id) table.push_back(trades.Read(id));
  return table;
}

void MaintainTradeTable(Console& console, RecordFileOf<TradeRecord> trades) {
  for (;;) {
    ShowTable(console, ReadTrades(trades));
    int id = console.ReadInteger(kIdPrompt);
    if (id == 0) return;
    // A negative ID names no trade: the table is shown again.
    if (id < 0) {
      console.Beep();
      continue;
    }
    int count = TradeCount(trades);
    // Keeps the IDs without gaps: with three trades, typing 7 writes record 4, and in an empty
    // table any number above 0 writes record 1.
    if (id > count) id = count + 1;
    TradeRecord trade;
    // The name always fills six characters: "weld" is stored as WELD with two blanks and
    // "pipefitter" as PIPEFI. Name and rate are both asked even to change one, as the record is
    // written whole.
    trade.trade_craft = FitText(console.ReadText(kNamePrompt), kNameWidth);
    UpperCase(trade.trade_craft);
    trade.hourly_rate = console.ReadSingle(kRatePrompt);
    trades.Write(id, trade);
    trades.file().Sync();
  }
}

}  // namespace zol
