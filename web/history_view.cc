/*
 * Filters the plant's history records, costs them, adds them up by month and turns the result into
 * plot JSON and HTML tables. SelectHistory does the selecting, costing and adding; the plot and
 * table functions work from the view it returns. The view's lines hold pointers to records and
 * indexes into the plant's parts, so the plant must outlive the view, and the same plant must be
 * passed when rows are written. Plots and month tables walk the one month map, which keeps labels,
 * data and rows in step.
 */
#include "web/history_view.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/condition.h"
#include "plant/labour_cost.h"
#include "web/calendar.h"
#include "web/html.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

using nlohmann::json;

// The type text of report 53.
const char* TypeText(const std::string& pm_type) {
  // The texts stand in the order of KindIndexOf's results, so reordering either one mislabels
  // rows. An unknown type gives an empty cell, because a negative kind must not index the array.
  static const char* const kTexts[3] = {"INSP", "LUBE", "REPL"};
  int kind = KindIndexOf(pm_type);
  return kind < 0 ? "" : kTexts[kind];
}

// Cuts the ISO date to its first seven characters, so 1991-06-22 gives "1991-06". As map keys
// these sort by time, and "none" comes after them because letters sort after digits.
std::string MonthOf(float day_number) {
  CivilDate date;
  if (!ToCivil(day_number, &date)) return "none";
  return IsoText(date).substr(0, 7);
}

// The record's own fields first: the part is looked up only for those.
bool ChosenByItself(const HistoryFilter& filter, const HistoryRecord& record) {
  // Both bounds are inclusive: a record dated exactly on either one stays. Day 0 stands for no
  // date, so such a record is dropped by a lower bound but passes when just an upper bound is set.
  if (filter.from != 0 && record.pm_date < filter.from) return false;
  if (filter.to != 0 && record.pm_date > filter.to) return false;
  if (!filter.part_id.empty() && record.part_id != filter.part_id) return false;
  if (!filter.equipment_id.empty() && record.equipment_id != filter.equipment_id) return false;
  return true;
}

bool ChosenByTrade(const Plant& plant, const HistoryFilter& filter, int part) {
  // With a trade chosen, a part of -1 is refused before it can be used as an index. Without one,
  // records whose part is unknown stay in the view.
  if (!filter.trade.empty()) {
    if (part < 0 || !SameCode(plant.parts()[static_cast<size_t>(part)].trade, filter.trade)) {
      return false;
    }
  }
  return true;
}

// Takes the months in map order. Each dataset is filled by the same walk, so the n-th value
// belongs to the n-th label.
json Labels(const HistoryView& view) {
  json labels = json::array();
  for (const auto& month : view.months) labels.push_back(month.first);
  return labels;
}

// The list of pairs that each begin with a string becomes a JSON object, not an array. The plot
// script reads these keys, so renaming one means changing the script too.
json BarPlot(const HistoryView& view, json datasets, bool stacked, const std::string& y_title) {
  return json{{"type", "bar"},
              {"labels", Labels(view)},
              {"datasets", std::move(datasets)},
              {"stacked", stacked},
              {"yTitle", y_title}};
}

}  // namespace

// Works in two passes: the first chooses and costs the lines, the second adds them up after the
// sort, so the totals are added in the order the table lists them.
HistoryView SelectHistory(const Plant& plant, const HistoryFilter& filter) {
  HistoryView view;
  for (const HistoryRecord& record : plant.history()) {
    if (!ChosenByItself(filter, record)) continue;
    int part = plant.FindStoredPart(record.part_id);
    if (!ChosenByTrade(plant, filter, part)) continue;
    // A part that cannot be found has no trade: its rate is 0.
    float rate = part < 0 ? 0 : plant.RateOf(plant.parts()[static_cast<size_t>(part)]);
    float expense = std::nanf("");  // none for a value that is no number
    // A line that cannot be costed stays in the view with its NaN expense; the flag makes the
    // table's foot say that the total leaves it out.
    try {
      expense = TradeExpense(rate, record.man_hours);
    } catch (const Condition&) {
      view.cost_incomplete = true;
    }
    view.lines.push_back({&record, part, rate, expense});
  }
  // The sort must be stable: std::sort could shuffle the records of one day and lose their file
  // order.
  std::stable_sort(view.lines.begin(), view.lines.end(),
                   [](const HistoryLine& a, const HistoryLine& b) {
                     return a.record->pm_date < b.record->pm_date;
                   });
  ExpenseTotal cost;
  std::map<std::string, ExpenseTotal> month_cost;
  for (const HistoryLine& line : view.lines) {
    // Added for every finite line, not just after an overflow, so the plain sum is already
    // complete when a later line makes the split total fail.
    if (std::isfinite(line.record->man_hours)) view.hours_beyond += line.record->man_hours;
    try {
      // After the first failure nothing more is added, and view.hours holds a part of the total at
      // most. Readers must check hours_overflow before using it.
      if (!view.hours_overflow) view.hours.Add(SplitManHours(line.record->man_hours));
    } catch (const Condition&) {
      view.hours_overflow = true;
    }
    if (std::isfinite(line.expense)) cost.Add(line.expense);
    std::string month = MonthOf(line.record->pm_date);
    // Indexing creates the month on first use, so a month is listed even when none of its lines
    // has a cost.
    MonthFigures& figures = view.months[month];
    std::string trade = line.part < 0 ? "" : plant.parts()[static_cast<size_t>(line.part)].trade;
    figures.hours_by_trade[trade] += line.record->man_hours;
    if (std::isfinite(line.expense)) month_cost[month].Add(line.expense);
    // A record of unknown type is missing from the three counts but still adds to the hours and
    // cost, so a month's counts can sum to less than its records.
    int kind = KindIndexOf(line.record->pm_type);
    if (kind >= 0) ++figures.count_by_kind[kind];
  }
  view.cost = cost.value();
  // The running totals live outside the view, which keeps just their final values. A month without
  // a costed line gets the value of an empty total.
  for (auto& month : view.months) month.second.cost = month_cost[month.first].value();
  return view;
}

std::vector<std::string> PlotTrades(const std::map<std::string, double>& hours_by_trade) {
  // The map hands the trades over in name order, and the stable sort by falling hours keeps that
  // order for ties.
  std::vector<std::pair<std::string, double>> trades(hours_by_trade.begin(), hours_by_trade.end());
  std::stable_sort(trades.begin(), trades.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> names;
  for (size_t i = 0; i < trades.size() && i < kPlotTrades; ++i) names.push_back(trades[i].first);
  // Exactly eight trades give no "other". With T1 to T8 at 1 to 8 hours, A at 4.5 and B at 0.5,
  // the list is T8, T7, T6, T5, A, T4, T3, T2, "other", which stands for T1 and B.
  if (trades.size() > kPlotTrades) names.push_back(kOtherTrades);
  return names;
}

namespace {

// Adds over all months, so one choice of trades holds for the whole plot and a colour does not
// change its trade from month to month.
std::map<std::string, double> TradeTotals(const HistoryView& view) {
  std::map<std::string, double> totals;
  for (const auto& month : view.months) {
    for (const auto& trade : month.second.hours_by_trade) totals[trade.first] += trade.second;
  }
  return totals;
}

// The hours of `trade` in a month; "other" takes every trade not shown.
double TradeHours(const MonthFigures& month, const std::vector<std::string>& shown,
                  const std::string& trade) {
  // A month without the trade gives 0 instead of being skipped, which keeps one value per month in
  // every dataset.
  double hours = 0;
  for (const auto& entry : month.hours_by_trade) {
    bool is_shown = std::find(shown.begin(), shown.end(), entry.first) != shown.end();
    if (trade == kOtherTrades ? !is_shown : entry.first == trade) hours += entry.second;
  }
  return hours;
}

// For display alone: the figures are keyed by the raw trade, so look up the hours with the empty
// string and label afterwards.
std::string TradeLabel(const std::string& trade) {
  return trade.empty() ? "(part not in the files)" : trade;
}

double MonthHours(const MonthFigures& figures) {
  double hours = 0;
  for (const auto& trade : figures.hours_by_trade) hours += trade.second;
  return hours;
}

}  // namespace

std::string HoursByTradePlot(const HistoryView& view) {
  std::vector<std::string> trades = PlotTrades(TradeTotals(view));
  json datasets = json::array();
  for (const std::string& trade : trades) {
    json data = json::array();
    // The whole list goes along with each trade, since "other" is worked out as what the list does
    // not name.
    for (const auto& month : view.months) data.push_back(TradeHours(month.second, trades, trade));
    datasets.push_back({{"label", TradeLabel(trade)}, {"data", std::move(data)}});
  }
  return BarPlot(view, std::move(datasets), true, "man-hours").dump();
}

std::string CostPlot(const HistoryView& view) {
  json data = json::array();
  for (const auto& month : view.months) data.push_back(month.second.cost);
  // The inner braces make one object of the two pairs, and the array holds that single dataset.
  json datasets = json::array({{{"label", "labour cost"}, {"data", std::move(data)}}});
  return BarPlot(view, std::move(datasets), false, "labour cost").dump();
}

std::string KindsPlot(const HistoryView& view) {
  json datasets = json::array();
  // Three kinds, matching the size of count_by_kind; a further kind needs this loop, the array and
  // the month table changed together.
  for (int kind = 0; kind < 3; ++kind) {
    json data = json::array();
    for (const auto& month : view.months) data.push_back(month.second.count_by_kind[kind]);
    datasets.push_back({{"label", KindName(kind)}, {"data", std::move(data)}});
  }
  json plot = BarPlot(view, std::move(datasets), true, "PMs");
  plot["integer"] = true;  // counts: whole-number ticks
  return plot.dump();
}

std::string HoursPlot(const HistoryView& view) {
  json hours = json::array();
  for (const auto& month : view.months) hours.push_back(MonthHours(month.second));
  json datasets = json::array({{{"label", "man-hours"}, {"data", std::move(hours)}}});
  return BarPlot(view, std::move(datasets), false, "man-hours").dump();
}

// Leaves the table and its body open for HistoryTableFoot to close. The seven headings must match
// the cells of AppendHistoryRow in number and order.
std::string HistoryTableHead() {
  return "<table id=\"history\">\n<thead><tr><th>Equipment</th><th>Part</th><th>PM date</th>"
         "<th>PM type</th><th>% wear</th><th>Man-hours</th><th>Labour cost</th></tr></thead>\n"
         "<tbody>\n";
}

void AppendHistoryRow(std::string* out, const Plant& plant, const HistoryLine& line) {
  const HistoryRecord& record = *line.record;
  std::string equipment_id = StoredText(record.equipment_id);
  *out += "<tr><td>";
  *out += EquipmentOf(plant, plant.FindStoredEquipment(record.equipment_id), equipment_id);
  *out += "</td><td>";
  // A part that is not in the files has no page to link to, so its stored id is shown as escaped
  // text.
  if (line.part < 0) {
    AppendEscaped(out, StoredText(record.part_id));
  } else {
    *out += PartLink(plant.parts()[static_cast<size_t>(line.part)]);
  }
  *out += "</td><td>";
  *out += DateCell(record.pm_date);
  *out += "</td><td>";
  *out += TypeText(record.pm_type);
  *out += "</td><td>";
  *out += std::to_string(record.percent_wear) + "%";
  *out += "</td><td>";
  *out += HoursText(record.man_hours);
  *out += "</td><td>";
  *out += MoneyText(line.expense);
  *out += "</td></tr>\n";
}

std::string HistoryTableFoot(const HistoryView& view) {
  char hours[32];
  std::snprintf(hours, sizeof hours, "%d:%02d", view.hours.hours(), view.hours.minutes());
  // Past the split total's range the hours are shown as a decimal sum instead: 40000 hours and 15
  // minutes read 40000.25, where a smaller total such as 12 hours 5 minutes reads 12:05.
  if (view.hours_overflow) {
    std::snprintf(hours, sizeof hours, "%.2f", view.hours_beyond);
  }
  return "</tbody></table>\n<p class=\"totals\" id=\"history-totals\">" +
         std::to_string(view.lines.size()) +
         " records. Total man-hours: <span id=\"total-hours\">" + hours +
         "</span>. Total labour cost: <span id=\"total-cost\">" + MoneyText(view.cost) + "</span>" +
         (view.cost_incomplete ? " (without the lines whose man-hours are no number)" : "") +
         ".</p>\n" + CostNote();
}

std::string HistoryTable(const Plant& plant, const HistoryView& view) {
  std::string html = HistoryTableHead();
  for (const HistoryLine& line : view.lines) AppendHistoryRow(&html, plant, line);
  return html + HistoryTableFoot(view);
}

std::string MonthFiguresTable(const HistoryView& view) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& month : view.months) {
    // Points into the view's own array; the order of the indexes must follow the last three
    // headings below.
    const int* kinds = month.second.count_by_kind;
    rows.push_back({Escape(month.first), TotalHoursText(MonthHours(month.second)),
                    MoneyText(month.second.cost), std::to_string(kinds[0]),
                    std::to_string(kinds[1]), std::to_string(kinds[2])});
  }
  return "<div class=\"wide\">" +
         Table({"Month", "Man-hours", "Labour cost", "Inspections", "Lubrications", "Replacements"},
               rows, "months") +
         "</div>\n";
}

std::string MonthTradesTable(const HistoryView& view) {
  // The same choice as in HoursByTradePlot, so the columns match the plot's datasets. An empty
  // view leaves the "Month" heading alone.
  std::vector<std::string> trades = PlotTrades(TradeTotals(view));
  std::vector<std::string> headers = {"Month"};
  for (const std::string& trade : trades) headers.push_back(Escape(TradeLabel(trade)));
  std::vector<std::vector<std::string>> rows;
  for (const auto& month : view.months) {
    std::vector<std::string> row = {Escape(month.first)};
    for (const std::string& trade : trades) {
      row.push_back(TotalHoursText(TradeHours(month.second, trades, trade)));
    }
    rows.push_back(std::move(row));
  }
  return "<div class=\"wide\">" + Table(headers, rows, "month-trades") + "</div>\n";
}

}  // namespace web
}  // namespace zol
