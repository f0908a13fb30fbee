// The pages of the web view, each a function of one state of the plant and
// the request's query. Every text of a record is escaped where it is put
// into the page.
#ifndef ZOL_WEB_PAGES_PAGES_H_
#define ZOL_WEB_PAGES_PAGES_H_

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/plant.h"
#include "web/reply.h"

namespace zol {
namespace web {

struct PageContext {
  const Plant& plant;
  std::shared_ptr<const Plant> owner;  // keeps the plant for a page written later
  bool chart_available = true;
  std::string base_url;       // "http://host:port", for the QR codes
  long late_after_days = 14;  // work orders open longer are late
  // The person may record work done (role close), with the form token their
  // forms carry.
  bool may_close = false;
  std::string form_token;
  bool public_url = false;  // base_url is the plant's address, not the listening one
};

Reply OverviewPage(const PageContext& context, const Query& query);
Reply DuePage(const PageContext& context, const Query& query);
Reply CalendarPage(const PageContext& context, const Query& query);
Reply EquipmentListPage(const PageContext& context, const Query& query);
Reply EquipmentPage(const PageContext& context, const std::string& id, const Query& query);
Reply PartPage(const PageContext& context, const std::string& id, const Query& query);
Reply HistoryPage(const PageContext& context, const Query& query);
Reply LabelsPage(const PageContext& context, const Query& query);
Reply WorkOrdersPage(const PageContext& context, const Query& query);
Reply ForecastPage(const PageContext& context, const Query& query);
Reply CalendarFeedPage(const PageContext& context, const Query& query);
Reply ReturnsPage(const PageContext& context, const Query& query);

// A part's open work orders, each with its return form for a person who
// may close orders; `typed` and `refusal` hold a refused return's answers
// (the order's flag in `typed.order`).
struct ReturnFormView;
std::string OpenOrdersSection(const PageContext& context, const PartSummary& part,
                              const ReturnFormView* refused);
// The part's page, a refused return's answers and reason in its form.
Reply PartPageWith(const PageContext& context, const std::string& id, const Query& query,
                   const ReturnFormView* refused);

// Shared by the pages.
std::string PartLink(const PartSummary& part);
std::string EquipmentLink(const EquipmentSummary& equipment);
// A link to equipment `equipment` (an index, -1 for none: then the shown
// text alone).
std::string EquipmentOf(const Plant& plant, int equipment, const std::string& shown);
// Man-hours as the history reports print them: "2:30".
std::string HoursText(float man_hours);
// A sum of man-hours of any size as H:MM, to the nearest minute ("1234:05").
std::string TotalHoursText(double man_hours);
// An expense as the financial reports print it: "25.00".
std::string MoneyText(float expense);
// A table: the header row, then the rows (each cell's HTML as given).
std::string Table(const std::vector<std::string>& headers,
                  const std::vector<std::vector<std::string>>& rows, const std::string& id = "");
// The line under a table of costs: how they are cut and totalled.
std::string CostNote();
// The heading of a sortable column of the list at `path`: a link that sorts
// by `key` (the other way round when it sorts so already), the query's
// filters kept and its page dropped, and an arrow at the column it sorts by.
std::string SortLink(const std::string& path, const char* key, const char* title,
                     const Query& query, const std::string& sort, bool descending);
// Whether the query's order= asks for the other way round ("desc"; "asc"
// or none for not); a Refusal 400 for any other.
bool SortsDescending(const Query& query);

// A sortable column of a list whose rows are of type Row.
template <typename Row>
struct SortColumn {
  const char* key;
  const char* title;
  std::function<bool(const Row&, const Row&)> less;
};

// The department of a row's equipment, empty when it has none. A Row
// points at its `part` and at its `equipment` (nullptr when none is active).
template <typename Row>
const std::string& RowDepartment(const Row& row) {
  static const std::string kNone;
  return row.equipment ? row.equipment->department : kNone;
}

// The part's columns that the lists of PMs and of orders share: part,
// description, equipment, department and trade.
template <typename Row>
std::vector<SortColumn<Row>> PartSortColumns() {
  return {
      {"part", "Part", [](const Row& a, const Row& b) { return a.part->id < b.part->id; }},
      {"description", "Description",
       [](const Row& a, const Row& b) { return a.part->description < b.part->description; }},
      {"equipment", "Equipment",
       [](const Row& a, const Row& b) { return a.part->equipment_id < b.part->equipment_id; }},
      {"department", "Department",
       [](const Row& a, const Row& b) { return RowDepartment(a) < RowDepartment(b); }},
      {"trade", "Trade", [](const Row& a, const Row& b) { return a.part->trade < b.part->trade; }},
  };
}

// The column the query's sort= names, `fallback` when it names none; a
// Refusal 400 for a name of no column.
template <typename Row>
const SortColumn<Row>& SortColumnOf(const std::vector<SortColumn<Row>>& columns, const Query& query,
                                    const char* fallback) {
  std::string sort = query.Get("sort", fallback);
  auto column = std::find_if(columns.begin(), columns.end(),
                             [&](const SortColumn<Row>& c) { return sort == c.key; });
  if (column == columns.end()) throw Refusal(400, "there is no column " + sort + " to sort by");
  return *column;
}

// The whole list sorted by the column, so that every page shows its own part
// of the one order.
template <typename Row>
void SortRows(std::vector<Row>* rows, const SortColumn<Row>& column, bool descending) {
  std::stable_sort(rows->begin(), rows->end(), [&](const Row& a, const Row& b) {
    return descending ? column.less(b, a) : column.less(a, b);
  });
}

// "<dl>" of names and values (values as HTML).
std::string Fields(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PAGES_PAGES_H_
