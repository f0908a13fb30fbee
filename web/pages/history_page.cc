// The history lines with totals and the plots of the months.
#include <algorithm>
#include <memory>

#include "base/dates.h"
#include "web/calendar.h"
#include "web/history_view.h"
#include "web/html.h"
#include "web/pages/pages.h"
#include "web/paging.h"

namespace zol {
namespace web {
namespace {

// A date of the query: ISO (1991-06-22) or as the plant types it (22JUN91).
float QueryDate(const Query& query, const std::string& name) {
  std::string text = query.Get(name);
  // A date not given becomes 0, and the filter takes that 0 as it is. A typed date whose day
  // number comes out as 0 is therefore refused below, so that it cannot pass for an empty field.
  if (text.empty()) return 0;
  CivilDate date;
  if (ParseIso(text, &date)) return ToDayNumber(date);
  DateParts parts;
  std::string message;
  if (text.size() == 7 && DateToDayNumber(text, 999999, &parts, &message) &&
      parts.day_number != 0) {
    return parts.day_number;
  }
  throw Refusal(400, name + " must be a date as YYYY-MM-DD or DDMMMYY");
}

// An empty text is returned before StoredIdentifier sees it, so a field left blank stays an empty
// filter instead of becoming the stored form of nothing.
std::string Identifier(const Query& query, const std::string& name) {
  std::string text = query.Text(name, kIdentifierWidth);
  return text.empty() ? text : StoredIdentifier(text);
}

// Only the value is escaped, since it is what the visitor typed. The name goes in as it stands, so
// callers must pass a plain literal.
std::string Input(const char* name, const std::string& value, int size) {
  return std::string(name) + " <input name=\"" + name + "\" size=\"" + std::to_string(size) +
         "\" value=\"" + Escape(value) + "\"> ";
}

}  // namespace

Reply HistoryPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  HistoryFilter filter;
  filter.from = QueryDate(query, "from");
  filter.to = QueryDate(query, "to");
  filter.part_id = Identifier(query, "part");
  filter.equipment_id = Identifier(query, "equipment");
  filter.trade = query.Text("trade", kCodeWidth);
  HistoryView view = SelectHistory(plant, filter);

  // The fields are filled from the raw query, not from the parsed filter: someone who typed
  // 22JUN91 sees 22JUN91 again, not a day number or a stored identifier.
  std::string body = "<form method=\"get\" action=\"/history\">" +
                     Input("from", query.Get("from"), 10) + Input("to", query.Get("to"), 10) +
                     Input("part", query.Get("part"), kIdentifierWidth) +
                     Input("equipment", query.Get("equipment"), kIdentifierWidth) +
                     Input("trade", query.Get("trade"), 6) + "<button>Show</button></form>\n";
  if (context.chart_available) {
    body += "<div class=\"plots\">" +
            PlotBlock("plot-hours", "Man-hours per month by trade", HoursByTradePlot(view)) +
            PlotBlock("plot-cost", "Labour cost per month", CostPlot(view)) +
            PlotBlock("plot-kinds", "PMs per month by kind", KindsPlot(view)) + "</div>\n";
  }
  body += "<h2>Per month</h2>\n" + MonthFiguresTable(view) +
          "<h2>Man-hours per month by trade</h2>\n" + MonthTradesTable(view) +
          "<h2>History lines</h2>\n";
  // Paging cuts only the list of lines. The plots, the month tables and the table's foot take the
  // whole view, so their figures stay the same from page to page.
  PageSpan span = PageOf(query, static_cast<long>(view.lines.size()));
  std::string pages = PageLinks("/history", query, span);
  body += pages + "<div class=\"wide\">" + HistoryTableHead();
  for (size_t i = span.first; i < span.end; ++i) AppendHistoryRow(&body, plant, view.lines[i]);
  body += HistoryTableFoot(view) + "</div>\n" + pages;
  Reply reply;
  reply.body = RenderPage({"History", body, true, context.chart_available});
  return reply;
}

}  // namespace web
}  // namespace zol
