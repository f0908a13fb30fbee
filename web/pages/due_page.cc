// The PMs due within N days or late, sortable by any column.
#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"
#include "web/paging.h"
#include "web/returns_pages.h"

namespace zol {
namespace web {
namespace {

constexpr long kMostDays = 36500;

// What one line of the table is sorted and written from. It owns nothing: `due` points into the
// list DuePage holds and the rest into the plant, so both must outlive the rows.
struct Row {
  const DuePm* due;
  const PartSummary* part;
  const EquipmentSummary* equipment;  // nullptr when none is active
  const Plant* plant;
};

using Column = SortColumn<Row>;

// A never-done PM has no due day to compare, so it gets a value far below the dated ones and comes
// first in ascending order.
long DueKey(const Row& row) { return row.due->never_done ? -1000000L : row.due->due; }

const std::vector<Column>& Columns() {
  // Built at the first call and kept for the life of the program, so DuePage can hold references
  // to the list and to a column in it.
  static const std::vector<Column> columns = [] {
    // The heading row follows this list, while AppendRow writes its cells by hand. A column added,
    // moved or dropped here needs the same change there, or headings and cells no longer match.
    std::vector<Column> all = PartSortColumns<Row>();
    std::vector<Column> pm = {
        {"kind", "Kind", [](const Row& a, const Row& b) { return a.due->kind < b.due->kind; }},
        {"last", "Last date",
         [](const Row& a, const Row& b) {
           return a.part->pm[a.due->kind].last < b.part->pm[b.due->kind].last;
         }},
        {"cycle", "Cycle (days)",
         [](const Row& a, const Row& b) {
           return a.part->pm[a.due->kind].cycle < b.part->pm[b.due->kind].cycle;
         }},
        {"due", "Due date", [](const Row& a, const Row& b) { return DueKey(a) < DueKey(b); }},
        {"late", "Days late",
         [](const Row& a, const Row& b) { return a.due->days_late < b.due->days_late; }},
        {"order", "Work order",
         [](const Row& a, const Row& b) {
           return a.part->pm[a.due->kind].flag < b.part->pm[b.due->kind].flag;
         }},
    };
    all.insert(all.end(), pm.begin(), pm.end());
    return all;
  }();
  return columns;
}

// A PM never done counts as late although it has no due day; a dated one is late from the day
// after its due day.
bool IsLate(const DuePm& due, long today) { return due.never_done || due.due < today; }

// One row: late ones marked by colour and by the word.
void AppendRow(std::string* html, const Row& row, long today) {
  const Schedule& pm = row.part->pm[row.due->kind];
  bool late = IsLate(*row.due, today);
  *html += late ? "<tr class=\"late\"><td>" : "<tr><td>";
  *html += PartLink(*row.part);
  *html += "</td><td>";
  AppendEscaped(html, row.part->description);
  *html += "</td><td>";
  *html += EquipmentOf(*row.plant, row.part->equipment, row.part->equipment_id);
  *html += "</td><td>";
  AppendEscaped(html, RowDepartment(row));
  *html += "</td><td>";
  AppendEscaped(html, row.part->trade);
  *html += "</td><td>";
  *html += KindName(row.due->kind);
  *html += "</td><td>";
  *html += LastCell(pm, row.plant->today());
  *html += "</td><td>";
  *html += Escape(NumberText(pm.cycle));
  *html += "</td><td>";
  *html += row.due->never_done ? std::string("now (never done)")
                               : DateCell(ToDayNumber(FromSerial(row.due->due)));
  *html += "</td><td>";
  // A never-done PM is marked late but has no day to count from, so its cell for days late stays
  // empty.
  if (!row.due->never_done && row.due->due < today) *html += std::to_string(row.due->days_late);
  *html += "</td><td>";
  *html += Escape(FlagText(pm.flag));
  if (row.plant->ReturnWaiting(*row.part, row.due->kind)) {
    *html += "<br><span class=\"waiting\">" + WaitingText() + "</span>";
  }
  *html += "</td><td>";
  // This cell is under the "State" heading, which DuePage adds after the sortable columns. A late
  // PM whose order is out reads "late, order open"; one that is not late leaves the cell empty.
  if (late) *html += OrderOf(pm, row.plant->today()).number != 0 ? "late, order open" : "late";
  *html += "</td></tr>\n";
}

// The PMs the query asks for: within `days` of today or late, or those
// falling due on one `day` (as the calendar links a day).
std::vector<DuePm> ChosenPms(const Plant& plant, const Query& query, long days,
                             const std::string& department, std::string* what) {
  // A given `day` wins over `days`, which then has no say in the choice. `what` becomes the rest
  // of the sentence after the count, hence the space at its start: "12" and " PMs fall due on
  // ...".
  std::string day = query.Get("day");
  if (day.empty()) {
    long today = 0;
    SerialOf(plant.today(), &today);
    *what = " PMs due by " + DateCell(ToDayNumber(FromSerial(today + days))) + " or late, today " +
            DateCell(plant.today()) + ".";
    return DuePms(plant, days, department);
  }
  CivilDate date;
  if (!ParseIso(day, &date)) throw Refusal(400, "day must be a date as YYYY-MM-DD");
  long serial = ToSerial(date);
  *what = " PMs fall due on " + DateCell(ToDayNumber(date)) + ".";
  // DueBetween takes no department, unlike DuePms above, so the loop below does that filtering.
  // Giving the same serial as both ends asks for the one day.
  std::vector<DuePm> all = DueBetween(plant, serial, serial), chosen;
  for (const DuePm& pm : all) {
    const PartSummary& part = plant.parts()[static_cast<size_t>(pm.part)];
    // A part without active equipment is left out as soon as a department is asked for, and kept
    // when none is.
    if (!department.empty() &&
        (!plant.EquipmentOfPart(part) || !SameCode(plant.DepartmentOf(part), department))) {
      continue;
    }
    chosen.push_back(pm);
  }
  return chosen;
}

}  // namespace

Reply DuePage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  long days = query.Number("days", 30, 0, kMostDays);
  std::string department = query.Text("department", kCodeWidth);
  bool descending = SortsDescending(query);
  const std::vector<Column>& columns = Columns();
  const Column& column = SortColumnOf(columns, query, "due");
  // Taken from the column found and not from the query, so that the default "due" is also known by
  // name to the test before sorting and to the heading links.
  std::string sort = column.key;

  std::string what;
  std::vector<DuePm> due = ChosenPms(plant, query, days, department, &what);
  std::vector<Row> rows;
  rows.reserve(due.size());
  for (const DuePm& pm : due) {
    const PartSummary& part = plant.parts()[static_cast<size_t>(pm.part)];
    // The row keeps the address of an element of `due`, so nothing may be added to or removed from
    // `due` after this.
    rows.push_back({&pm, &part, plant.EquipmentOfPart(part), &plant});
  }
  // The span is worked out from the number of rows alone, so it holds whether they are sorted
  // before or after.
  PageSpan span = PageOf(query, static_cast<long>(rows.size()));
  // The list comes in order of due day already.
  if (sort != "due" || descending) SortRows(&rows, column, descending);

  long today = 0;
  SerialOf(plant.today(), &today);
  std::string body =
      "<form method=\"get\" action=\"/due\">Within <input name=\"days\" size=\"5\" value=\"" +
      std::to_string(days) + "\"> days, department <input name=\"department\" size=\"6\" value=\"" +
      Escape(department) + "\"> <button>Show</button></form>\n";
  // Counts all the rows chosen, not just those on the page shown.
  body += "<p id=\"due-count\">" + std::to_string(rows.size()) + what + "</p>\n";
  std::string pages = PageLinks("/due", query, span);
  body += pages + "<div class=\"wide\"><table id=\"due\">\n<thead><tr>";
  for (const Column& c : columns)
    body += "<th>" + SortLink("/due", c.key, c.title, query, sort, descending) + "</th>";
  body += "<th>State</th></tr></thead>\n<tbody>\n";
  // Only the span is written, but the sort above covered the whole list, so page 2 carries on
  // where page 1 stops.
  for (size_t i = span.first; i < span.end; ++i) AppendRow(&body, rows[i], today);
  body += "</tbody></table></div>\n" + pages;
  Reply reply;
  reply.body = RenderPage({"PMs due", body});
  return reply;
}

}  // namespace web
}  // namespace zol
