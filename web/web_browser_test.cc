// The pages in a real browser: headless Chromium loads each one from the
// server on a loopback port and hands back the page as its scripts left it
// (--dump-dom) and what the page wrote to its console. The plot script marks
// each canvas it drew with the count of its painted pixels (data-ink).
// Skipped when Chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/process.h"
#include "web/test_server.h"
#include "web/typed_plant.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::TempDir;

// Gives the first of the two paths that can be executed, or an empty string, on which the tests
// skip.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

struct Loaded {
  std::string dom;
  std::vector<std::string> console;  // every line the page logged
};

// Headless Chromium with a fresh profile in `profile`, with at most 60 s
// for its run; then `arguments`.
zol::testing::Command ChromiumCommand(const std::string& profile,
                                      const std::vector<std::string>& arguments) {
  zol::testing::Command command({Chromium(), "--headless", "--disable-gpu", "--disable-quic",
                                 "--no-first-run", "--disable-background-networking",
                                 "--disable-component-update", "--disable-sync",
                                 "--user-data-dir=" + profile});
  if (::geteuid() == 0) command.argv.push_back("--no-sandbox");
  command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
  command.deadline_ms = 60000;
  return command;
}

// One page in a fresh browser profile; in a window `width` pixels wide
// when not 0 (a phone's 360).
Loaded Load(const std::string& url, int width = 0) {
  TempDir profile;
  std::vector<std::string> arguments;
  if (width > 0) arguments.push_back("--window-size=" + std::to_string(width) + ",800");
  for (const char* argument :
       {"--enable-logging=stderr", "--v=0", "--virtual-time-budget=5000", "--dump-dom"}) {
    arguments.push_back(argument);
  }
  arguments.push_back(url);
  zol::testing::RunResult run =
      zol::testing::RunCommand(ChromiumCommand(profile / "profile", arguments));
  EXPECT_EQ(run.status, 0) << url << "\n" << run.err;
  Loaded loaded;
  loaded.dom = run.out;
  for (const std::string& line : zol::testing::SplitLines(run.err)) {
    if (line.find(":CONSOLE") != std::string::npos) loaded.console.push_back(line);
  }
  return loaded;
}

// The pixel counts in page order. A canvas without data-ink is left out, so the tests check the
// number of entries as well as their values.
std::vector<long> Inks(const std::string& dom) {
  std::vector<long> inks;
  std::regex pattern("<canvas[^>]*data-ink=\"([0-9]+)\"");
  for (std::sregex_iterator i(dom.begin(), dom.end(), pattern), e; i != e; ++i) {
    inks.push_back(std::stol((*i)[1]));
  }
  return inks;
}

// The typed plant and the two servers are made once and shared by the tests, since typing takes
// four runs of the system; a test may therefore only read them.
class WebBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The pointers stay null here; SetUp skips each test before using them.
    if (Chromium().empty()) return;
    root_ = new TempDir;
    ASSERT_TRUE(TypePlant(root_->path()));
    server_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"});
    // The same plant, with Chart.js looked for at a path where no file is made, so that it counts
    // as not installed.
    bare_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"},
                              {{"ZOL_WEB_CHART_JS", *root_ / "no-chart.js"}});
  }
  static void TearDownTestSuite() {
    // The servers are stopped before the folder they read goes.
    delete bare_;
    delete server_;
    delete root_;
  }
  void SetUp() override {
    if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed";
    // The port stays 0 when the server printed no address; its error output then goes into the
    // failure message.
    ASSERT_GT(server_->port(), 0) << server_->err();
  }
  static std::string Url(const ServerProcess* server, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server->port()) + path;
  }
  // A page that loads with no console line and holds `text`.
  static Loaded Expect(const std::string& path, const std::string& text) {
    Loaded page = Load(Url(server_, path));
    EXPECT_EQ(page.console, std::vector<std::string>()) << path;
    EXPECT_NE(page.dom.find(text), std::string::npos) << path << "\n" << page.dom.substr(0, 2000);
    return page;
  }
  static TempDir* root_;
  static ServerProcess* server_;
  static ServerProcess* bare_;
};

TempDir* WebBrowserTest::root_ = nullptr;
ServerProcess* WebBrowserTest::server_ = nullptr;
ServerProcess* WebBrowserTest::bare_ = nullptr;

TEST_F(WebBrowserTest, OverviewDueAndListsLoadCleanly) {
  // Late on 01SEP91 are the four dates the calendar test finds in August: two of PA003, one of
  // PA002 and one of PA001.
  Expect("/", "PMs late</th><td class=\"count\"><a href=\"/due?days=0\">4</a>");
  Expect("/due?days=30&sort=trade&order=desc", "DRIVE BELT");
  Expect("/equipment", "CONVEYOR LINE 1");
  Expect("/labels", "SPRAY NOZZLE");
}

TEST_F(WebBrowserTest, HistoryDrawsItsThreePlots) {
  // Labour over the whole history: PA001 4:15 h and PA004 3:00 h at 12.50, PA002 0:45 h at 20.00,
  // so 53.125 + 37.50 + 15.00 = 105.625, shown as 105.62.
  Loaded page = Expect("/history", "105.62");
  std::vector<long> inks = Inks(page.dom);
  ASSERT_EQ(inks.size(), 3u) << page.dom.substr(0, 3000);
  for (long ink : inks) EXPECT_GT(ink, 0);
}

TEST_F(WebBrowserTest, EquipmentDrawsItsLabourPlot) {
  // Man-hours and cost never share an axis: two plots.
  Loaded page = Expect("/equipment/EQ001", "68.12");
  std::vector<long> inks = Inks(page.dom);
  ASSERT_EQ(inks.size(), 2u);
  for (long ink : inks) EXPECT_GT(ink, 0);
}

TEST_F(WebBrowserTest, CalendarLinksLeadToThePartPages) {
  Loaded calendar = Expect("/calendar?month=1991-08", "AUG 1991");
  std::regex link("href=\"(/parts/[^\"]+)\"");
  std::vector<std::string> targets;
  for (std::sregex_iterator i(calendar.dom.begin(), calendar.dom.end(), link), e; i != e; ++i) {
    targets.push_back((*i)[1]);
  }
  // The links come in date order: PA002, inspected 21JUL91 on a 30-day cycle, falls due on
  // 20AUG91, PA001 a day later. ASSERT, as targets[0] and targets[3] are read below.
  ASSERT_EQ(targets.size(), 4u);  // PA003 twice on the 6th, PA002, PA001
  Loaded part = Expect(targets[0], "SPRAY NOZZLE");
  EXPECT_NE(part.dom.find("<svg"), std::string::npos);
  Expect(targets[3], "GEAR BOX");
}

TEST_F(WebBrowserTest, WithoutChartJsThePagesSaySoAndStillWork) {
  ASSERT_GT(bare_->port(), 0) << bare_->err();
  // Load and not Expect, which is tied to server_.
  Loaded page = Load(Url(bare_, "/history"));
  EXPECT_EQ(page.console, std::vector<std::string>());
  EXPECT_NE(page.dom.find("id=\"no-plots\""), std::string::npos);
  EXPECT_NE(page.dom.find("105.62"), std::string::npos);
  EXPECT_EQ(Inks(page.dom).size(), 0u);
}

TEST_F(WebBrowserTest, WorkOrdersAndPagedListsLoadCleanly) {
  Expect("/work-orders", "1 open work order,");
  Expect("/work-orders?sort=open&order=desc&department=paint", "SPRAY NOZZLE");
  Loaded paged = Expect("/due?days=30&per_page=2&page=2", "Rows 3 to 4 of 7.");
  EXPECT_NE(paged.dom.find("rel=\"next\""), std::string::npos);
  Expect("/due?day=1991-08-06", "2 PMs fall due on");
}

// The forecast draws its three plots: man-hours by trade, cost and counts,
// each apart; in a narrow window too, each plot no wider than the window.
// Headless Chromium opens no window narrower than 500 pixels from its
// command line: 500 shows here that the plots follow the width; a phone's
// 360 is reached through the DevTools protocol in web_phone_test.cc.
TEST_F(WebBrowserTest, ForecastDrawsItsPlotsAlsoOnAPhone) {
  Loaded page = Expect("/forecast?months=6", "Expected man-hours per month by trade");
  std::vector<long> inks = Inks(page.dom);
  ASSERT_EQ(inks.size(), 3u) << page.dom.substr(0, 3000);
  for (long ink : inks) EXPECT_GT(ink, 0);
  constexpr int kNarrowest = 500;
  Loaded phone = Load(Url(server_, "/forecast?months=6"), kNarrowest);
  EXPECT_EQ(phone.console, std::vector<std::string>());
  std::vector<long> phone_inks = Inks(phone.dom);
  ASSERT_EQ(phone_inks.size(), 3u);
  for (long ink : phone_inks) EXPECT_GT(ink, 0);
  std::regex width("<canvas[^>]*style=\"[^\"]*width: ([0-9.]+)px");
  for (std::sregex_iterator i(phone.dom.begin(), phone.dom.end(), width), e; i != e; ++i) {
    EXPECT_LT(std::stod((*i)[1]), kNarrowest) << (*i)[0];
  }
}

// The print style sizes the label sheets: 15 labels take two Letter pages
// (2 x 7 a sheet) and one A4 page (2 x 8).
TEST(WebPrintTest, LabelSheetsForLetterAndA4) {
  if (Chromium().empty() || ::access("/usr/bin/pdfinfo", X_OK) != 0) {
    GTEST_SKIP() << "chromium or pdfinfo (poppler-utils) is not installed";
  }
  TempDir root;
  zol::testing::RunResult made = zol::testing::RunProgram(
      "zoldataset", "", root.path(), {}, -1, {"--size", "15", "--history", "1", root / "C"});
  ASSERT_EQ(made.status, 0) << made.err;
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "22JUN91", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  for (const auto& [sheet, pages, size] :
       {std::make_tuple("letter", "2", "(letter)"), std::make_tuple("a4", "1", "(A4)")}) {
    std::string pdf = root / (std::string(sheet) + ".pdf");
    std::string url =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/labels?sheet=" + sheet;
    zol::testing::RunResult printed = zol::testing::RunCommand(ChromiumCommand(
        root / sheet,
        {"--no-pdf-header-footer", "--virtual-time-budget=3000", "--print-to-pdf=" + pdf, url}));
    ASSERT_EQ(printed.status, 0) << url << "\n" << printed.err;
    zol::testing::Command pdfinfo({"/usr/bin/pdfinfo", pdf});
    pdfinfo.deadline_ms = 60000;
    zol::testing::RunResult read = zol::testing::RunCommand(pdfinfo);
    ASSERT_EQ(read.status, 0) << read.err;
    const std::string& info = read.out;
    EXPECT_NE(info.find(std::string("Pages:           ") + pages + "\n"), std::string::npos)
        << sheet << "\n"
        << info;
    EXPECT_NE(info.find(size), std::string::npos) << sheet << "\n" << info;
  }
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
