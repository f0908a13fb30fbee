// The PMs due within N days or late, sortable by any column.
#include <algorithm>
#include <functional>

#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/pages.h"
#include "web/returns_pages.h"

namespace zol {
namespace web {
namespace {

constexpr long kMostDays = 36500;

// Points into the stream's due list and into the plant and owns neither, so both must stay in
// place for as long as rows are still to be written.
struct Row {
  const DuePm* due;
  const PartSummary* part;
  const EquipmentSummary* equipment;  // nullptr when none is active
  const Plant* plant;
};

using Less = std::function<bool(const Row&, const Row&)>;

// key is the value ?sort= takes and the one SortLink writes into the heading's link. less gives
// the ascending order; DuePage derives the descending one from it.
struct Column {
  const char* key;
  const char* title;
  Less less;
};

// Returns a reference, so the empty text for a row without equipment has to be a static that
// outlives the call.
const std::string& Department(const Row& row) {
  static const std::string kNone;
  return row.equipment ? row.equipment->department : kNone;
}
// Puts a PM never done ahead of the dated ones, as the list from DuePms does; its due field holds
// no day to sort by.
long DueKey(const Row& row) { return row.due->never_done ? -1000000L : row.due->due; }

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      {"part", "Part", [](const Row& a, const Row& b) { return a.part->id < b.part->id; }},
      {"description", "Description",
       [](const Row& a, const Row& b) { return a.part->description < b.part->description; }},
      {"equipment", "Equipment",
       [](const Row& a, const Row& b) { return a.part->equipment_id < b.part->equipment_id; }},
      {"department", "Department",
       [](const Row& a, const Row& b) { return Department(a) < Department(b); }},
      {"trade", "Trade", [](const Row& a, const Row& b) { return a.part->trade < b.part->trade; }},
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
  return columns;
}

std::string SortLink(const Column& column, long days, const std::string& department,
                     const std::string& sort, bool descending) {
  // A click on the column already sorted ascending asks for descending; a click on another column,
  // or on one now descending, asks for ascending.
  bool next_descending = sort == column.key && !descending;
  // days and department travel along so that sorting keeps the filter. order is left out for
  // ascending because DuePage takes asc when it is missing.
  std::string href = "/due?days=" + std::to_string(days) +
                     (department.empty() ? "" : "&department=" + UrlEncode(department)) +
                     "&sort=" + column.key + (next_descending ? "&order=desc" : "");
  std::string mark = sort == column.key ? (descending ? " &#9660;" : " &#9650;") : "";
  return "<a href=\"" + Escape(href) + "\">" + column.title + "</a>" + mark;
}

// One row straight into the page: the list may hold every PM of the plant.
void AppendRow(std::string* html, const Row& row, long today) {
  const Schedule& pm = row.part->pm[row.due->kind];
  *html += "<tr><td>";
  *html += PartLink(*row.part);
  *html += "</td><td>";
  AppendEscaped(html, row.part->description);
  *html += "</td><td>";
  *html += EquipmentOf(*row.plant, row.part->equipment, row.part->equipment_id);
  *html += "</td><td>";
  AppendEscaped(html, Department(row));
  *html += "</td><td>";
  AppendEscaped(html, row.part->trade);
  *html += "</td><td>";
  *html += kKindNames[row.due->kind];
  *html += "</td><td>";
  *html += DateCell(pm.last);
  *html += "</td><td>";
  *html += Escape(NumberText(pm.cycle));
  *html += "</td><td>";
  *html += row.due->never_done ? std::string("now (never done)")
                               : DateCell(ToDayNumber(FromSerial(row.due->due)));
  *html += "</td><td>";
  // The cell stays empty for a PM never done, which has no day to count from, and for one due
  // today or later.
  if (!row.due->never_done && row.due->due < today) *html += std::to_string(row.due->days_late);
  *html += "</td><td>";
  *html += Escape(FlagText(pm.flag));
  if (row.plant->ReturnWaiting(*row.part, row.due->kind)) {
    *html += "<br><span class=\"waiting\">" + WaitingText() + "</span>";
  }
  *html += "</td></tr>\n";
}

}  // namespace

Reply DuePage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  long days = query.Number("days", 30, 0, kMostDays);
  std::string department = query.Text("department", 6);
  std::string sort = query.Get("sort", "due");
  std::string order = query.Get("order", "asc");
  if (order != "asc" && order != "desc") throw Refusal(400, "order must be asc or desc");
  const std::vector<Column>& columns = Columns();
  // An unknown sort key is refused before the list is made. The iterator stays valid through the
  // sort below because Columns() returns a static vector.
  auto column =
      std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return sort == c.key; });
  if (column == columns.end()) throw Refusal(400, "there is no column " + sort + " to sort by");
  bool descending = order == "desc";

  // The list may hold every PM of the plant: it is written a few hundred
  // rows at a time, after this function returned.
  struct Stream {
    // Keeps the plant alive after DuePage has returned, since the part, equipment and plant
    // pointers of the rows lead into it.
    std::shared_ptr<const Plant> owner;
    std::vector<DuePm> due;
    std::vector<Row> rows;
    std::string head;
    size_t next = 0;
    long today = 0;
  };
  auto stream = std::make_shared<Stream>();
  stream->owner = context.owner;
  // The list has to be complete before the rows are built and unchanged afterwards: each row holds
  // the address of one of its elements, so the sort below moves rows and leaves this vector alone.
  stream->due = DuePms(plant, days, department);
  const std::vector<DuePm>& due = stream->due;
  std::vector<Row>& rows = stream->rows;
  rows.reserve(due.size());
  for (const DuePm& pm : due) {
    const PartSummary& part = plant.parts()[static_cast<size_t>(pm.part)];
    const EquipmentSummary* equipment =
        part.equipment < 0 ? nullptr : &plant.equipment()[static_cast<size_t>(part.equipment)];
    rows.push_back({&pm, &part, equipment, &plant});
  }
  // The list comes in order of due day already.
  if (sort != "due" || descending) {
    // Descending swaps the arguments instead of reversing the result, so ties keep their order of
    // due day both ways: with sort=trade and order=desc, two PMs of one trade due on serials 100
    // and 110 still show 100 first.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      return descending ? column->less(b, a) : column->less(a, b);
    });
  }

  long& today = stream->today;
  SerialOf(plant.today(), &today);
  std::string body =
      "<form method=\"get\" action=\"/due\">Within <input name=\"days\" size=\"5\" value=\"" +
      std::to_string(days) + "\"> days, department <input name=\"department\" size=\"6\" value=\"" +
      Escape(department) + "\"> <button>Show</button></form>\n";
  body += "<p id=\"due-count\">" + std::to_string(rows.size()) + " PMs due by " +
          DateCell(ToDayNumber(FromSerial(today + days))) + " or late, today " +
          DateCell(plant.today()) + ".</p>\n";
  std::string& table = body;
  table += "<table id=\"due\">\n<thead><tr>";
  for (const Column& c : columns) {
    table += "<th>" + SortLink(c, days, department, sort, descending) + "</th>";
  }
  table += "</tr></thead>\n<tbody>\n";
  stream->head = PageHead({"PMs due", ""}) + body;

  Reply reply;
  // The lambda holds the stream by shared pointer, so the rows, the due list and the plant last as
  // long as the reply can still ask for a piece. True means more is to come.
  reply.pieces = [stream](std::string* out) {
    if (stream->next == 0) *out += stream->head;
    // With 1000 rows the first call writes the head and rows 0 to 511 and returns true; the second
    // writes rows 512 to 999 and the tail and returns false.
    size_t end = std::min(stream->rows.size(), stream->next + 512);
    for (; stream->next < end; ++stream->next) {
      AppendRow(out, stream->rows[stream->next], stream->today);
    }
    if (stream->next < stream->rows.size()) return true;
    *out += "</tbody></table>\n";
    *out += kPageTail;
    // This matters for an empty list, where next would otherwise still be 0 after the whole page
    // was written.
    stream->next = stream->rows.size() + 1;  // the head is not written again
    return false;
  };
  return reply;
}

}  // namespace web
}  // namespace zol
