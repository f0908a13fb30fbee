// The pieces of the calendar feed that RFC 5545 rules: escaped texts,
// folded lines, and who may load the feed.
#include "web/ical_feed.h"

#include <gtest/gtest.h>

namespace zol {
namespace web {
namespace {

TEST(IcalFeedTest, TextsAreEscaped) {
  EXPECT_EQ(FeedText("A, B; C\\D\nE"), "A\\, B\\; C\\\\D\\nE");
  EXPECT_EQ(FeedText(std::string("X\x01Y\rZ")), "XYZ");
}

TEST(IcalFeedTest, LinesFoldAt75OctetsNeverInsideACharacter) {
  EXPECT_EQ(FoldedLine("SUMMARY:SHORT"), "SUMMARY:SHORT\r\n");
  std::string long_line(160, 'A');
  std::string folded = FoldedLine(long_line);
  // 75, then 74 after each blank: 75 + 74 + 11.
  EXPECT_EQ(folded, std::string(75, 'A') + "\r\n " + std::string(74, 'A') + "\r\n " +
                        std::string(11, 'A') + "\r\n");
  // A two-byte character across the 75th octet goes whole to the next line.
  std::string umlauts = std::string(74, 'A') + "\xC3\xBC" + "B";
  EXPECT_EQ(FoldedLine(umlauts), std::string(74, 'A') + "\r\n \xC3\xBC" + "B\r\n");
}

TEST(IcalFeedTest, TheKeyOpensTheFeedAloneAndAWrongKeyIsRefused) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string path;
    bool has_key;
    std::string given, feed_key;
    FeedAccess want;
  };
  const std::vector<Case> cases = {
      {"/calendar.ics", true, key, key, FeedAccess::kByKey},
      {"/calendar.ics", true, key + "x", key, FeedAccess::kRefused},
      {"/calendar.ics", true, "", key, FeedAccess::kRefused},
      {"/calendar.ics", true, key, "", FeedAccess::kRefused},  // no feed key set
      {"/calendar.ics", false, "", key, FeedAccess::kAsAnyPage},
      {"/due", true, key, key, FeedAccess::kAsAnyPage},  // the key opens nothing else
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeedAccessOf(c.path, c.has_key, c.given, c.feed_key), c.want)
        << c.path << " " << c.given;
  }
}

}  // namespace
}  // namespace web
}  // namespace zol
