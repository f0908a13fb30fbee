// The sign-in, a part's page and its return form on a phone's screen: 360
// pixels wide, no sideways scrolling, every button, field and menu link at
// least 44 pixels high. Headless Chromium is set to that screen through its
// DevTools protocol (scripts/phone-check). Skipped when Chromium or Debian's
// python3-websocket is not installed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/process.h"
#include "tests/small_plant.h"
#include "tests/testing.h"
#include "web/signin/accounts.h"
#include "web/test_server.h"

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

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
