// The overview: the size of the files, how the PMs stand against today,
// the open work orders and the last back-up.
#include "web/due_list.h"
#include "web/html.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

// The history file holds at most 32767 records (a 16-bit count); the ticket
// entry warns long before, and so does this page.
constexpr long kHistoryLimit = 32767;
// The note starts at exactly this count: 29999 records give none, 30000 give one, with 2767
// records still to go before the limit.
constexpr long kHistoryWarning = 30000;

// One row of the table of counts. The row is marked late only when the caller asks for it and the
// value is above zero, so "PMs late" with 0 stays plain and with 3 is marked. Without a link the
// number stands as bare text. Name and link are escaped here, so callers pass them unescaped.
std::string Count(const std::string& name, long value, const std::string& link = "",
                  bool late = false) {
  std::string number = std::to_string(value);
  if (!link.empty()) number = "<a href=\"" + Escape(link) + "\">" + number + "</a>";
  return std::string(late && value > 0 ? "<tr class=\"late\">" : "<tr>") + "<th>" + Escape(name) +
         "</th><td class=\"count\">" + number + "</td></tr>\n";
}

// An empty string means no warning, so the caller can append the result without a test.
std::string HistoryNote(long count) {
  if (count < kHistoryWarning) return "";
  return "<p class=\"warning\" id=\"history-warning\">The history file now holds " +
         std::to_string(count) + " of at most " + std::to_string(kHistoryLimit) +
         " records. Copy PM$HISTY.DAT to a back-up and start a new history file before it is "
         "full.</p>\n";
}

}  // namespace

Reply OverviewPage(const PageContext& context, const Query&) {
  const Plant& plant = context.plant;
  // Counted once, so that the rows below which read `due` come from the same pass over the plant.
  DueCounts due = CountDue(plant);
  std::string body = "<p>Today is " + DateCell(plant.today()) + ".</p>\n";
  body += HistoryNote(plant.history_count());
  body += "<table class=\"counts\" id=\"counts\">\n";
  body += Count("Equipment", static_cast<long>(plant.equipment().size()), "/equipment");
  body += Count("Parts", static_cast<long>(plant.parts().size()));
  // Written out by hand because Count puts nothing but the number in its cell, and here the limit
  // has to follow the link.
  body += "<tr><th>History records</th><td class=\"count\"><a href=\"/history\">" +
          std::to_string(plant.history_count()) + "</a> of " + std::to_string(kHistoryLimit) +
          "</td></tr>\n";
  body += Count("PMs late", due.late, "/due?days=0", true);
  body += Count("PMs late, no work order yet", due.late_no_order, "/due?days=0", true);
  body += Count("PMs late, work order open", due.late_order_open, "/work-orders", true);
  body += Count("PMs due today", due.today, "/due?days=0");
  body += Count("PMs due in the next 7 days", due.week, "/due?days=7");
  body += Count("PMs due in the next 30 days", due.month, "/due?days=30");
  body += Count("Open work orders", due.open_orders, "/work-orders");
  // Counted here and not taken from CountDue, which is given the plant alone and so does not know
  // the context's limit of days.
  long late_orders = 0;
  for (const PartSummary& part : plant.parts()) {
    for (const Schedule& pm : part.pm) {
      // The limit itself is not late: with 14 days, an order open for 14 is left out and one open
      // for 15 counts. A part adds one for each of its schedules that is over the limit. The loop
      // does not ask whether an order is open, so it relies on OrderOf giving a schedule without
      // one a days_open that is not above the limit.
      if (OrderOf(pm, plant.today()).days_open > context.late_after_days) ++late_orders;
    }
  }
  // The label, the count and the link's older= all use the same setting; change them together, or
  // the row will describe a different list from the one it opens.
  body += Count(
      "Work orders open longer than " + std::to_string(context.late_after_days) + " days (late)",
      late_orders, "/work-orders?older=" + std::to_string(context.late_after_days), true);
  body += Count("PMs marked due, no work order yet", due.marked_due);
  body += Count("Work orders returned, waiting to be entered", plant.waiting_returns(),
                "/returns?state=waiting");
  body += Count("Work orders of the last scheduled run", plant.work_order_count());
  body += "</table>\n";
  std::string backup = plant.last_backup();
  // An empty text from the plant means that no back-up is known, and a fixed phrase is shown for
  // it. Otherwise the text is escaped like that of a record.
  body += "<p id=\"last-backup\">Last back-up: " +
          (backup.empty() ? std::string("none recorded in BACKUP.LOG") : Escape(backup)) + "</p>\n";
  body +=
      "<ul class=\"links\"><li><a href=\"/due\">PMs due in the next 30 days</a></li>"
      "<li><a href=\"/work-orders\">Open work orders</a></li>"
      "<li><a href=\"/forecast\">The next 12 months</a></li>"
      "<li><a href=\"/calendar\">This month's calendar</a></li>"
      "<li><a href=\"/equipment\">Equipment</a></li><li><a href=\"/history\">History</a></li>"
      "<li><a href=\"/labels\">Part labels</a></li></ul>\n";
  Reply reply;
  reply.body = RenderPage({"Overview", body});
  return reply;
}

}  // namespace web
}  // namespace zol
