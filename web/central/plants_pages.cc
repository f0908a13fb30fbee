/*
 * Builds the pages that span plants: the table of plants, as HTML and as JSON, and the lists of
 * due PMs, open work orders and forecast months. The table takes its lines from PlantLines, sorted
 * by the column the query names. The three lists take their plants from ChosenPlants, which
 * applies the ?plant= filter; the due and order lists then gather rows from them, sort these
 * across plants and write out one page of them. Those rows point into the chosen plants, so that
 * vector must live until the body is finished. Bodies are put together as markup, so each text
 * from the data has to go through Escape on its way in.
 */
#include "web/central/plants_pages.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "web/calendar.h"
#include "web/central/links.h"
#include "web/due_list.h"
#include "web/forecast.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"
#include "web/paging.h"

namespace zol {
namespace web {
namespace {

// The upper limit given for ?days= on the due list: a hundred years of 365 days.
constexpr long kMostDays = 36500;

// One row of the plants' table. The listing and the counts are kept together because the sort
// columns compare on fields of both.
struct PlantLine {
  PlantListing plant;
  PlantCounts counts;
};

using Column = SortColumn<PlantLine>;

// Each column's order is the one shown: the plant most behind first.
const std::vector<Column>& SortColumns() {
  // Made on the first call and kept, so references to a column stay valid. The first text is the
  // key that ?sort= carries, the second the heading. Names sort upwards and figures downwards: 9
  // late PMs come before 2. The sync column goes by age, so a plant synced three days ago comes
  // before one synced an hour ago.
  static const std::vector<Column> columns = {
      {"name", "Plant", [](auto& a, auto& b) { return a.plant.name < b.plant.name; }},
      {"late", "PMs late", [](auto& a, auto& b) { return a.counts.late > b.counts.late; }},
      {"week", "Due in 7 days", [](auto& a, auto& b) { return a.counts.week > b.counts.week; }},
      {"month", "Due in 30 days", [](auto& a, auto& b) { return a.counts.month > b.counts.month; }},
      {"orders", "Open work orders",
       [](auto& a, auto& b) { return a.counts.open_orders > b.counts.open_orders; }},
      {"history", "History records",
       [](auto& a, auto& b) { return a.counts.history > b.counts.history; }},
      {"hours", "Labour hours this year",
       [](auto& a, auto& b) { return a.counts.hours > b.counts.hours; }},
      {"cost", "Labour cost this year",
       [](auto& a, auto& b) { return a.counts.cost > b.counts.cost; }},
      {"sync", "Last sync",
       [](auto& a, auto& b) { return a.plant.age_seconds > b.plant.age_seconds; }},
  };
  return columns;
}

// Every plant with its counts, in the order the query asks for.
std::vector<PlantLine> PlantLines(CentralView& view, const Query& query) {
  const Column& column = SortColumnOf(SortColumns(), query, "name");
  std::vector<PlantLine> lines;
  for (PlantListing& plant : view.Plants()) {
    // The counts must be taken before the next line moves the listing away, as CountsOf still
    // needs it whole.
    PlantCounts counts = view.CountsOf(plant);
    lines.push_back({std::move(plant), counts});
  }
  // Stable, so plants that are equal in the chosen column keep the order in which the view lists
  // them.
  std::stable_sort(lines.begin(), lines.end(), column.less);
  return lines;
}

// A number needs no escaping; texts must not be passed through here in some other form.
std::string Cell(long value) { return "<td class=\"count\">" + std::to_string(value) + "</td>"; }

// The plants a list across plants covers: the one of ?plant=, or all.
std::vector<std::pair<std::string, std::shared_ptr<const Plant>>> ChosenPlants(
    CentralView& view, const std::string& wanted) {
  // The shared pointers keep each Plant alive while a page is made from it, even if the view lets
  // go of its own meanwhile.
  std::vector<std::pair<std::string, std::shared_ptr<const Plant>>> chosen;
  for (const PlantListing& listing : view.Plants()) {
    // The name must match exactly, capitals included; an empty `wanted` lets every listing
    // through.
    if (!wanted.empty() && listing.name != wanted) continue;
    std::shared_ptr<const Plant> plant = view.Get(listing.name);
    // A listing for which the view gives no Plant is left out of the lists.
    if (plant) chosen.push_back({listing.name, plant});
  }
  // Only a plant asked for by name is refused. With no filter an empty result is no error, and the
  // page shows an empty table.
  if (!wanted.empty() && chosen.empty()) {
    throw Refusal(404, "the centre holds no plant " + wanted);
  }
  return chosen;
}

// `plant` is escaped here, but `path` and `more` go in as markup, so a caller must put only
// finished HTML in them. The form uses GET, which keeps the filter in the page's address.
std::string PlantFilter(const char* path, const std::string& plant, const std::string& more) {
  return "<form method=\"get\" action=\"" + std::string(path) +
         "\">Plant <input name=\"plant\" size=\"20\" value=\"" + Escape(plant) + "\"> " + more +
         "<button>Show</button> (an empty plant: every plant)</form>\n";
}

// A plant whose name holds a "/" has no pages of its own (the pages' paths
// are matched decoded): its name is shown, not linked.
bool HasPages(const std::string& plant) { return plant.find('/') == std::string::npos; }

std::string PlantCell(const std::string& plant) {
  if (!HasPages(plant)) return "<td>" + Escape(plant) + "</td>";
  // PlantPath percent-encodes the name for the path, then Escape makes the result fit for the
  // attribute. NORTH SITE links to /plants/NORTH%20SITE/.
  return "<td><a href=\"" + Escape(PlantPath(plant)) + "/\">" + Escape(plant) + "</a></td>";
}

// A part's link under its plant's pages.
std::string PartCell(const std::string& plant, const PartSummary& part) {
  if (!HasPages(plant)) return "<td>" + Escape(part.id) + "</td>";
  // PartLink writes the link as the single-plant view has it, and UnderPrefix moves it: for plant
  // N, an href of /parts/PA001 becomes /plants/N/parts/PA001.
  return "<td>" + UnderPrefix(PartLink(part), PlantPath(plant)) + "</td>";
}

// A page across plants: its menu the central view's own.
Reply Page(const std::string& title, const std::string& body) {
  // `body` is taken as finished markup, so the callers have escaped the data in it.
  PageFrame frame{title, body};
  frame.menu = "<nav><a href=\"/plants\">All plants</a> <a href=\"" + std::string(kAllDuePath) +
               "\">Due</a> <a href=\"" + kAllWorkOrdersPath + "\">Work orders</a> <a href=\"" +
               kAllForecastPath + "\">Forecast</a></nav>\n";
  Reply reply;
  reply.body = RenderPage(frame);
  return reply;
}

}  // namespace

Reply PlantsPage(CentralView& view, const Query& query) {
  std::vector<PlantLine> lines = PlantLines(view, query);
  // The default must be the same as the one in PlantLines, or the arrow would mark another column
  // than the one sorted by. A key that matches no column leaves every heading without an arrow.
  std::string sort = query.Get("sort", "name");
  std::string body = "<p>Today is " + DateCell(view.today()) + ". " + std::to_string(lines.size()) +
                     " plants. A plant whose last sync is more than a day old is marked.</p>\n";
  // The JSON link carries the sort along so that both show the plants in one order. The key comes
  // straight from the query, hence the UrlEncode.
  body += "<p><a href=\"" + std::string(kAllDuePath) + "\">PMs due at every plant</a> <a href=\"" +
          kAllWorkOrdersPath + "\">Open work orders at every plant</a> <a href=\"" +
          kAllForecastPath +
          "\">The forecast of every plant</a> <a href=\"/api/plants?sort=" + UrlEncode(sort) +
          "\">As JSON</a></p>\n";
  body += "<div class=\"wide\"><table id=\"plants\">\n<thead><tr>";
  for (const Column& c : SortColumns()) {
    body += "<th><a href=\"/plants?sort=" + std::string(c.key) + "\">" + c.title + "</a>" +
            (sort == c.key ? " &#9660;" : "") + "</th>";
  }
  body += "</tr></thead>\n<tbody>\n";
  for (const PlantLine& line : lines) {
    body += line.plant.stale() ? "<tr class=\"late stale\">" : "<tr>";
    body += PlantCell(line.plant.name) + Cell(line.counts.late) + Cell(line.counts.week) +
            Cell(line.counts.month) + Cell(line.counts.open_orders) + Cell(line.counts.history);
    body += "<td class=\"count\">" + TotalHoursText(line.counts.hours) + "</td>";
    body += "<td class=\"count\">" + MoneyText(static_cast<float>(line.counts.cost)) + "</td>";
    // The attribute holds the ISO form for programs, the element's text the form for readers.
    body += "<td><time datetime=\"" + Escape(line.plant.last_sync_iso) + "\">" +
            Escape(line.plant.last_sync) + "</time>" +
            (line.plant.stale() ? " (more than a day ago)" : "") + "</td></tr>\n";
  }
  body += "</tbody></table></div>\n";
  return Page("Plants", body);
}

// Uses the same lines as PlantsPage, so ?sort= works here too. The figures go out as plain values,
// without the rounding or wording of the page's cells.
Reply PlantsApi(CentralView& view, const Query& query) {
  nlohmann::json out = nlohmann::json::array();
  for (const PlantLine& line : PlantLines(view, query)) {
    out.push_back({{"plant", line.plant.name},
                   {"late", line.counts.late},
                   {"due_in_7_days", line.counts.week},
                   {"due_in_30_days", line.counts.month},
                   {"open_orders", line.counts.open_orders},
                   {"history_records", line.counts.history},
                   {"labour_hours_this_year", line.counts.hours},
                   {"labour_cost_this_year", line.counts.cost},
                   {"last_sync", line.plant.last_sync_iso},
                   {"stale", line.plant.stale()}});
  }
  // The arguments ask for compact output with non-ASCII characters left as they are. With
  // `replace`, bytes that are not valid UTF-8 become the replacement character; the default
  // handler would throw and lose the whole reply.
  return {200, "application/json",
          out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), nullptr};
}

Reply AllDuePage(CentralView& view, const Query& query) {
  long days = query.Number("days", 30, 0, kMostDays);
  std::string wanted = query.Text("plant", 200);
  // `plant` and `state` point into the vector of chosen plants below, which must neither change
  // nor go away while rows are in use. The DuePm is a copy.
  struct Row {
    const std::string* plant;
    const Plant* state;
    DuePm due;
  };
  auto plants = ChosenPlants(view, wanted);
  std::vector<Row> rows;
  // Bound by reference on purpose: &name is then the address of the string in `plants`. With a
  // copy, it would point at a loop variable that is gone after each turn.
  for (const auto& [name, plant] : plants) {
    for (const DuePm& due : DuePms(*plant, days)) rows.push_back({&name, plant.get(), due});
  }
  auto key = [](const Row& row) { return row.due.never_done ? -1000000L : row.due.due; };
  // PMs due on the same day keep the order of the plants and, within a plant, that of DuePms.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row& a, const Row& b) { return key(a) < key(b); });
  // The page is cut after the sort across plants, so the first page holds the most pressing PMs of
  // them all rather than those of the first plant.
  PageSpan span = PageOf(query, static_cast<long>(rows.size()));
  long today = 0;
  // Due days are serials, so today is needed as one too, both for the comparisons below and for
  // adding the days.
  SerialOf(view.today(), &today);
  std::string body = PlantFilter(
      kAllDuePath, wanted,
      "within <input name=\"days\" size=\"5\" value=\"" + std::to_string(days) + "\"> days ");
  // The count is of all rows, not of the page shown. With today at serial 33000 and 30 days, the
  // date given is that of serial 33030.
  body += "<p id=\"due-count\">" + std::to_string(rows.size()) + " PMs due by " +
          DateCell(ToDayNumber(FromSerial(today + days))) + " or late, today " +
          DateCell(view.today()) + ".</p>\n";
  std::string pages = PageLinks(kAllDuePath, query, span);
  body += pages +
          "<div class=\"wide\"><table id=\"due\">\n<thead><tr><th>Plant</th><th>Part</th>"
          "<th>Description</th><th>Equipment</th><th>Kind</th><th>Due date</th><th>Days "
          "late</th><th>Work order</th></tr></thead>\n<tbody>\n";
  for (size_t i = span.first; i < span.end; ++i) {
    const Row& row = rows[i];
    // The index counts within the parts of the plant the PM came from, so it must be used with
    // that row's own `state`.
    const PartSummary& part = row.state->parts()[static_cast<size_t>(row.due.part)];
    const Schedule& pm = part.pm[row.due.kind];
    // Due today is not yet late: with today at 33000, a PM due on 32999 is late and one due on
    // 33000 is not. One never done always counts as late.
    bool late = row.due.never_done || row.due.due < today;
    body += late ? "<tr class=\"late\">" : "<tr>";
    // The days late stay blank both for a PM not yet late and for one never done, which is marked
    // late but has no date to count from.
    body += PlantCell(*row.plant) + PartCell(*row.plant, part) + "<td>" + Escape(part.description) +
            "</td><td>" + Escape(part.equipment_id) + "</td><td>" + KindName(row.due.kind) +
            "</td><td>" +
            (row.due.never_done ? std::string("now (never done)")
                                : DateCell(ToDayNumber(FromSerial(row.due.due)))) +
            "</td><td>" +
            (!row.due.never_done && row.due.due < today ? std::to_string(row.due.days_late)
                                                        : std::string()) +
            "</td><td>" + Escape(FlagText(pm.flag)) + "</td></tr>\n";
  }
  body += "</tbody></table></div>\n" + pages;
  return Page("PMs due at every plant", body);
}

// The limit is handed to OpenOrders, which sets each order's `late`; the page only reads that mark
// and names the limit in its text.
Reply AllWorkOrdersPage(CentralView& view, const Query& query, long late_after_days) {
  std::string wanted = query.Text("plant", 200);
  struct Row {
    const std::string* plant;
    const Plant* state;
    OpenOrder order;
  };
  // As on the due page, the rows point into this vector, so it has to be declared where it
  // outlives their use.
  auto plants = ChosenPlants(view, wanted);
  std::vector<Row> rows;
  for (const auto& [name, plant] : plants) {
    for (const OpenOrder& order : OpenOrders(*plant, late_after_days)) {
      rows.push_back({&name, plant.get(), order});
    }
  }
  // The oldest first across plants, as each plant's list is.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // More days open comes first, so 40 stands before 12. Orders open equally long stay in plant
    // order.
    return a.order.order.days_open > b.order.order.days_open;
  });
  PageSpan span = PageOf(query, static_cast<long>(rows.size()));
  std::string body = PlantFilter(kAllWorkOrdersPath, wanted, "");
  body += "<p id=\"orders-count\">" + std::to_string(rows.size()) +
          " open work orders; open longer than " + std::to_string(late_after_days) +
          " days is late.</p>\n";
  std::string pages = PageLinks(kAllWorkOrdersPath, query, span);
  body += pages +
          "<div class=\"wide\"><table id=\"orders\">\n<thead><tr><th>Plant</th><th>Part</th>"
          "<th>Description</th><th>Kind</th><th>Work order</th></tr></thead>\n<tbody>\n";
  for (size_t i = span.first; i < span.end; ++i) {
    const Row& row = rows[i];
    // The part is looked up in the same Plant that OpenOrders read, since its index means nothing
    // in another one.
    const PartSummary& part = row.state->parts()[static_cast<size_t>(row.order.part)];
    body += row.order.late ? "<tr class=\"late\">" : "<tr>";
    body += PlantCell(*row.plant) + PartCell(*row.plant, part) + "<td>" + Escape(part.description) +
            "</td><td>" + KindName(row.order.kind) + "</td><td>" +
            Escape(OrderText(row.order.order)) + "</td></tr>\n";
  }
  body += "</tbody></table></div>\n" + pages;
  return Page("Open work orders at every plant", body);
}

Reply AllForecastPage(CentralView& view, const Query& query) {
  std::string wanted = query.Text("plant", 200);
  int months = static_cast<int>(query.Number("months", kForecastMonths, 1, kMostForecastMonths));
  // The form is written before the plants are chosen; if ChosenPlants refuses the name, the
  // exception drops this unfinished body.
  std::string body = PlantFilter(kAllForecastPath, wanted,
                                 "the next <input name=\"months\" size=\"3\" value=\"" +
                                     std::to_string(months) + "\"> months ");
  body +=
      "<div class=\"wide\"><table id=\"forecast\">\n<thead><tr><th>Plant</th><th>Month</th>"
      "<th>PMs</th><th>Expected man-hours</th><th>Expected labour cost</th><th>PMs of no "
      "known man-hours</th></tr></thead>\n<tbody>\n";
  ForecastFigures all;
  // The vector returned by ChosenPlants lives until the loop ends, which is long enough because no
  // pointers into it are kept. This list is not cut into pages.
  for (const auto& [name, plant] : ChosenPlants(view, wanted)) {
    Forecast forecast = MakeForecast(*plant, months);
    for (const ForecastMonth& month : forecast.months) {
      // The first seven characters of an ISO date are its year and month: 2024-03-01 is shown as
      // 2024-03.
      body += "<tr>" + PlantCell(name) + "<td>" + IsoText(month.month).substr(0, 7) + "</td>" +
              Cell(month.total.pms) + "<td class=\"count\">" + TotalHoursText(month.total.hours) +
              "</td><td class=\"count\">" + MoneyText(static_cast<float>(month.total.cost)) +
              "</td>" + Cell(month.total.unknown) + "</tr>\n";
    }
    // Adds up the plants' own totals rather than the rows, so the foot relies on MakeForecast to
    // keep each total in line with its months.
    all.Add(forecast.total);
  }
  // The heading spans the Plant and Month columns, so the four totals stand under their own
  // columns. With no plants the foot shows `all` as it was first made.
  body += "</tbody><tfoot><tr><th colspan=\"2\">Total</th>" + Cell(all.pms) +
          "<td class=\"count\">" + TotalHoursText(all.hours) + "</td><td class=\"count\">" +
          MoneyText(static_cast<float>(all.cost)) + "</td>" + Cell(all.unknown) +
          "</tr></tfoot></table></div>\n";
  return Page("The forecast of every plant", body);
}

}  // namespace web
}  // namespace zol
