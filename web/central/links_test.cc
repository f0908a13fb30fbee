#include "web/central/links.h"

#include <gtest/gtest.h>

namespace zol {
namespace web {
namespace {

TEST(CentralLinksTest, APagesLinksMoveUnderItsPlantAndTheStaticFilesStay) {
  struct Case {
    const char* html;
    const char* expected;
  };
  const Case cases[] = {
      {"<a href=\"/\">Overview</a>", "<a href=\"/plants/N/\">Overview</a>"},
      {"<a href=\"/parts/PA001\">", "<a href=\"/plants/N/parts/PA001\">"},
      {"<form method=\"get\" action=\"/due\">", "<form method=\"get\" action=\"/plants/N/due\">"},
      {"<link rel=\"stylesheet\" href=\"/static/style.css\">",
       "<link rel=\"stylesheet\" href=\"/static/style.css\">"},
      // A record's text is escaped: its quotes are no attribute's.
      {"<td>href=&quot;/x</td>", "<td>href=&quot;/x</td>"},
      // A link to another site or within the page is no path of the view.
      {"<a href=\"#top\"><a href=\"http://h/\">", "<a href=\"#top\"><a href=\"http://h/\">"},
      // Links of both kinds in turn, each moved once.
      {"<form action=\"/a\"><a href=\"/b\"></form><a href=\"/c\"><form action=\"/d\">",
       "<form action=\"/plants/N/a\"><a href=\"/plants/N/b\"></form><a href=\"/plants/N/c\">"
       "<form action=\"/plants/N/d\">"},
      {"<nav><a href=\"/due\">Due</a></nav>",
       "<nav><a href=\"/plants\">All plants</a> <a href=\"/plants/N/due\">Due</a></nav>"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnderPrefix(c.html, "/plants/N"), c.expected) << c.html;
}

TEST(CentralLinksTest, APlantsNameIsOnePercentEncodedSegment) {
  EXPECT_EQ(PlantPath("NORTH"), "/plants/NORTH");
  EXPECT_EQ(PlantPath("A B/C?"), "/plants/A%20B%2FC%3F");
}

TEST(CentralLinksTest, AReplyInPiecesIsGatheredAndMovedAndOthersStayAsTheyAre) {
  Reply html;
  int calls = 0;
  html.pieces = [&calls](std::string* out) {
    *out += ++calls == 1 ? "<a hr" : "ef=\"/history\">";
    return calls < 2;
  };
  MoveUnder(&html, "/plants/N");
  EXPECT_FALSE(html.pieces);
  EXPECT_EQ(html.body, "<a href=\"/plants/N/history\">");
  Reply json{200, "application/json", "{\"href=\\\"/x\":1}", nullptr};
  MoveUnder(&json, "/plants/N");
  EXPECT_EQ(json.body, "{\"href=\\\"/x\":1}");
}

}  // namespace
}  // namespace web
}  // namespace zol
