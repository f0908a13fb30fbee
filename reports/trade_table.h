// The trade rate table PM$TRADE.DAT: the hourly labour rate of each trade or
// craft, by ID number (the record number), and the screen that maintains it.
#ifndef ZOL_REPORTS_TRADE_TABLE_H_
#define ZOL_REPORTS_TRADE_TABLE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/records.h"
#include "console/console.h"
#include "plant/labour_cost.h"
#include "storage/record_file_of.h"

namespace zol {

// The number of trades: the file length over 10, rounded to the nearest.
int16_t TradeCount(RecordFileOf<TradeRecord> trades);

// Every trade, ID 1 first.
std::vector<TradeRecord> ReadTrades(RecordFileOf<TradeRecord> trades);

// The maintenance screen: lists the table, and for each ID typed asks the
// trade name and the rate and writes the trade at once; an ID beyond the
// end adds a trade at the end. Returns when the operator types 0 or Enter.
void MaintainTradeTable(Console& console, RecordFileOf<TradeRecord> trades);

}  // namespace zol

#endif  // ZOL_REPORTS_TRADE_TABLE_H_
