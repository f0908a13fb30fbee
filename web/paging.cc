/*
 * Cuts a list into pages and writes the navigation between them. PageOf turns the query and the
 * row count into a PageSpan, refusing a page that does not exist; the caller shows rows [first,
 * end) and hands the same span to PageLinks. The links carry the rest of the query along, so sort
 * and filters survive a change of page.
 */
#include "web/paging.h"

#include <algorithm>

#include "web/html.h"

namespace zol {
namespace web {
namespace {

// Pages linked on each side of the current one.
constexpr long kNearby = 3;

// Gives a plain URL such as /due?sort=trade&page=3, which the caller escapes for HTML. The page
// size is added when it differs from the default.
std::string PageHref(const std::string& path, const std::string& kept, long page, long per_page) {
  std::string href = path + "?" + (kept.empty() ? "" : kept + "&") + "page=" + std::to_string(page);
  if (per_page != kRowsPerPage) href += "&per_page=" + std::to_string(per_page);
  return href;
}

}  // namespace

PageSpan PageOf(const Query& query, long total) {
  PageSpan span;
  span.total = total;
  span.per_page = query.Number("per_page", kRowsPerPage, 1, kMostRowsPerPage);
  // Rounds up: 101 rows at 100 a page give 200 / 100 = 2. An empty list gives 99 / 100 = 0, raised
  // to 1 so that page 1 exists.
  span.pages = std::max(1L, (total + span.per_page - 1) / span.per_page);
  span.page = query.Number("page", 1, 1, 1000000);
  if (span.page > span.pages) {
    throw Refusal(404, "there is no page " + std::to_string(span.page) + ": the list has " +
                           std::to_string(span.pages) + (span.pages == 1 ? " page" : " pages"));
  }
  span.first = static_cast<size_t>((span.page - 1) * span.per_page);
  // The last page may be short: page 2 of 101 rows is [100, 101).
  span.end = static_cast<size_t>(std::min(total, span.page * span.per_page));
  return span;
}

std::string PageLinks(const std::string& path, const Query& query, const PageSpan& span) {
  // Both names are left out because PageHref adds them itself; otherwise they would appear twice.
  std::string kept = query.Encoded({"page", "per_page"});
  std::string html = "<nav class=\"pages\" id=\"pages\">";
  if (span.total == 0) {
    html += "No rows.";
  } else {
    html += "Rows " + std::to_string(span.first + 1) + " to " + std::to_string(span.end) + " of " +
            std::to_string(span.total) + ".";
  }
  if (span.pages > 1) {
    auto link = [&](long page, const std::string& text, const char* rel) {
      std::string attributes = rel[0] ? std::string(" rel=\"") + rel + "\"" : std::string();
      return " <a href=\"" + Escape(PageHref(path, kept, page, span.per_page)) + "\"" + attributes +
             ">" + text + "</a>";
    };
    html += " Page";
    if (span.page > 1) html += link(span.page - 1, "previous", "prev");
    long from = std::max(1L, span.page - kNearby), to = std::min(span.pages, span.page + kNearby);
    // On page 5 the window starts at 2, so 1 is linked without dots. On page 6 it starts at 3 and
    // the dots stand for page 2.
    if (from > 1) html += link(1, "1", "") + (from > 2 ? " &hellip;" : "");
    for (long page = from; page <= to; ++page) {
      html += page == span.page
                  ? " <strong aria-current=\"page\">" + std::to_string(page) + "</strong>"
                  : link(page, std::to_string(page), "");
    }
    if (to < span.pages) {
      html += std::string(to < span.pages - 1 ? " &hellip;" : "") +
              link(span.pages, std::to_string(span.pages), "");
    }
    if (span.page < span.pages) html += link(span.page + 1, "next", "next");
  }
  return html + "</nav>\n";
}

}  // namespace web
}  // namespace zol
