/*
 * Checks the page arithmetic and its refusals, then the navigation markup built from a span.
 * Queries are made directly from name and value pairs, so no server is needed.
 */
#include "web/paging.h"

#include <gtest/gtest.h>

namespace zol {
namespace web {
namespace {

Query Of(std::multimap<std::string, std::string> params) { return Query(std::move(params)); }

TEST(PagingTest, PagesOfAList) {
  struct Case {
    std::multimap<std::string, std::string> params;
    long total;
    long page, pages;
    size_t first, end;
  };
  // Covers the edges: no rows still make one page, 100 rows fill exactly one, and 101 spill a
  // single row onto a second. With 7 a page, 20 rows give (20 + 6) / 7 = 3 pages.
  const std::vector<Case> cases = {
      {{}, 0, 1, 1, 0, 0},
      {{}, 100, 1, 1, 0, 100},
      {{}, 101, 1, 2, 0, 100},
      {{{"page", "2"}}, 101, 2, 2, 100, 101},
      {{{"page", "3"}, {"per_page", "1000"}}, 32000, 3, 32, 2000, 3000},
      {{{"per_page", "7"}}, 20, 1, 3, 0, 7},
  };
  for (const Case& c : cases) {
    PageSpan span = PageOf(Of(c.params), c.total);
    EXPECT_EQ(span.page, c.page);
    EXPECT_EQ(span.pages, c.pages);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.end, c.end);
  }
  // Page 3 is refused against the 2 pages counted; page 0 and 1001 rows a page fall outside the
  // ranges PageOf gives to Number.
  EXPECT_THROW(PageOf(Of({{"page", "3"}}), 101), Refusal);
  EXPECT_THROW(PageOf(Of({{"page", "0"}}), 101), Refusal);
  EXPECT_THROW(PageOf(Of({{"per_page", "1001"}}), 101), Refusal);
}

TEST(PagingTest, LinksKeepTheSortAndTheFilters) {
  // The ampersand in the value tests two layers: %26 inside the URL, while the separators between
  // names become &amp; in the HTML.
  Query query = Of({{"sort", "trade"}, {"department", "A&B"}, {"page", "2"}});
  PageSpan span = PageOf(query, 450);
  std::string links = PageLinks("/due", query, span);
  EXPECT_NE(links.find("Rows 101 to 200 of 450."), std::string::npos) << links;
  EXPECT_NE(links.find("href=\"/due?department=A%26B&amp;sort=trade&amp;page=1\" "
                       "rel=\"prev\">previous</a>"),
            std::string::npos)
      << links;
  EXPECT_NE(links.find("href=\"/due?department=A%26B&amp;sort=trade&amp;page=3\" "
                       "rel=\"next\">next</a>"),
            std::string::npos);
  EXPECT_NE(links.find("<strong aria-current=\"page\">2</strong>"), std::string::npos);
  // 450 rows make 5 pages, and the window around page 2 reaches 5, so this link comes from the
  // window and not from the separate last-page link.
  EXPECT_NE(links.find(">5</a>"), std::string::npos);
  EXPECT_EQ(PageLinks("/due", Of({}), PageOf(Of({}), 0)),
            "<nav class=\"pages\" id=\"pages\">No rows.</nav>\n");
}

}  // namespace
}  // namespace web
}  // namespace zol
