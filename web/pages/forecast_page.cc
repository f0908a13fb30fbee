// The months ahead as a page with its plots and tables, as JSON and as CSV.
#include <nlohmann/json.hpp>

#include "base/csv.h"
#include "base/dates.h"
#include "web/api.h"
#include "web/forecast.h"
#include "web/history_view.h"
#include "web/html.h"
#include "web/json_text.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

using nlohmann::json;

int MonthsOf(const Query& query) {
  // The page, the JSON and the CSV all read their horizon here, so the same `months` covers the
  // same span in each and the page's download links match what it shows.
  return static_cast<int>(query.Number("months", kForecastMonths, 1, kMostForecastMonths));
}

// The first seven characters of an ISO date are its year and month: "2024-03-01" gives "2024-03".
std::string MonthKey(const ForecastMonth& month) { return IsoText(month.month).substr(0, 7); }

std::string MonthName(const ForecastMonth& month) {
  // The names are counted from 0 and the months from 1, hence the minus one.
  return std::string(kMonthNames[month.month.month - 1]) + " " + std::to_string(month.month.year);
}

// Hours with the PMs of unknown hours beside them: "12:30 (+3 unknown)".
std::string HoursCell(const ForecastFigures& figures) {
  std::string text = TotalHoursText(figures.hours);
  // The note appears only when some PMs have no hours to expect, so a plain figure means that all
  // of them are in it.
  if (figures.unknown > 0) text += " (+" + std::to_string(figures.unknown) + " unknown)";
  return text;
}

// Cost to the cent as the printed reports cut it (the reports keep their
// sums in singles, and so does this).
std::string CostCell(double cost) { return MoneyText(static_cast<float>(cost)); }

// Works from the totals of the whole horizon and not month by month, so the choice of trades is
// the same for each month. The hours plot and TradesTable both get this one list.
std::vector<std::string> PlotTradesOf(const Forecast& forecast) {
  std::map<std::string, double> hours;
  for (const auto& trade : forecast.by_trade) hours[trade.first] = trade.second.hours;
  return PlotTrades(hours);
}

double TradeHours(const ForecastMonth& month, const std::vector<std::string>& shown,
                  const std::string& trade) {
  // PlotTradeHours is given the whole list of shown trades as well as the one asked for. The plot
  // and the table both take their hours from here, so they agree for a month and trade.
  return PlotTradeHours(month.by_trade, shown, trade,
                        [](const ForecastFigures& figures) { return figures.hours; });
}

// For display only: the JSON and CSV answers give the empty trade as it is. The result is not
// escaped, so a table must do that itself.
std::string TradeLabel(const std::string& trade) { return trade.empty() ? "(no trade)" : trade; }

json Labels(const Forecast& forecast) {
  json labels = json::array();
  // The labels follow the order of `forecast.months`, and so does each data list in the plots
  // below. Value 3 of a series therefore belongs to label 3, and a month skipped in one would
  // shift the two apart.
  for (const ForecastMonth& month : forecast.months) labels.push_back(MonthKey(month));
  return labels;
}

std::string HoursPlot(const Forecast& forecast, const std::vector<std::string>& trades) {
  json datasets = json::array();
  for (const std::string& trade : trades) {
    json data = json::array();
    for (const ForecastMonth& month : forecast.months) {
      // Rounds to hundredths for the plot: 12.3456 becomes 1234.56, then 1235, then 12.35. The
      // tables show the unrounded hours through TotalHoursText.
      data.push_back(std::round(TradeHours(month, trades, trade) * 100) / 100);
    }
    datasets.push_back({{"label", TradeLabel(trade)}, {"data", std::move(data)}});
  }
  return json{{"type", "bar"},
              {"labels", Labels(forecast)},
              {"datasets", std::move(datasets)},
              {"stacked", true},
              {"yTitle", "expected man-hours"}}
      .dump();
}

std::string CostPlot(const Forecast& forecast) {
  json data = json::array();
  for (const ForecastMonth& month : forecast.months) {
    // This rounds to the nearest cent, while the tables cut the cost in CostCell, so a bar and its
    // table cell may differ by a cent.
    data.push_back(std::round(month.total.cost * 100) / 100);
  }
  return json{{"type", "bar"},
              {"labels", Labels(forecast)},
              {"datasets", json::array({{{"label", "expected labour cost"}, {"data", data}}})},
              {"stacked", false},
              {"yTitle", "expected labour cost"}}
      .dump();
}

std::string KindsPlot(const Forecast& forecast) {
  json datasets = json::array();
  for (int kind = 0; kind < 3; ++kind) {
    json data = json::array();
    // These are counts, not hours, so they need no rounding, and `integer` is set in this plot
    // alone.
    for (const ForecastMonth& month : forecast.months) data.push_back(month.by_kind[kind].pms);
    datasets.push_back({{"label", KindName(kind)}, {"data", std::move(data)}});
  }
  return json{{"type", "bar"},        {"labels", Labels(forecast)},
              {"datasets", datasets}, {"stacked", true},
              {"yTitle", "PMs"},      {"integer", true}}
      .dump();
}

std::string MonthsTable(const Forecast& forecast) {
  std::vector<std::vector<std::string>> rows;
  for (const ForecastMonth& month : forecast.months) {
    // The counts are picked by the named kinds to match the headings below, so a change to the
    // order of the kinds cannot swap the columns.
    rows.push_back({MonthName(month), std::to_string(month.total.pms),
                    std::to_string(month.by_kind[kInspection].pms),
                    std::to_string(month.by_kind[kLubrication].pms),
                    std::to_string(month.by_kind[kReplacement].pms), HoursCell(month.total),
                    CostCell(month.total.cost)});
  }
  // The totals come from the forecast and are not added up from the rows, whose texts are already
  // shortened. No totals by kind are shown; the three empty cells keep the seven columns in line.
  rows.push_back({"<strong>All months</strong>", std::to_string(forecast.total.pms), "", "", "",
                  HoursCell(forecast.total), CostCell(forecast.total.cost)});
  return "<div class=\"wide\">" +
         Table({"Month", "PMs", "Inspections", "Lubrications", "Replacements", "Expected man-hours",
                "Expected labour cost"},
               rows, "forecast-months") +
         "</div>\n";
}

std::string TradesTable(const Forecast& forecast, const std::vector<std::string>& trades) {
  std::vector<std::string> headers = {"Month"};
  // Headings and cells walk the same list, so a column belongs to one trade throughout. The label
  // is escaped here because Table takes its texts as HTML.
  for (const std::string& trade : trades) headers.push_back(Escape(TradeLabel(trade)));
  std::vector<std::vector<std::string>> rows;
  for (const ForecastMonth& month : forecast.months) {
    std::vector<std::string> row = {MonthName(month)};
    for (const std::string& trade : trades) {
      row.push_back(TotalHoursText(TradeHours(month, trades, trade)));
    }
    rows.push_back(std::move(row));
  }
  return "<div class=\"wide\">" + Table(headers, rows, "forecast-trades") + "</div>\n";
}

// Every trade over the whole horizon, with each kind.
std::string TradeTotalsTable(const Forecast& forecast) {
  std::vector<std::vector<std::string>> rows;
  // Goes through all of `forecast.by_trade` and not the list made for the plots, so a trade that
  // has no series there still has its row here.
  for (const auto& [trade, figures] : forecast.by_trade) {
    rows.push_back({Escape(TradeLabel(trade)), std::to_string(figures.pms), HoursCell(figures),
                    CostCell(figures.cost)});
  }
  return "<div class=\"wide\">" +
         Table({"Trade", "PMs", "Expected man-hours", "Expected labour cost"}, rows,
               "forecast-trade-totals") +
         "</div>\n";
}

}  // namespace

Reply ForecastPage(const PageContext& context, const Query& query) {
  int months = MonthsOf(query);
  // The forecast is made once, and the count, the plots and the three tables are all drawn from
  // it, so their figures belong together.
  Forecast forecast = MakeForecast(context.plant, months);
  std::vector<std::string> trades = PlotTradesOf(forecast);
  std::string body =
      "<form method=\"get\" action=\"/forecast\">The next <input name=\"months\" "
      "size=\"3\" value=\"" +
      std::to_string(months) +
      "\"> months <button>Show</button></form>\n<p id=\"forecast-count\">" +
      std::to_string(forecast.total.pms) + " PMs fall due from " + DateCell(context.plant.today());
  // back() needs at least one month. Without any, the sentence runs straight from today's date to
  // the count of PMs with no hours.
  if (!forecast.months.empty()) {
    body += " to " + DateCell(ToDayNumber(FromSerial(forecast.months.back().last)));
  }
  body += ", " + std::to_string(forecast.total.unknown) +
          " of them with no man-hours in the history to expect.</p>\n";
  // Here the plots are not even built when no chart can be drawn. The tables below carry the
  // figures in either case.
  if (context.chart_available) {
    body += "<div class=\"plots\">" +
            PlotBlock("plot-forecast-hours", "Expected man-hours per month by trade",
                      HoursPlot(forecast, trades)) +
            PlotBlock("plot-forecast-cost", "Expected labour cost per month", CostPlot(forecast)) +
            PlotBlock("plot-forecast-kinds", "PMs per month by kind", KindsPlot(forecast)) +
            "</div>\n";
  }
  // The links at the end repeat the number of months in use, so a download covers the same horizon
  // as the page, also when the query gave none.
  body += "<h2>Per month</h2>\n" + MonthsTable(forecast) +
          "<h2>Expected man-hours per month by trade</h2>\n" + TradesTable(forecast, trades) +
          "<h2>Per trade, all months</h2>\n" + TradeTotalsTable(forecast) +
          "<p class=\"note\">A PM due now (never done, late, or with its work order still "
          "open) is counted today and then every cycle from today; any other on the day report "
          "11 finds it due and every cycle from then. Expected man-hours: the part's own "
          "average for that kind in the history, else its trade's average for that kind; "
          "without either the PM is counted as unknown. Expected cost: those hours at the "
          "trade's rate today, cut to the cent as the printed reports cut it.</p>\n"
          "<p><a id=\"forecast-csv\" href=\"/forecast.csv?months=" +
          std::to_string(months) +
          "\">Download as CSV</a> <a href=\"/api/forecast?months=" + std::to_string(months) +
          "\">As JSON</a></p>\n";
  Reply reply;
  reply.body = RenderPage({"Forecast", body, true, context.chart_available});
  return reply;
}

namespace {

void Figures(JsonObject& row, const ForecastFigures& figures) {
  row.Whole("pms", figures.pms);
  row.Whole("unknown_hours", figures.unknown);
  // Hours go out as a JSON number with up to four decimals: 2.33333 becomes 23333.3, then 23333,
  // then 2.3333. Raw takes the text as it stands, so dump() has to make it valid JSON.
  row.Raw("expected_hours", json(std::round(figures.hours * 10000) / 10000).dump());
  row.Text("expected_hours_minutes", TotalHoursText(figures.hours));
  // The cost is text and not a number, so that a client gets the same cut cents as the page shows.
  row.Text("expected_cost", CostCell(figures.cost));
}

std::string FiguresObject(const ForecastFigures& figures) {
  std::string out;
  {
    // No call closes the object, so that is left to the end of `row`. The inner block makes this
    // happen before `out` is returned; without it the closing brace would come too late.
    JsonObject row(&out);
    Figures(row, figures);
  }
  return out;
}

}  // namespace

// Writes the list of months by hand around one JsonObject a month, with the objects by kind and by
// trade built as text first and then put in whole.
Reply ForecastApi(std::shared_ptr<const Plant> plant, const Query& query) {
  Forecast forecast = MakeForecast(*plant, MonthsOf(query));
  std::string out = "[";
  for (size_t i = 0; i < forecast.months.size(); ++i) {
    const ForecastMonth& month = forecast.months[i];
    // The object of the month before ended with its pass through the loop, so the comma falls
    // between two finished objects. It must be added before `row` starts the next one.
    if (i > 0) out += ",\n";
    JsonObject row(&out);
    row.Text("month", MonthKey(month));
    row.Text("from", IsoText(FromSerial(month.first)));
    row.Text("to", IsoText(FromSerial(month.last)));
    Figures(row, month.total);
    std::string kinds = "{";
    for (int kind = 0; kind < 3; ++kind) {
      if (kind > 0) kinds += ',';
      AppendJsonString(&kinds, KindName(kind));
      kinds += ':' + FiguresObject(month.by_kind[kind]);
    }
    // The text is already an object of its own; Text would turn it into a quoted string.
    row.Raw("by_kind", kinds + "}");
    std::string trades = "{";
    for (const auto& [trade, figures] : month.by_trade) {
      // The text starts as "{", so a size above 1 means that a trade has been written and a comma
      // is due. The map has no index to test, as the loop over the kinds does.
      if (trades.size() > 1) trades += ',';
      // The trade is written as a quoted key under its own name, so PMs without a trade appear
      // under "" and not under "(no trade)".
      AppendJsonString(&trades, trade);
      trades += ':' + FiguresObject(figures);
    }
    row.Raw("by_trade", trades + "}");
  }
  Reply reply;
  reply.type = "application/json";
  // With no months at all this still gives "[]", a valid empty list.
  reply.body = out + "]\n";
  return reply;
}

Reply ForecastCsv(std::shared_ptr<const Plant> plant, const Query& query) {
  Forecast forecast = MakeForecast(*plant, MonthsOf(query));
  std::string out;
  // These names and the fields of each row below must stay in the same order, eight of each.
  AppendCsvRow({"month", "trade", "kind", "pms", "unknown_hours", "expected_hours",
                "expected_hours_minutes", "expected_cost"},
               &out);
  for (const ForecastMonth& month : forecast.months) {
    // One row for each month, trade and kind the forecast holds; a combination without an entry
    // gives no row. There are no total rows, so a spreadsheet can add up a column without counting
    // anything twice.
    for (const auto& [trade, kinds] : month.by_trade_kind) {
      for (const auto& [kind, figures] : kinds) {
        char hours[32];
        // Two decimals here against up to four in the JSON. snprintf stops at the end of the
        // buffer, so even a huge number cannot run past it.
        std::snprintf(hours, sizeof hours, "%.2f", figures.hours);
        // The trade goes in unescaped for HTML and without the "(no trade)" label, so an empty
        // trade is an empty field.
        AppendCsvRow({MonthKey(month), trade, KindName(kind), std::to_string(figures.pms),
                      std::to_string(figures.unknown), hours, TotalHoursText(figures.hours),
                      CostCell(figures.cost)},
                     &out);
      }
    }
  }
  Reply reply;
  reply.type = "text/csv; charset=utf-8";
  reply.body = std::move(out);
  return reply;
}

}  // namespace web
}  // namespace zol
