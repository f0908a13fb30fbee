// The history as the pages show it: the records chosen by a filter in date
// order (as report 53 lists them after its sort, records of one date in
// file order), their totals as the history and financial reports add them,
// and the figures per month the plots draw.
#ifndef ZOL_WEB_HISTORY_VIEW_H_
#define ZOL_WEB_HISTORY_VIEW_H_

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "plant/man_hours_split.h"
#include "web/plant.h"

namespace zol {
namespace web {

struct HistoryFilter {
  float from = 0, to = 0;    // day numbers, 0 for no bound
  std::string part_id;       // stored five bytes, empty for all
  std::string equipment_id;  // stored five bytes, empty for all
  std::string trade;         // shown text of the part's trade, empty for all
};

struct HistoryLine {
  const HistoryRecord* record;
  int part;  // index into Plant::parts, -1 when the part is not in the files
  float rate;
  float expense;  // the labour cost, as reports 23 and 33 cost it
};

// The figures of one month ("1991-06").
struct MonthFigures {
  std::map<std::string, double> hours_by_trade;  // "" for a part not in the files
  float cost = 0;
  int count_by_kind[3] = {0, 0, 0};
};

struct HistoryView {
  std::vector<HistoryLine> lines;
  ManHoursTotal hours;
  // The total passed the reports' 16-bit count of hours (or a line held a
  // value they cannot split): then `hours_beyond` holds the sum itself.
  bool hours_overflow = false;
  double hours_beyond = 0;
  float cost = 0;
  bool cost_incomplete = false;                // a line's cost could not be computed
  std::map<std::string, MonthFigures> months;  // by "YYYY-MM"; no date: "none"
};

HistoryView SelectHistory(const Plant& plant, const HistoryFilter& filter);

// The plot specifications (JSON) of a view: man-hours per month by trade
// (stacked), labour cost per month, PMs per month by kind.
std::string HoursByTradePlot(const HistoryView& view);
std::string CostPlot(const HistoryView& view);
std::string KindsPlot(const HistoryView& view);
// Man-hours per month, all trades together (the equipment page).
std::string HoursPlot(const HistoryView& view);

inline constexpr const char* kOtherTrades = "other";
// A stacked plot by trade shows this many trades and "other" for the rest.
inline constexpr size_t kPlotTrades = 8;
// The trades of a plot by trade: the largest `kPlotTrades` by man-hours
// (ties by name), then "other" when more remain.
std::vector<std::string> PlotTrades(const std::map<std::string, double>& hours_by_trade);
// The hours of one trade of a plot by trade among a month's figures by
// trade, `hours_of` the hours of one figure; kOtherTrades takes every trade
// not `shown`.
template <typename Figures, typename HoursOf>
double PlotTradeHours(const std::map<std::string, Figures>& by_trade,
                      const std::vector<std::string>& shown, const std::string& trade,
                      HoursOf hours_of) {
  double hours = 0;
  for (const auto& entry : by_trade) {
    bool is_shown = std::find(shown.begin(), shown.end(), entry.first) != shown.end();
    if (trade == kOtherTrades ? !is_shown : entry.first == trade) hours += hours_of(entry.second);
  }
  return hours;
}

// The lines as a table (HTML) with the totals, as report 53 lists them;
// and the same in pieces, for a page written a few rows at a time.
std::string HistoryTable(const Plant& plant, const HistoryView& view);
std::string HistoryTableHead();
void AppendHistoryRow(std::string* out, const Plant& plant, const HistoryLine& line);
std::string HistoryTableFoot(const HistoryView& view);
// The per-month figures as a table, the plots' numbers.
std::string MonthFiguresTable(const HistoryView& view);
// Man-hours per month by trade as a table (the trades of the plot).
std::string MonthTradesTable(const HistoryView& view);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HISTORY_VIEW_H_
