// The calendar feed read back by an independent iCalendar parser (Debian's
// python3-icalendar), on the small plant typed in through the programs with
// --today 01SEP91, and the feed key's rule.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/process.h"
#include "web/test_server.h"
#include "web/typed_plant.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using json = nlohmann::json;
using zol::testing::TempDir;

const char* const kToken = "tttttttttttttttttttttttttttttttttttttttt";
const char* const kFeedKey = "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk";

// Reads a feed with the parser (Debian's python3, where the package puts it) and hands back what it
// found, as JSON; the parser's own complaints (and a missing UID or DTSTAMP) in "errors".
const char* const kParse = R"(
import json, sys
try:
    import icalendar
except ImportError:
    print(json.dumps({"missing": True}))
    sys.exit(0)
data = open(sys.argv[1], "rb").read()
cal = icalendar.Calendar.from_ical(data)
errors = list(cal.errors)
events = []
for event in cal.walk("VEVENT"):
    errors += event.errors
    for name in ("UID", "DTSTAMP", "DTSTART", "SUMMARY"):
        if name not in event:
            errors.append("no " + name)
    events.append({"uid": str(event["UID"]), "summary": str(event["SUMMARY"]),
                   "start": event["DTSTART"].dt.isoformat(),
                   "end": event["DTEND"].dt.isoformat(),
                   "all_day": not hasattr(event["DTSTART"].dt, "hour"),
                   "description": str(event.get("DESCRIPTION", "")),
                   "url": str(event.get("URL", ""))})
print(json.dumps({"missing": False, "version": str(cal.get("VERSION")),
                  "prodid": str(cal.get("PRODID", "")), "errors": [str(e) for e in errors],
                  "events": events}))
)";

class WebFeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    ASSERT_TRUE(TypePlant(root_->path()));
    zol::testing::WriteFileBytes(*root_ / "token", std::string(kToken) + "\n");
    zol::testing::WriteFileBytes(*root_ / "feed-key", std::string(kFeedKey) + "\n");
    // Secret files that only their owner may read, as zolweb takes them.
    ::chmod((*root_ / "token").c_str(), 0600);
    ::chmod((*root_ / "feed-key").c_str(), 0600);
    open_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"});
    // A token is what a view beyond loopback needs: the feed then takes its key.
    keyed_ =
        new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", "--token-file",
                           *root_ / "token", "--feed-key-file", *root_ / "feed-key", *root_ / "C"});
    ASSERT_GT(open_->port(), 0) << open_->err();
    ASSERT_GT(keyed_->port(), 0) << keyed_->err();
  }
  static void TearDownTestSuite() {
    delete keyed_;
    delete open_;
    delete root_;
  }
  static httplib::Result Get(const ServerProcess* server, const std::string& path) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(10, 0);
    return client.Get(path.c_str());
  }
  // The feed at `path` as the parser reads it; skips without the parser.
  static json Parsed(const std::string& path) {
    auto result = Get(open_, path);
    EXPECT_TRUE(result && result->status == 200) << path;
    if (!result) return json();
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/calendar; charset=utf-8");
    std::string file = *root_ / "feed.ics";
    zol::testing::WriteFileBytes(file, result->body);
    zol::testing::RunResult run =
        zol::testing::RunCommand(zol::testing::Command({"/usr/bin/python3", "-c", kParse, file}));
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out.empty() ? "{}" : run.out);
  }
  static TempDir* root_;
  static ServerProcess* open_;
  static ServerProcess* keyed_;
};

TempDir* WebFeedTest::root_ = nullptr;
ServerProcess* WebFeedTest::open_ = nullptr;
ServerProcess* WebFeedTest::keyed_ = nullptr;

TEST_F(WebFeedTest, OneAllDayEventPerDuePmReadByAnotherParser) {
  json feed = Parsed("/calendar.ics?days=30");
  if (feed.value("missing", true)) GTEST_SKIP() << "python3-icalendar is not installed";
  EXPECT_EQ(feed["errors"], json::array());
  EXPECT_EQ(feed["version"], "2.0");
  EXPECT_FALSE(feed["prodid"].get<std::string>().empty());
  // The seven PMs due by 01OCT91 or late (as the due list has them).
  std::vector<std::string> got;
  for (const json& event : feed["events"]) {
    EXPECT_TRUE(event["all_day"].get<bool>());
    got.push_back(event["start"].get<std::string>() + " " + event["summary"].get<std::string>());
  }
  std::vector<std::string> want = {"1991-08-06 INSPECT PA003 SPRAY NOZZLE (EQ003 SPRAY PUMP)",
                                   "1991-08-06 LUBRICATE PA003 SPRAY NOZZLE (EQ003 SPRAY PUMP)",
                                   "1991-08-20 INSPECT PA002 DRIVE BELT (EQ001 CONVEYOR LINE 1)",
                                   "1991-08-21 INSPECT PA001 GEAR BOX (EQ001 CONVEYOR LINE 1)",
                                   "1991-09-13 INSPECT PA004 ROLLER (EQ002 PAINT BOOTH)",
                                   "1991-09-18 LUBRICATE PA001 GEAR BOX (EQ001 CONVEYOR LINE 1)",
                                   "1991-09-20 REPLACE PA002 DRIVE BELT (EQ001 CONVEYOR LINE 1)"};
  EXPECT_EQ(got, want);
  ASSERT_EQ(feed["events"].size(), 7u);
  const json& first = feed["events"][0];
  EXPECT_EQ(first["end"], "1991-08-07");
  EXPECT_EQ(first["description"], "Work order 1003 issued 22 JUL 1991, open 41 days.\nCLEAN TIP");
  EXPECT_EQ(first["url"], "http://127.0.0.1:" + std::to_string(open_->port()) + "/parts/PA003");
  EXPECT_EQ(feed["events"][5]["description"], "GREASE BEARINGS");
  EXPECT_EQ(first["uid"], "5041303033-I-19910806@zolpm");  // "PA003" in hex, the kind, the day

  // The same UIDs on the next load.
  json again = Parsed("/calendar.ics?days=30");
  ASSERT_EQ(again["events"].size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(again["events"][i]["uid"], feed["events"][i]["uid"]);

  EXPECT_EQ(Parsed("/calendar.ics?days=30&department=paint")["events"].size(), 3u);
  EXPECT_EQ(Parsed("/calendar.ics?days=30&trade=MECH")["events"].size(), 3u);
  EXPECT_EQ(Parsed("/calendar.ics?days=0")["events"].size(), 4u);  // the late ones
  // 90 days, to 30NOV91: the seven and PA004's lubrication (15JUL91 + 90:
  // 13OCT91); PA001's replacement (01JAN92) and PA004's (11JAN92) are beyond.
  json ninety = Parsed("/calendar.ics");
  ASSERT_EQ(ninety["events"].size(), 8u);
  EXPECT_EQ(ninety["events"][7]["summary"], "LUBRICATE PA004 ROLLER (EQ002 PAINT BOOTH)");
  EXPECT_EQ(ninety["events"][7]["start"], "1991-10-13");
}

TEST_F(WebFeedTest, LinesEndInCrLfAndFoldAt75Octets) {
  auto result = Get(open_, "/calendar.ics?days=30");
  ASSERT_TRUE(result);
  const std::string& body = result->body;
  size_t at = 0, lines = 0;
  while (at < body.size()) {
    size_t end = body.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without CRLF at " << at;
    EXPECT_LE(end - at, 75u) << body.substr(at, end - at);
    EXPECT_EQ(body.substr(at, end - at).find('\n'), std::string::npos);
    at = end + 2;
    ++lines;
  }
  EXPECT_GT(lines, 7u * 8);
}

TEST_F(WebFeedTest, TheFeedKeyOpensTheFeedAloneAndAWrongKeyIs401) {
  struct Case {
    const ServerProcess* server;
    std::string path;
    int status;
  };
  const std::vector<Case> cases = {
      {keyed_, std::string("/calendar.ics?key=") + kFeedKey, 200},
      {keyed_, std::string("/calendar.ics?days=7&key=") + kFeedKey, 200},
      {keyed_, "/calendar.ics?key=wrong", 401},
      {keyed_, std::string("/calendar.ics?key=") + kToken, 401},  // the token is not the key
      {keyed_, "/calendar.ics", 401},                             // neither key nor token
      {keyed_, std::string("/due?key=") + kFeedKey, 401},         // the key opens the feed only
      {open_, "/calendar.ics", 200},               // on loopback without a token, as every page
      {open_, "/calendar.ics?key=anything", 401},  // no feed key set: any key is wrong
  };
  for (const Case& c : cases) {
    auto result = Get(c.server, c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
  }
  // With the token (as a browser after /login sends it) the feed is a page like any other.
  httplib::Client client("127.0.0.1", keyed_->port());
  auto with_token =
      client.Get("/calendar.ics", {{"Authorization", std::string("Bearer ") + kToken}});
  ASSERT_TRUE(with_token);
  EXPECT_EQ(with_token->status, 200);
  // Nothing the view shows carries the key.
  for (const char* page : {"/", "/calendar", "/due", "/work-orders", "/forecast"}) {
    auto shown = client.Get(page, {{"Authorization", std::string("Bearer ") + kToken}});
    ASSERT_TRUE(shown) << page;
    EXPECT_EQ(shown->body.find(kFeedKey), std::string::npos) << page;
  }
}

TEST(WebFeedKeyTest, TheKeyMustBeASecretOfItsOwn) {
  TempDir root;
  std::filesystem::create_directories(root / "C");
  zol::testing::WriteFileBytes(root / "token", std::string(kToken));
  zol::testing::WriteFileBytes(root / "short", "abc");
  ::chmod((root / "token").c_str(), 0600);
  ::chmod((root / "short").c_str(), 0600);
  for (const auto& [key, message] :
       {std::make_pair(std::string("token"), std::string("a secret of its own")),
        std::make_pair(std::string("short"), std::string("too short"))}) {
    ServerProcess server({"--listen", "127.0.0.1:0", "--token-file", root / "token",
                          "--feed-key-file", root / key, root / "C"});
    EXPECT_EQ(server.WaitForExit(), 2) << key;
    EXPECT_NE(server.err().find(message), std::string::npos) << server.err();
  }
  ServerProcess bad({"--late-after", "x", root / "C"});
  EXPECT_EQ(bad.WaitForExit(), 2);
  EXPECT_NE(bad.err().find("--late-after takes a whole number"), std::string::npos) << bad.err();
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
