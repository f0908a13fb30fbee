// The sign-in, a part's page and its return form on a phone's screen: 360
// pixels wide, no sideways scrolling, every button, field and menu link at
// least 44 pixels high; the supervisor's pages and their plots too. Headless Chromium is set to
// that screen through its DevTools protocol (scripts/phone-check). Skipped when Chromium or
// Debian's python3-websocket is not installed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/process.h"
#include "tests/small_plant.h"
#include "tests/testing.h"
#include "web/signin/accounts.h"
#include "web/test_server.h"
#include "web/typed_plant.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::TempDir;

std::string RepositoryFile(const std::string& name) {
  std::string here = __FILE__;  // .../web/web_phone_test.cc
  return here.substr(0, here.rfind("/web/")) + "/" + name;
}

bool PhoneCheckRuns() {
  if (::access("/usr/bin/chromium", X_OK) != 0) return false;
  zol::testing::RunResult probe = zol::testing::RunCommand(
      zol::testing::Command({"/usr/bin/python3", "-c", "import websocket"}));
  return probe.status == 0;
}

// Each page the browser showed, as scripts/phone-check measured it: the
// one at `path`, then the one each step led to.
std::vector<nlohmann::json> Pages(int port, const std::string& cookie, const std::string& path,
                                  const std::vector<std::string>& steps = {}) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   RepositoryFile("scripts/phone-check"),
                                   "/usr/bin/chromium",
                                   "http://127.0.0.1:" + std::to_string(port),
                                   cookie,
                                   path,
                                   ""};
  for (const std::string& step : steps) argv.push_back("do:" + step);
  zol::testing::Command check(argv);
  check.deadline_ms = 60000;
  zol::testing::RunResult run = zol::testing::RunCommand(check);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<nlohmann::json> pages;
  for (const std::string& line : zol::testing::SplitLines(run.out)) {
    pages.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return pages;
}

nlohmann::json OnAPhone(int port, const std::string& cookie, const std::string& path) {
  std::vector<nlohmann::json> pages = Pages(port, cookie, path);
  return pages.empty() ? nlohmann::json() : pages[0];
}

TEST(WebPhoneTest, SignInPartPageAndFormFitAPhone) {
  if (!PhoneCheckRuns()) GTEST_SKIP() << "chromium or python3-websocket is not installed";
  TempDir root;
  ::mkdir((root / "C").c_str(), 0755);
  zol::testing::Plant().WriteTo(root / "C");
  Accounts people;
  people.Put({"ann", Role::kClose, HashSecret("pin-1234", 1000)});
  std::string why;
  ASSERT_TRUE(people.Save(root / "users", &why)) << why;
  ServerProcess server(
      {"--listen", "127.0.0.1:0", "--today", "22JUN91", "--users", root / "users", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  httplib::Client client("127.0.0.1", server.port());
  auto signed_in =
      client.Post("/login", "name=ann&secret=pin-1234", "application/x-www-form-urlencoded");
  ASSERT_TRUE(signed_in);
  std::string cookie = signed_in->get_header_value("Set-Cookie");
  cookie = cookie.substr(0, cookie.find(';'));

  struct Page {
    std::string cookie, path, title;
  } pages[] = {
      {"", "/login", "Sign in - PM view"},
      {cookie, "/parts/PA001", "Part PA001 - PM view"},
      {cookie, "/returns", "Returned work orders - PM view"},
  };
  for (const Page& page : pages) {
    nlohmann::json seen = OnAPhone(server.port(), page.cookie, page.path);
    ASSERT_TRUE(seen.is_object()) << page.path;
    EXPECT_EQ(seen["title"], page.title);
    EXPECT_EQ(seen["viewport"], 360) << page.path;
    EXPECT_LE(seen["scroll_width"].get<int>(), 360) << page.path << ": scrolls sideways";
    EXPECT_EQ(seen["small_targets"], nlohmann::json::array()) << page.path;
  }
}

// In the browser as the technician at the machine: sign in, open the
// part's page, a refused return (its answers kept), then the return itself.
TEST(WebPhoneTest, InTheBrowserSignInOpenThePartAndRecordTheWork) {
  if (!PhoneCheckRuns()) GTEST_SKIP() << "chromium or python3-websocket is not installed";
  TempDir root;
  ::mkdir((root / "C").c_str(), 0755);
  zol::testing::Plant().WriteTo(root / "C");
  Accounts people;
  people.Put({"ann", Role::kClose, HashSecret("pin-1234", 1000)});
  std::string why;
  ASSERT_TRUE(people.Save(root / "users", &why)) << why;
  ServerProcess server(
      {"--listen", "127.0.0.1:0", "--today", "22JUN91", "--users", root / "users", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  std::string history = zol::testing::ReadFileBytes(root / "C/PM$HISTY.DAT");
  const std::string fill =
      "const f = document.querySelector('form.return');"
      "f.date_done.value = '1991-06-20'; f.note.value = 'belt tightened';";
  std::vector<nlohmann::json> pages =
      Pages(server.port(), "", "/login",
            {"const f = document.querySelector('form[action=\"/login\"]');"
             "f.name.value = 'ann'; f.secret.value = 'pin-1234'; f.submit();",
             "location.href = '/parts/PA001';", fill + "f.man_hours.value = '230'; f.submit();",
             fill + "f.man_hours.value = '2:30'; f.submit();"});
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(pages[2]["title"], "Part PA001 - PM view");
  std::string refused = pages[3]["text"];
  EXPECT_NE(refused.find("Type the man-hours as H:MM, with a colon (2:30)."), std::string::npos)
      << refused;
  std::string recorded = pages[4]["text"];
  EXPECT_NE(recorded.find("The work on order 1001 is recorded."), std::string::npos) << recorded;
  for (const nlohmann::json& page : pages) {
    EXPECT_LE(page["scroll_width"].get<int>(), 360) << page["title"];
  }
  for (int tries = 0; tries < 100; ++tries) {  // at most 5 s for the view to enter it
    if (zol::testing::ReadFileBytes(root / "C/PM$HISTY.DAT").size() > history.size()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(zol::testing::ReadFileBytes(root / "C/PM$HISTY.DAT").size(), history.size() + 21);
}

// Whether `text` holds `part`, whatever the case of either.
bool HoldsAnyCase(std::string text, std::string part) {
  for (std::string* t : {&text, &part}) {
    for (char& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text.find(part) != std::string::npos;
}

const nlohmann::json* TableOf(const nlohmann::json& page, const std::string& id) {
  for (const nlohmann::json& table : page["tables"]) {
    if (table["id"] == id) return &table;
  }
  return nullptr;
}

// The supervisor's pages on a phone: no sideways scrolling (a wide table
// scrolls inside its own box), no console line, every plot drawn within the
// screen, and every plot's numbers in a table: a row for each of its
// labels, a column for each of its sets.
TEST(WebPhoneTest, SupervisorsPagesAndTheirPlotsFitAPhone) {
  if (!PhoneCheckRuns()) GTEST_SKIP() << "chromium or python3-websocket is not installed";
  TempDir root;
  ASSERT_TRUE(TypePlant(root.path()));
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  struct Page {
    std::string path, text;
    size_t plots;
    std::map<std::string, std::string> table_of_plot;
  } pages[] = {
      {"/", "PMs late", 0, {}},
      {"/due?days=30", "DRIVE BELT", 0, {}},
      {"/work-orders", "1 open work order,", 0, {}},
      {"/forecast?months=6",
       "Expected man-hours per month by trade",
       3,
       {{"plot-forecast-hours", "forecast-trades"},
        {"plot-forecast-cost", "forecast-months"},
        {"plot-forecast-kinds", "forecast-months"}}},
  };
  for (const Page& page : pages) {
    nlohmann::json seen = OnAPhone(server.port(), "", page.path);
    ASSERT_TRUE(seen.is_object()) << page.path;
    EXPECT_EQ(seen["viewport"], 360) << page.path;
    EXPECT_LE(seen["scroll_width"].get<int>(), 360) << page.path << ": scrolls sideways";
    EXPECT_EQ(seen["console"], nlohmann::json::array()) << page.path;
    EXPECT_NE(seen["text"].get<std::string>().find(page.text), std::string::npos) << page.path;
    for (const nlohmann::json& table : seen["tables"]) {
      EXPECT_LE(table["right"].get<int>(), 360) << page.path << " " << table.dump();
    }
    ASSERT_EQ(seen["plots"].size(), page.plots) << page.path;
    for (const nlohmann::json& plot : seen["plots"]) {
      EXPECT_TRUE(plot["drawn"].get<bool>()) << page.path << " " << plot.dump();
      EXPECT_GT(plot["ink"].get<long>(), 0) << page.path << " " << plot.dump();
      EXPECT_GT(plot["width"].get<int>(), 0) << page.path << " " << plot.dump();
      EXPECT_GE(plot["left"].get<int>(), 0) << page.path << " " << plot.dump();
      EXPECT_LE(plot["right"].get<int>(), 360) << page.path << " " << plot.dump();
      // A phone's plot is lower (240 px) than a desk's (280 px), leaving room
      // for its table.
      EXPECT_LE(plot["height"].get<int>(), 240) << page.path << " " << plot.dump();
    }
    ASSERT_EQ(seen["plot_data"].size(), page.plots) << page.path;
    for (const nlohmann::json& plot : seen["plot_data"]) {
      std::string canvas = plot["canvas"];
      auto named = page.table_of_plot.find(canvas);
      ASSERT_NE(named, page.table_of_plot.end()) << page.path << ": no table for " << canvas;
      const nlohmann::json* table = TableOf(seen, named->second);
      ASSERT_NE(table, nullptr) << page.path << ": no table " << named->second;
      ASSERT_GE((*table)["first_column"].size(), plot["labels"].size()) << canvas;
      for (const nlohmann::json& set : plot["sets"]) {
        bool headed = false;
        for (const nlohmann::json& header : (*table)["headers"]) {
          if (HoldsAnyCase(header, set)) headed = true;
        }
        EXPECT_TRUE(headed) << canvas << ": no column for " << set << " in " << table->dump();
      }
    }
  }
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
