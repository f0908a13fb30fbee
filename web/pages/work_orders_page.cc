// Every open work order, scheduled or re-active, sortable, by department,
// trade and age, in pages.
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"
#include "web/paging.h"

namespace zol {
namespace web {
namespace {

// Upper bound given to query.Number for ?older=. The lower bound there is 0, which keeps the -1
// default apart from any number of days in the range: -1 stands for no age filter.
constexpr long kMostDaysOpen = 36500;

// Sorting moves just these three pointers. The order belongs to the vector local to WorkOrdersPage
// and the part and equipment belong to the Plant, so a Row must not outlive either of them.
struct Row {
  const OpenOrder* order;
  const PartSummary* part;
  const EquipmentSummary* equipment;  // nullptr when none is active
};

using Column = SortColumn<Row>;

// Built on the first call and shared by later requests. The sequence here sets the header cells,
// so it has to match the cells AppendRow writes: PartSortColumns has to supply the five between
// Type and Kind (part, description, equipment, department, trade).
const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> all = {
        {"order", "Order",
         [](const Row& a, const Row& b) { return a.order->order.number < b.order->order.number; }},
        {"type", "Type",
         [](const Row& a, const Row& b) {
           // False sorts before true, so ascending puts scheduled orders ahead of re-active ones.
           return a.order->order.reactive < b.order->order.reactive;
         }},
    };
    std::vector<Column> part = PartSortColumns<Row>();
    all.insert(all.end(), part.begin(), part.end());
    std::vector<Column> order = {
        {"kind", "Kind", [](const Row& a, const Row& b) { return a.order->kind < b.order->kind; }},
        {"issued", "Issued",
         [](const Row& a, const Row& b) { return a.order->order.issued < b.order->order.issued; }},
        {"open", "Days open",
         [](const Row& a, const Row& b) {
           // A negative count, which AppendRow shows as a blank cell, sorts ahead of day 0 when
           // ascending.
           return a.order->order.days_open < b.order->order.days_open;
         }},
    };
    all.insert(all.end(), order.begin(), order.end());
    return all;
  }();
  return columns;
}

// What the row's last cell says: late (open longer than the setting), and
// the shop floor's state where it has one.
std::string StateText(const OpenOrder& order) {
  // Both conditions can hold at once, giving "returned, waiting to be entered; late"; with neither
  // the cell stays empty.
  std::string state;
  if (order.returned_waiting) state = "returned, waiting to be entered";
  if (order.late) state += std::string(state.empty() ? "" : "; ") + "late";
  return state;
}

// Writes one cell for each of Columns() and then the State cell, which has no sort column. Texts
// straight from the files are escaped here, while what PartLink, EquipmentOf, KindName and
// DateCell return goes in as it is.
void AppendRow(std::string* html, const PageContext& context, const Row& row) {
  const OpenOrder& order = *row.order;
  *html += order.late ? "<tr class=\"late\"><td>" : "<tr><td>";
  *html += std::to_string(order.order.number);
  *html += "</td><td>";
  *html += order.order.reactive ? "re-active"
                                : (order.in_last_run ? "scheduled (last run)" : "scheduled");
  *html += "</td><td>";
  *html += PartLink(*row.part);
  *html += "</td><td>";
  AppendEscaped(html, row.part->description);
  *html += "</td><td>";
  *html += EquipmentOf(context.plant, row.part->equipment, row.part->equipment_id);
  *html += "</td><td>";
  AppendEscaped(html, RowDepartment(row));
  *html += "</td><td>";
  AppendEscaped(html, row.part->trade);
  *html += "</td><td>";
  *html += KindName(order.kind);
  *html += "</td><td>";
  *html += DateCell(order.order.issued);
  *html += "</td><td>";
  // Day 0 is printed; a negative count leaves the cell blank.
  if (order.order.days_open >= 0) *html += std::to_string(order.order.days_open);
  *html += "</td><td>";
  *html += Escape(StateText(order));
  *html += "</td></tr>\n";
}

// Just the value is escaped, so label and name have to be fixed texts of the program.
std::string Input(const char* label, const char* name, const std::string& value, int size) {
  return std::string(label) + " <input name=\"" + name + "\" size=\"" + std::to_string(size) +
         "\" value=\"" + Escape(value) + "\"> ";
}

}  // namespace

// Filters first, then sorts, then cuts out one page, so the counts and the page links speak of the
// whole filtered list and not of the rows on screen.
Reply WorkOrdersPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  std::string department = query.Text("department", kCodeWidth);
  std::string trade = query.Text("trade", kCodeWidth);
  long older = query.Number("older", -1, 0, kMostDaysOpen);
  bool descending = SortsDescending(query);
  const std::vector<Column>& columns = Columns();
  const Column& column = SortColumnOf(columns, query, "issued");
  // Taken from the column found, not from the query, so the header links and the sort shortcut
  // below agree with the column in use.
  std::string sort = column.key;

  std::vector<OpenOrder> orders = OpenOrders(plant, context.late_after_days);
  std::vector<Row> rows;
  long late = 0;
  // The loop variable has to stay a reference: each Row keeps its address, and a copy would be
  // gone after the pass. For the same reason `orders` must not grow or be reordered while rows are
  // in use.
  for (const OpenOrder& order : orders) {
    const PartSummary& part = plant.parts()[static_cast<size_t>(order.part)];
    Row row{&order, &part, plant.EquipmentOfPart(part)};
    if (!department.empty() && !SameCode(RowDepartment(row), department)) continue;
    if (!trade.empty() && !SameCode(part.trade, trade)) continue;
    // Strictly more than: older=30 drops an order open 30 days and keeps one open 31. Orders with
    // a negative count drop out under any age filter.
    if (older >= 0 && order.order.days_open <= older) continue;
    // Counted after the filters, so it is the late share of the rows kept.
    if (order.late) ++late;
    rows.push_back(row);
  }
  // The list comes in order of issue day already.
  if (sort != "issued" || descending) SortRows(&rows, column, descending);
  PageSpan span = PageOf(query, static_cast<long>(rows.size()));

  // Submitting the form sends its three fields and no page, so a changed filter starts again at
  // page 1.
  std::string body = "<form method=\"get\" action=\"/work-orders\">" +
                     Input("Department", "department", department, 6) +
                     Input("trade", "trade", trade, 6) +
                     Input("open more than", "older", older < 0 ? "" : std::to_string(older), 5) +
                     "days <button>Show</button></form>\n";
  body += "<p id=\"order-count\">" + std::to_string(rows.size()) +
          (rows.size() == 1 ? " open work order, " : " open work orders, ") + std::to_string(late) +
          " of them open longer than " + std::to_string(context.late_after_days) +
          " days (marked late); today " + DateCell(plant.today()) + ".</p>\n";
  std::string pages = PageLinks("/work-orders", query, span);
  body += pages + "<div class=\"wide\"><table id=\"work-orders\">\n<thead><tr>";
  for (const Column& c : columns)
    body += "<th>" + SortLink("/work-orders", c.key, c.title, query, sort, descending) + "</th>";
  // State is added by hand as a plain heading, since no entry of Columns() sorts by it.
  body += "<th>State</th></tr></thead>\n<tbody>\n";
  for (size_t i = span.first; i < span.end; ++i) AppendRow(&body, context, rows[i]);
  body += "</tbody></table></div>\n" + pages;
  body +=
      "<p class=\"note\">An order's issue day is the last date its PM holds: report 11 (and "
      "report 12 for a re-active order) stores the day it issues the order there. The work "
      "itself is recorded when its completed ticket is entered. \"Last run\" marks the orders "
      "of the last scheduled run (PM$REPRT.DAT).</p>\n<p><a href=\"/api/work_orders\">As "
      "JSON</a></p>\n";
  Reply reply;
  reply.body = RenderPage({"Open work orders", body});
  return reply;
}

}  // namespace web
}  // namespace zol
