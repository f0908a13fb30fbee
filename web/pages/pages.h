// The pages of the web view, each a function of one state of the plant and
// the request's query. Every text of a record is escaped where it is put
// into the page.
#ifndef ZOL_WEB_PAGES_PAGES_H_
#define ZOL_WEB_PAGES_PAGES_H_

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
// "<dl>" of names and values (values as HTML).
std::string Fields(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_PAGES_PAGES_H_
