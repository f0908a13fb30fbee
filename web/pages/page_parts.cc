// The pieces the pages share: links, numbers as the reports print them,
// tables and field lists.
#include <cmath>
#include <cstdio>

#include "base/number_format.h"
#include "plant/labour_cost.h"
#include "plant/man_hours_split.h"
#include "web/html.h"
#include "web/pages/pages.h"

namespace zol {
namespace web {

// The address is built from the stored identifier and the visible text from the shown one. The two
// are not interchangeable: a link made from the shown form need not lead to the same part.
std::string PartLink(const PartSummary& part) {
  return "<a href=\"/parts/" + LinkId(part.stored_id) + "\">" + Escape(part.id) + "</a>";
}

std::string EquipmentLink(const EquipmentSummary& equipment) {
  return "<a href=\"/equipment/" + LinkId(equipment.stored_id) + "\">" + Escape(equipment.id) +
         "</a>";
}

// Any negative index counts as none. Other values are used without a range check, so the index
// must come from the same plant that is passed in.
std::string EquipmentOf(const Plant& plant, int equipment, const std::string& shown) {
  if (equipment < 0) return Escape(shown);
  return EquipmentLink(plant.equipment()[static_cast<size_t>(equipment)]);
}

// The range test is written as a negated "less than" on purpose: a comparison with a value that is
// not a number is false, so such a value takes the early return, whereas a plain "32000 or more"
// test would let it through to the split.
std::string HoursText(float man_hours) {
  // A foreign file can hold a value the reports' 16-bit split cannot take
  // (not a number, a million hours): it is shown as stored.
  if (!(std::fabs(man_hours) < 32000)) return NumberText(man_hours);
  HoursAndMinutes split = SplitManHours(man_hours);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", split.hours, split.minutes);
  return text;
}

// The sum is rounded to whole minutes before it is split, so 1.999 hours become 120 minutes and
// print as 2:00, never as 1:60. The sign is taken off first and put back by hand: -0.5 prints as
// -0:30, where the hours alone, being 0, would lose it. A value that is not finite gives an empty
// text, as it has no whole number of minutes.
std::string TotalHoursText(double man_hours) {
  if (!std::isfinite(man_hours)) return "";
  long long minutes = std::llround(std::fabs(man_hours) * 60);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld:%02lld", man_hours < 0 ? "-" : "", minutes / 60,
                minutes % 60);
  return text;
}

// For example, two costs of 1.006 each show as 1.00, but their uncut sum of 2.012 shows as 2.01, a
// cent above the lines.
std::string CostNote() {
  return "<p class=\"note cost-note\">Each cost is cut to the cent as reports 23 and 33 print "
         "it (a fraction of a cent is dropped, not rounded up); a total is the sum of the "
         "uncut costs, cut the same way, as those reports print their TOTAL COST, so it can "
         "be a cent or more above the sum of the cut lines.</p>\n";
}

std::string MoneyText(float expense) {
  if (!std::isfinite(expense)) return "";
  std::string text = Picture("##########.##", PrintedExpense(expense));
  size_t start = text.find_first_not_of(' ');
  // Picture pads on the left, and the page wants the bare number. The npos case must be kept
  // apart, because substr throws when its start lies beyond the text.
  return start == std::string::npos ? text : text.substr(start);
}

// Only the id is escaped. Headers and cells go in as HTML, which lets a SortLink stand as a
// heading, so callers must escape any text of a record themselves. Row lengths are not checked
// against the headers.
std::string Table(const std::vector<std::string>& headers,
                  const std::vector<std::vector<std::string>>& rows, const std::string& id) {
  std::string html =
      "<table" + (id.empty() ? std::string() : " id=\"" + Escape(id) + "\"") + ">\n<thead><tr>";
  for (const std::string& header : headers) html += "<th>" + header + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const std::vector<std::string>& row : rows) {
    html += "<tr>";
    for (const std::string& cell : row) html += "<td>" + cell + "</td>";
    html += "</tr>\n";
  }
  html += "</tbody></table>\n";
  return html;
}

// The name is escaped but the value is not, so a value may hold a link and the caller must have
// escaped its text.
std::string Fields(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string html = "<dl class=\"fields\">\n";
  for (const auto& field : fields) {
    html += "<dt>" + Escape(field.first) + "</dt><dd>" + field.second + "</dd>\n";
  }
  return html + "</dl>\n";
}

bool SortsDescending(const Query& query) {
  std::string order = query.Get("order", "asc");
  if (order != "asc" && order != "desc") throw Refusal(400, "order must be asc or desc");
  return order == "desc";
}

std::string SortLink(const std::string& path, const char* key, const char* title,
                     const Query& query, const std::string& sort, bool descending) {
  // Only the column now sorted ascending gets a link to the descending order. When sorted by part
  // ascending, the part link adds order=desc; when descending, it drops it again; every other
  // column starts ascending.
  bool next_descending = sort == key && !descending;
  // The page is dropped because the same page number would show other rows once the order changes.
  std::string kept = query.Encoded({"sort", "order", "page"});
  std::string href = path + "?" + (kept.empty() ? "" : kept + "&") + "sort=" + key +
                     (next_descending ? "&order=desc" : "");
  // The arrow shows the present direction, while the link beside it asks for the next one.
  std::string mark = sort == key ? (descending ? " &#9660;" : " &#9650;") : "";
  // The address is joined with plain ampersands and escaped once here as a whole; escaping its
  // pieces earlier would escape them twice.
  return "<a href=\"" + Escape(href) + "\">" + title + "</a>" + mark;
}

}  // namespace web
}  // namespace zol
