// A month as a calendar: each day with the PMs that fall due on it.
#include <cstdio>
#include <map>

#include "base/dates.h"
#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/open_orders.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

// CalendarPage puts Weekday(month) blank cells before day 1, so the first name here must be the
// day that Weekday numbers 0.
const char* const kWeekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string MonthKey(const CivilDate& date) {
  // The remainders bound the digits, so the text fits the 16 bytes whatever the date holds. A
  // month such as March 2024 passes through them unchanged as "2024-03".
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", date.year % 10000, date.month % 100);
  return text;
}

CivilDate Shifted(CivilDate month, int by) {
  // Counting in whole months carries over the turn of a year: December 2023 plus 1 is 2023 * 12 +
  // 11 + 1 = 24288, which divides back into year 2024, remainder 0, so January.
  int index = month.year * 12 + (month.month - 1) + by;
  month.year = index / 12;
  month.month = index % 12 + 1;
  month.day = 1;
  return month;
}

std::string MonthLink(const CivilDate& month, const char* text, const char* id) {
  // A neighbouring month that is no valid date gets no link, so the page does not lead beyond the
  // range of dates.
  if (!ValidCivil(month)) return "";
  return "<a id=\"" + std::string(id) + "\" href=\"/calendar?month=" + MonthKey(month) + "\">" +
         text + "</a>";
}

// A day shows this many PMs; the rest are counted and linked to the day's list.
constexpr size_t kPmsADay = 10;

std::string DayCell(const PageContext& context, const CivilDate& date,
                    const std::vector<const DuePm*>& due, long today) {
  const Plant& plant = context.plant;
  long serial = ToSerial(date);
  std::string html = "<td class=\"day" + std::string(serial == today ? " today" : "") +
                     "\"><time class=\"daynum\" datetime=\"" + IsoText(date) + "\">" +
                     std::to_string(date.day) + "</time>";
  if (!due.empty()) html += "<ul>";
  for (size_t i = 0; i < due.size() && i < kPmsADay; ++i) {
    const DuePm* pm = due[i];
    const PartSummary& part = plant.parts()[static_cast<size_t>(pm->part)];
    // A PM due today is not late yet; the day after, it is. The mark depends on today and not on
    // the month shown, so a past month can be late throughout.
    bool late = pm->due < today;
    // Without active equipment there is no description to show, and the id stored with the part
    // stands alone.
    const EquipmentSummary* active = plant.EquipmentOfPart(part);
    std::string equipment =
        Escape(active ? part.equipment_id + " " + active->description : part.equipment_id);
    OrderState order = OrderOf(part.pm[pm->kind], plant.today());
    html += std::string("<li") + (late ? " class=\"late\"" : "") + ">" + PartLink(part) + " " +
            Escape(part.description) + " (" + equipment + ") " + KindName(pm->kind) +
            (late ? " (late)" : "") +
            (order.number != 0
                 ? "<br><span class=\"open-order\">" + Escape(OrderText(order)) + "</span>"
                 : "") +
            "</li>";
  }
  // With 13 PMs on a day, ten are listed and the link reads "and 3 more". It leads to the due list
  // with `day` set, which gives all 13 and not just the rest.
  if (due.size() > kPmsADay) {
    html += "<li class=\"more\"><a href=\"/due?day=" + IsoText(date) + "\">and " +
            std::to_string(due.size() - kPmsADay) + " more</a></li>";
  }
  if (!due.empty()) html += "</ul>";
  return html + "</td>";
}

}  // namespace

Reply CalendarPage(const PageContext& context, const Query& query) {
  const Plant& plant = context.plant;
  CivilDate month;
  std::string wanted = query.Get("month");
  if (wanted.empty()) {
    if (!ToCivil(plant.today(), &month)) throw Refusal(400, "today is no date: give month=");
    // ToSerial and Weekday below take `month` as its first day, so today's own day must be put
    // back to 1.
    month.day = 1;
  } else if (!ParseIso(wanted, &month, true)) {
    throw Refusal(400, "month must be a month from 1941-01 to 2040-12, as YYYY-MM");
  }
  long first = ToSerial(month);
  int length = DaysInMonth(month.year, month.month);
  // Both ends belong to the month: a first serial of 100 and 30 days give 129, not 130.
  long last = first + length - 1;
  long today = 0;
  SerialOf(plant.today(), &today);
  std::vector<DuePm> due = DueBetween(plant, first, last);
  // The lists point into `due`, so `due` must stay alive and unchanged until the last cell is
  // written.
  std::map<long, std::vector<const DuePm*>> by_day;
  for (const DuePm& pm : due) by_day[pm.due].push_back(&pm);

  std::string body = "<p class=\"months\">" +
                     MonthLink(Shifted(month, -1), "&larr; previous", "prev") + " <strong>" +
                     kMonthNames[month.month - 1] + " " + std::to_string(month.year) +
                     "</strong> " + MonthLink(Shifted(month, 1), "next &rarr;", "next") + "</p>\n";
  body +=
      "<p id=\"calendar-count\">" + std::to_string(due.size()) + " PMs fall due this month.</p>\n";
  body += "<div class=\"wide\"><table class=\"calendar\" id=\"calendar\"><thead><tr>";
  for (const char* day : kWeekdays) body += std::string("<th>") + day + "</th>";
  body += "</tr></thead>\n<tbody><tr>";
  int column = Weekday(month);
  for (int i = 0; i < column; ++i) body += "<td class=\"blank\"></td>";
  for (int day = 1; day <= length; ++day) {
    CivilDate date{month.year, month.month, day};
    // Indexing the map makes an empty list for a day without PMs, so DayCell gets a list for each
    // day and writes just the number.
    body += DayCell(context, date, by_day[ToSerial(date)], today);
    // A new row starts only if days remain. A 30-day month starting on a Saturday has 5 blanks and
    // fills 35 cells exactly; column then stays 7, so neither an empty row nor closing blanks
    // follow.
    if (++column == 7 && day < length) {
      body += "</tr>\n<tr>";
      column = 0;
    }
  }
  for (; column < 7; ++column) body += "<td class=\"blank\"></td>";
  body += "</tr></tbody></table></div>\n";
  body +=
      "<p>The PMs due in the next 90 days for a calendar program: <a id=\"feed\" "
      "href=\"/calendar.ics\">/calendar.ics</a> (see the guide for the address to subscribe "
      "to).</p>\n";
  Reply reply;
  reply.body = RenderPage(
      {std::string("Calendar ") + kMonthNames[month.month - 1] + " " + std::to_string(month.year),
       body});
  return reply;
}

Reply CalendarFeedPage(const PageContext& context, const Query& query) {
  FeedChoice choice;
  choice.days = query.Number("days", kFeedDays, 0, 36500);
  choice.department = query.Text("department", kCodeWidth);
  choice.trade = query.Text("trade", kCodeWidth);
  Reply reply;
  reply.type = "text/calendar; charset=utf-8";
  auto writer =
      std::make_shared<FeedWriter>(context.owner, choice, context.base_url, std::time(nullptr));
  // The feed is not built here: each call of `pieces` asks the writer for the next part. The
  // lambda shares ownership of the writer, which therefore outlives this function for as long as
  // the reply keeps the callback.
  reply.pieces = [writer](std::string* out) { return writer->Next(out); };
  return reply;
}

}  // namespace web
}  // namespace zol
