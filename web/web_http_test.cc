// The web view over HTTP on a loopback port, on the small plant typed in
// through the programs, with --today 01SEP91. Expected values are worked out
// by hand from the typed data: report 11 finds a PM due once the days since
// its last date (every year 365 days) reach its cycle.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "base/records.h"
#include "web/test_server.h"
#include "web/typed_plant.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using json = nlohmann::ordered_json;
using zol::testing::TempDir;

// Checks the pages and JSON answers of one server process that the whole suite shares, over a
// plant typed in once. A test asks through Get, Page or Api, and the HTML then goes through
// TableCells or CountOf, which cut out the texts to compare. The tests only read from the shared
// server. Those that run the programs for comparison do so on a copy of drive C, so the figures
// stay the same in whatever order the tests run.
class WebHttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    ASSERT_TRUE(TypePlant(root_->path()));
    // Port 0 lets the system pick a free port, which port() then reports, so parallel runs do not
    // collide. The fixed day keeps the expected days late and counts from moving with the real
    // date.
    server_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"},
                                {{"ZOL_WEB_CHART_JS", ""}});
    ASSERT_GT(server_->port(), 0) << server_->out() << server_->err();
  }
  static void TearDownTestSuite() {
    // The server goes before the directory it serves from. Deleting a null pointer does nothing,
    // so this also holds when the set-up stopped early.
    delete server_;
    delete root_;
  }

  // Each call opens its own client, so no connection state passes from one test to another. The
  // read timeout turns a hanging server into an empty result, which callers must test before they
  // use it.
  static httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(10, 0);
    return client.Get(path.c_str(), headers);
  }
  static std::string Page(const std::string& path) {
    auto result = Get(path);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // Without an answer the caller gets an empty string; with a wrong status the failure is
    // recorded and the body still returned.
    EXPECT_TRUE(result) << path;
    if (!result) return "";
    EXPECT_EQ(result->status, 200) << path << ": " << result->body;
    return result->body;
  }
  // The json type here is ordered_json, so keys stay in the order the server wrote them. After a
  // request without an answer, parse throws on the empty text and the test fails.
  static json Api(const std::string& path) { return json::parse(Page(path)); }

  static TempDir* root_;
  static ServerProcess* server_;
};

TempDir* WebHttpTest::root_ = nullptr;
ServerProcess* WebHttpTest::server_ = nullptr;

// The texts of the cells of table `id`, a row a vector.
std::vector<std::vector<std::string>> TableCells(const std::string& html, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  // The opening tag must match exactly, with the id as its only attribute. A table that is not
  // found gives no rows, just as one without data cells does, so a test expecting rows fails on
  // its size check.
  size_t start = html.find("<table id=\"" + id + "\">");
  if (start == std::string::npos) return rows;
  size_t end = html.find("</table>", start);
  // Without a closing tag, end is npos and the length becomes huge; substr then cuts it to the
  // rest of the page.
  std::string table = html.substr(start, end - start);
  // The lazy groups stop at the first closing tag, so neighbouring rows and cells stay apart. The
  // dot does not match a line break, so a row or cell that spans lines would be missed.
  std::regex row_pattern("<tr[^>]*>(.*?)</tr>"), cell_pattern("<td[^>]*>(.*?)</td>"),
      tag("<[^>]*>");
  for (std::sregex_iterator r(table.begin(), table.end(), row_pattern), e; r != e; ++r) {
    // The row needs a string of its own, because the inner iterator points into the text it
    // searches and a temporary would be gone after the first step.
    std::string row_html = (*r)[1];
    std::vector<std::string> cells;
    for (std::sregex_iterator c(row_html.begin(), row_html.end(), cell_pattern); c != e; ++c) {
      // Dropping the tags leaves only the text of links and spans. An empty cell stays as an empty
      // string, so the column numbers the tests use do not shift.
      cells.push_back(std::regex_replace((*c)[1].str(), tag, ""));
    }
    // A heading row has no td cells and is left out, so rows[0] is the first row of data.
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}

std::string CountOf(const std::string& html, const std::string& name) {
  std::smatch match;
  std::regex pattern("<th>" + name + "</th><td class=\"count\">(?:<a [^>]*>)?([0-9]+)");
  return std::regex_search(html, match, pattern) ? match[1].str() : "<none>";
}

TEST_F(WebHttpTest, OverviewCountsTheFilesAgainstToday) {
  std::string html = Page("/");
  // 01SEP91: late are PA003's inspection and lubrication (due 06AUG91),
  // PA002's inspection (20AUG91) and PA001's (21AUG91); in the 30 days to
  // 01OCT91 fall PA004's inspection (13SEP91), PA001's lubrication
  // (18SEP91) and PA002's replacement (20SEP91).
  EXPECT_EQ(CountOf(html, "Equipment"), "3");
  EXPECT_EQ(CountOf(html, "Parts"), "4");
  EXPECT_NE(html.find("<a href=\"/history\">5</a> of 32767"), std::string::npos);
  EXPECT_EQ(CountOf(html, "PMs late"), "4");
  EXPECT_EQ(CountOf(html, "PMs due today"), "0");
  // The next PM not yet late falls due on 13SEP91, 12 days ahead, so the 7 days hold none. The
  // four late ones are not counted here.
  EXPECT_EQ(CountOf(html, "PMs due in the next 7 days"), "0");
  // Only the coming PMs count: 3 here, while the due list for the same 30 days has 7 rows because
  // it includes the 4 late ones.
  EXPECT_EQ(CountOf(html, "PMs due in the next 30 days"), "3");
  EXPECT_EQ(CountOf(html, "Open work orders"), "1");  // 1003 of PA003
  EXPECT_EQ(CountOf(html, "Work orders of the last scheduled run"), "3");
  EXPECT_EQ(html.find("Sign out"), std::string::npos) << "nobody signs in on loopback alone";
  EXPECT_NE(html.find("<time datetime=\"1991-09-01\">01 SEP 1991</time>"), std::string::npos);
  EXPECT_EQ(html.find("history-warning"), std::string::npos);  // 5 records: no warning
  EXPECT_NE(html.find("Last back-up: none recorded"), std::string::npos);
}

TEST_F(WebHttpTest, DueListsThePmsByReport11sRule) {
  json due = Api("/api/due?days=30");
  std::vector<std::string> got;
  for (const json& pm : due) {
    got.push_back(pm["part_id"].get<std::string>() + " " + pm["kind"].get<std::string>() + " " +
                  pm["due"].get<std::string>() + " " + std::to_string(pm["days_late"].get<int>()));
  }
  // The order counts as well: by due day, earliest first. From 06AUG91 to 01SEP91 is 25 days to
  // the end of August and one more, 26. A PM still to come shows 0, not a negative number.
  std::vector<std::string> want = {
      "PA003 inspection 1991-08-06 26", "PA003 lubrication 1991-08-06 26",
      "PA002 inspection 1991-08-20 12", "PA001 inspection 1991-08-21 11",
      "PA004 inspection 1991-09-13 0",  "PA001 lubrication 1991-09-18 0",
      "PA002 replacement 1991-09-20 0"};
  EXPECT_EQ(got, want);

  std::vector<std::vector<std::string>> rows = TableCells(Page("/due?days=30"), "due");
  ASSERT_EQ(rows.size(), 7u);
  // The last inspection on 21 JUL plus the cycle of 30 days gives 20 AUG, which is 12 days before
  // 01 SEP. The blank cell before the status is the order column: this PM has no open order.
  EXPECT_EQ(rows[2],
            (std::vector<std::string>{"PA002", "DRIVE BELT", "EQ001", "ASSY", "ELEC", "inspection",
                                      "21 JUL 1991", "30", "20 AUG 1991", "12", "", "late"}));
  EXPECT_EQ(rows[0][10], "open order 1003");
  // Report 11 stored the issue day of order 1003 (22JUL91) as PA003's last
  // inspection: the list says the order is open, not that the work was done.
  EXPECT_EQ(rows[0][6], "order 1003 issued 22 JUL 1991, open 41 days");
  EXPECT_EQ(rows[0][11], "late, order open");
  EXPECT_EQ(rows[4][11], "") << "PA004's inspection falls due on 13SEP91";
  EXPECT_EQ(TableCells(Page("/due?days=0"), "due").size(), 4u);  // the late ones
  EXPECT_EQ(TableCells(Page("/due?days=30&department=PAINT"), "due").size(), 3u);
}

TEST_F(WebHttpTest, TheDueDayIsTheDayReport11FirstIssuesTheOrder) {
  // PA002's inspection falls due on 20AUG91: a scheduled run on 19AUG91
  // issues it no order, one on 20AUG91 does.
  for (const auto& [date, issued] :
       {std::make_pair("19AUG91", false), std::make_pair("20AUG91", true)}) {
    // The scheduled run writes orders into the plant's files, so it must not touch those the
    // shared server reads. A fresh copy for each date also keeps the first run's result out of the
    // second.
    TempDir copy;
    std::filesystem::copy(*root_ / "C", copy / "C");
    ASSERT_EQ(RunSystem(copy.path(), date, {"r", "11", "new", "q"}).status, 0);
    std::string orders = zol::testing::ReadFileBytes(copy / "C/PM$REPRT.DAT");
    bool found = false;
    // The order file is read as records of 211 bytes with the part number in the first five. The
    // bound leaves out an incomplete record at the end. PA002's replacement is not due before
    // 20SEP91, so on these dates only its inspection can bring an order.
    for (size_t at = 0; at + 211 <= orders.size(); at += 211) {
      if (orders.compare(at, 5, "PA002") == 0) found = true;
    }
    EXPECT_EQ(found, issued) << date;
  }
}

TEST_F(WebHttpTest, DueSortsByAnyColumnBothWays) {
  // Reduces each row to part and kind, such as "PA001/inspection", which is enough to tell the
  // seven PMs apart.
  auto parts = [](const std::string& html) {
    std::vector<std::string> ids;
    for (const auto& row : TableCells(html, "due")) ids.push_back(row[0] + "/" + row[5]);
    return ids;
  };
  EXPECT_EQ(parts(Page("/due?days=30&sort=part")),
            (std::vector<std::string>{"PA001/inspection", "PA001/lubrication", "PA002/inspection",
                                      "PA002/replacement", "PA003/inspection", "PA003/lubrication",
                                      "PA004/inspection"}));
  std::vector<std::string> by_late = parts(Page("/due?days=30&sort=late&order=desc"));
  ASSERT_EQ(by_late.size(), 7u);
  // PA003's two PMs are both 26 days late, and descending order must keep them in due order.
  // Simply reversing the ascending list would put the lubrication first.
  EXPECT_EQ(by_late[0], "PA003/inspection");  // 26 days, the first of two in due order
  EXPECT_EQ(by_late[3], "PA001/inspection");  // 11 days
  // For these columns only the number of rows is checked: sorting must not change how many PMs are
  // listed. The order itself is not compared.
  for (const char* column : {"description", "equipment", "department", "trade", "kind", "last",
                             "cycle", "due", "order"}) {
    EXPECT_EQ(TableCells(Page(std::string("/due?days=30&sort=") + column), "due").size(), 7u);
  }
}

TEST_F(WebHttpTest, CalendarListsEachDaysPmsAndLinksTheParts) {
  std::string html = Page("/calendar?month=1991-08");
  EXPECT_NE(html.find("id=\"prev\" href=\"/calendar?month=1991-07\""), std::string::npos);
  EXPECT_NE(html.find("id=\"next\" href=\"/calendar?month=1991-09\""), std::string::npos);
  // The markup is compared letter for letter, so a change to the order of attributes or to the
  // wording of the order note has to be made here too.
  EXPECT_NE(
      html.find("<time class=\"daynum\" datetime=\"1991-08-06\">6</time><ul><li "
                "class=\"late\"><a href=\"/parts/PA003\">PA003</a> SPRAY NOZZLE (EQ003 "
                "SPRAY PUMP) inspection (late)<br><span class=\"open-order\">order 1003 issued "
                "22 JUL 1991, open 41 days</span></li>"),
      std::string::npos);
  EXPECT_NE(html.find("<p id=\"calendar-count\">4 PMs"), std::string::npos);
  // 1 August 1991 was a Thursday: three blank days before it.
  EXPECT_NE(html.find("<tbody><tr><td class=\"blank\"></td><td class=\"blank\"></td><td "
                      "class=\"blank\"></td><td class=\"day\"><time class=\"daynum\" "
                      "datetime=\"1991-08-01\">"),
            std::string::npos);
  // Without a month in the query the calendar opens on the month of --today, not of the machine's
  // clock.
  EXPECT_NE(Page("/calendar").find("SEP 1991"), std::string::npos);  // today's month
}

TEST_F(WebHttpTest, EquipmentPagesAndTheirCostAgreeWithReport33) {
  EXPECT_EQ(TableCells(Page("/equipment"), "equipment").size(), 3u);
  EXPECT_EQ(TableCells(Page("/equipment?department=ASSY"), "equipment"),
            (std::vector<std::vector<std::string>>{{"EQ001", "CONVEYOR LINE 1", "ASSY", "2"}}));
  std::string html = Page("/equipment/eq001");
  EXPECT_NE(html.find("<time datetime=\"1990-01-15\">15 JAN 1990</time>"), std::string::npos);
  EXPECT_NE(html.find("BELT DRIVEN"), std::string::npos);
  EXPECT_EQ(TableCells(html, "parts").size(), 2u);
  // Three records of PA001 and one of PA002, the two parts attached to EQ001.
  EXPECT_EQ(TableCells(html, "history").size(), 4u);
  // PA001 at MECH 12.50: 0:30 6.25, 2:30 31.25, 1:15 15.625; PA002 at ELEC
  // 20.00: 0:45 15.00. Hours 3 and minutes 120: 5:00; cost 68.125, printed
  // to the cent as the report prints it: 68.12.
  EXPECT_NE(html.find("Total man-hours: <span id=\"total-hours\">5:00</span>"), std::string::npos);
  EXPECT_NE(html.find("<span id=\"total-cost\">68.12</span>"), std::string::npos);
  TempDir copy;
  std::filesystem::copy(*root_ / "C", copy / "C");
  // The report runs on a copy and prints to a file there. It reaches its total through the
  // programs and not the web view, so the same figure from both shows that they agree, down to the
  // dropped half cent.
  ASSERT_EQ(RunSystem(copy.path(), "22JUL91", {"r", "33", "", "eq001", "q"}).status, 0);
  std::string printed = zol::testing::ReadFileBytes(copy / "printer.out");
  EXPECT_NE(printed.find("*** TOTAL COST:    68.12"), std::string::npos) << printed;
}

TEST_F(WebHttpTest, PartPageAndItsCostAgreeWithReport23) {
  std::string html = Page("/parts/pa001");
  EXPECT_NE(html.find("GEAR BOX"), std::string::npos);
  EXPECT_NE(html.find("CHECK OIL LEVEL"), std::string::npos);
  EXPECT_NE(html.find("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"qr\""), std::string::npos);
  std::vector<std::vector<std::string>> schedules = TableCells(html, "schedules");
  ASSERT_EQ(schedules.size(), 3u);
  // 20 JUL plus 60 days: 11 days are left in July and August has 31, which makes 42, so the
  // remaining 18 lead to 18 SEP.
  EXPECT_EQ(schedules[1], (std::vector<std::string>{"lubrication", "60", "20 JUL 1991",
                                                    "18 SEP 1991", "", "GREASE BEARINGS"}));
  EXPECT_EQ(schedules[2][3], "01 JAN 1992");  // 01JAN91 + 365
  EXPECT_EQ(TableCells(html, "history").size(), 3u);
  // 6.25 + 31.25 + 15.625 = 53.125, shown as 53.12: the half cent is dropped as in the equipment's
  // total, which is larger by PA002's 15.00.
  EXPECT_NE(html.find("<span id=\"total-cost\">53.12</span>"), std::string::npos);
  TempDir copy;
  std::filesystem::copy(*root_ / "C", copy / "C");
  ASSERT_EQ(RunSystem(copy.path(), "22JUL91", {"r", "23", "", "pa001", "q"}).status, 0);
  std::string printed = zol::testing::ReadFileBytes(copy / "printer.out");
  EXPECT_NE(printed.find("*** TOTAL COST:    53.12"), std::string::npos) << printed;
}

TEST_F(WebHttpTest, HistoryListsInDateOrderWithTotalsAndFilters) {
  std::string html = Page("/history");
  std::vector<std::vector<std::string>> rows = TableCells(html, "history");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"EQ001", "PA001", "10 JUL 1991", "INSP", "0%",
                                               "0:30", "6.25"}));
  EXPECT_EQ(rows[1][1], "PA004");
  EXPECT_EQ(rows[3], (std::vector<std::string>{"EQ001", "PA002", "21 JUL 1991", "INSP", "0%",
                                               "0:45", "15.00"}));
  // 0:30 + 3:00 + 2:30 + 0:45 + 1:15 = 8:00; 6.25 + 37.50 + 31.25 + 15 + 15.625.
  EXPECT_NE(html.find("<span id=\"total-hours\">8:00</span>"), std::string::npos);
  EXPECT_NE(html.find("<span id=\"total-cost\">105.62</span>"), std::string::npos);
  // The two bounds are written in different forms on purpose: the filter takes both the ISO form
  // and the programs' own. The rows of 10 and 21 JUL fall outside, which leaves two of the five.
  EXPECT_EQ(TableCells(Page("/history?from=1991-07-15&to=20JUL91"), "history").size(), 2u);
  EXPECT_EQ(TableCells(Page("/history?trade=ELEC"), "history").size(), 1u);
  EXPECT_EQ(TableCells(Page("/history?part=pa001"), "history").size(), 3u);
  EXPECT_EQ(TableCells(Page("/history?equipment=EQ002"), "history").size(), 1u);
  // All records lie in one month, so the table has a single row with the same totals as the whole
  // list. Its last three counts add up to the five records.
  EXPECT_EQ(TableCells(html, "months"),
            (std::vector<std::vector<std::string>>{{"1991-07", "8:00", "105.62", "3", "1", "1"}}));
}

TEST_F(WebHttpTest, LabelsTwoAcrossWithTheirQrCodes) {
  std::string html = Page("/labels");
  EXPECT_NE(html.find("<p class=\"screen-only\" id=\"label-count\">4 of 4 labels"),
            std::string::npos);
  size_t codes = 0;
  // Each search starts one character after the last hit, so no code is counted twice and the loop
  // ends at npos.
  for (size_t at = html.find("class=\"qr\""); at != std::string::npos;
       at = html.find("class=\"qr\"", at + 1)) {
    ++codes;
  }
  EXPECT_EQ(codes, 4u);
  // The code's title holds the full address of the part's page, including the port the system
  // picked, so it has to be put together at run time.
  EXPECT_NE(html.find("<title>http://127.0.0.1:" + std::to_string(server_->port()) +
                      "/parts/PA003</title>"),
            std::string::npos);
  // The second number is the count after the filter, not the plant's four labels.
  EXPECT_NE(Page("/labels?equipment=EQ001").find("2 of 2 labels"), std::string::npos);
  EXPECT_NE(Page("/labels?department=PAINT&sheet=a4").find("class=\"labels a4\""),
            std::string::npos);
}

// The programs upper-case departments and trades as they are typed (and
// report 54 takes "paint" for PAINT): a filter typed in lower case, or with
// a blank after it, chooses what its upper-case form does.
TEST_F(WebHttpTest, DepartmentAndTradeFiltersTakeTheCodesAsTyped) {
  struct Case {
    std::string path, table;
    size_t rows;
  };
  // Each expected count differs from the unfiltered one (7 due, 3 equipment, 5 history) and from
  // zero. A filter that is ignored therefore fails, and so does one that matches nothing because
  // of case or the blank, sent as %20.
  const std::vector<Case> cases = {
      {"/due?days=30&department=paint", "due", 3},  // PA003's two and PA004's
      {"/due?days=30&department=Assy%20", "due", 4},
      {"/equipment?department=assy", "equipment", 1},
      {"/equipment?department=paint", "equipment", 2},
      {"/history?trade=elec", "history", 1},
      {"/history?trade=mech", "history", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(TableCells(Page(c.path), c.table).size(), c.rows) << c.path;
  EXPECT_NE(Page("/labels?department=paint").find("2 of 2 labels"), std::string::npos);
  EXPECT_EQ(Api("/api/due?days=30&department=paint").size(), 3u);
}

TEST_F(WebHttpTest, ApisCarryTheExportsColumns) {
  json parts = Api("/api/parts");
  ASSERT_EQ(parts.size(), 4u);
  std::vector<std::string> names;
  // Collects the keys in the order sent. This needs ordered_json: the plain json type sorts its
  // keys and would hide a changed column order.
  for (auto& item : parts[0].items()) names.push_back(item.key());
  // The expected list is built in the order of the columns: 6 fixed ones, 4 for each of the three
  // kinds, 2 for wear and units, then 4 comments and 4 order fields for each kind, 44 in all.
  std::vector<std::string> want = {"record",       "part_id", "description",
                                   "equipment_id", "trade",   "pm_basis"};
  for (const char* kind : {"inspection", "lubrication", "replacement"}) {
    for (const char* field : {"_cycle", "_last", "_flag", "_due"})
      want.push_back(kind + std::string(field));
  }
  want.insert(want.end(), {"percent_wear", "units_to_date"});
  for (const char* kind : {"inspection", "lubrication", "replacement"}) {
    for (int i = 1; i <= 4; ++i)
      want.push_back(kind + std::string("_comment_") + std::to_string(i));
  }
  for (const char* kind : {"inspection", "lubrication", "replacement"}) {
    for (const char* field : {"_open_order", "_reactive", "_issued", "_days_open"})
      want.push_back(kind + std::string(field));
  }
  EXPECT_EQ(names, want);
  EXPECT_EQ(parts[0]["inspection_last"], "1991-07-22");
  EXPECT_EQ(parts[0]["inspection_due"], "1991-08-21");
  EXPECT_EQ(parts[2]["inspection_flag"], 1003);
  // A cycle of 0 means there is no such PM, so the due date must be null and not the last date
  // plus zero days.
  EXPECT_EQ(parts[2]["replacement_cycle"], 0);
  EXPECT_EQ(parts[2]["replacement_due"], nullptr);
  EXPECT_EQ(parts[0]["inspection_comment_1"], "CHECK OIL LEVEL");

  json history = Api("/api/history");
  ASSERT_EQ(history.size(), 5u);
  // The whole object is compared, and with ordered_json the order of the keys counts too. Record
  // numbers start at 1, so index 3 is record 4, and 45 minutes are 0.75 hours.
  EXPECT_EQ(history[3], (json{{"record", 4},
                              {"equipment_id", "EQ001"},
                              {"part_id", "PA002"},
                              {"pm_date", "1991-07-21"},
                              {"pm_type", "I"},
                              {"man_hours", 0.75},
                              {"hours_minutes", "0:45"},
                              {"percent_wear", 0}}));
  json equipment = Api("/api/equipment");
  ASSERT_EQ(equipment.size(), 3u);
  EXPECT_EQ(equipment[0]["purchase_date"], "1990-01-15");
  // A missing date is sent as null, while an empty comment, checked below, is sent as an empty
  // string.
  EXPECT_EQ(equipment[1]["purchase_date"], nullptr);
  EXPECT_EQ(equipment[0]["parts_attached"], 2);
  EXPECT_EQ(equipment[2]["comment_1"], "");
}

// The forecast's CSV is a download a browser saves under a fixed name,
// whatever the query; the page's link to it leads there.
TEST_F(WebHttpTest, ForecastCsvIsADownload) {
  for (const char* path : {"/forecast.csv", "/forecast.csv?months=3"}) {
    auto result = Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 200) << path;
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/csv; charset=utf-8") << path;
    EXPECT_EQ(result->get_header_value("Content-Disposition"),
              "attachment; filename=\"forecast.csv\"")
        << path;
    // get_header_value gives only one value, so a header sent twice would pass the check above
    // unseen.
    EXPECT_EQ(result->get_header_value_count("Content-Disposition"), 1u) << path;
    // Only the heading line, up to the first CRLF, is compared; it must be the same with and
    // without a query.
    EXPECT_EQ(result->body.substr(0, result->body.find("\r\n")),
              "month,trade,kind,pms,unknown_hours,expected_hours,expected_hours_minutes,"
              "expected_cost")
        << path;
  }
  // The link carries the page's own query along, so the download covers the same months as the
  // page shown.
  EXPECT_NE(Page("/forecast?months=3").find("href=\"/forecast.csv?months=3\""), std::string::npos);
}

// A page shows the operator's latest confirmed work on its next load: the
// completed ticket of PA003's open inspection, typed into zolwot while the
// server runs, shows at once.
TEST(WebReloadTest, ThePagesFollowTheOperatorsWork) {
  // This test changes the plant's files, so it has a plant and a server of its own and not the
  // suite's shared ones.
  TempDir root;
  ASSERT_TRUE(TypePlant(root.path()));
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  httplib::Client client("127.0.0.1", server.port());
  auto before = client.Get("/");
  ASSERT_TRUE(before);
  EXPECT_EQ(CountOf(before->body, "Open work orders"), "1");
  EXPECT_NE(before->body.find("<a href=\"/history\">5</a>"), std::string::npos);
  ASSERT_EQ(RunSystem(root.path(), "01SEP91", {"w", "pa003", "I", "30AUG91", "0:20", "", "q", "no"})
                .status,
            0);
  // The server has not been restarted, so the order closed (1 to 0) and the record added (5 to 6)
  // can only come from reading the changed files.
  auto after = client.Get("/");
  ASSERT_TRUE(after);
  EXPECT_EQ(CountOf(after->body, "Open work orders"), "0");
  EXPECT_NE(after->body.find("<a href=\"/history\">6</a>"), std::string::npos);
  auto part = client.Get("/parts/PA003");
  ASSERT_TRUE(part);
  EXPECT_NE(part->body.find("<time datetime=\"1991-08-30\">30 AUG 1991</time>"), std::string::npos);
  // The shutdown's back-up to drive B (the seven data files) shows as the last back-up.
  EXPECT_NE(after->body.find("Last back-up: none recorded"), std::string::npos);
  // A separate run of the programs, after the check that no back-up is recorded yet, so the line
  // found next must come from this shutdown.
  ASSERT_EQ(RunSystem(root.path(), "01SEP91", {"q", "", "b"}).status, 0);
  auto backed_up = client.Get("/");
  ASSERT_TRUE(backed_up);
  EXPECT_NE(backed_up->body.find("(PM DATE 01SEP91) TO DRIVE B: 7 FILE(S) BACKED UP TO DRIVE B: AS "
                                 "ONE SET"),
            std::string::npos)
      << backed_up->body;
  // HEAD must answer with the status a GET would have, but without a body.
  auto head = client.Head("/parts/PA003");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->body, "");
}

// The history holds at most 32767 records; the overview warns from 30000.
TEST(WebReloadTest, TheHistoryWarningFrom30000Records) {
  // The last count without a warning and the first with one, so a limit shifted by one record
  // either way fails.
  for (int records : {29999, 30000}) {
    TempDir root;
    std::filesystem::create_directories(root / "C");
    // One record repeated is enough, since only the number of records matters. The file is just
    // the encoded records one after another, and the server has to start with no other data file
    // in C.
    HistoryRecord h;
    h.equipment_id = "EQ001";
    h.part_id = "PA001";
    h.pm_date = 91160;
    h.pm_type = "I";
    h.man_hours = 1;
    std::string one = h.Encode(), all;
    for (int i = 0; i < records; ++i) all += one;
    zol::testing::WriteFileBytes(root / "C/PM$HISTY.DAT", all);
    ServerProcess server({"--listen", "127.0.0.1:0", "--today", "01SEP91", root / "C"});
    ASSERT_GT(server.port(), 0) << server.err();
    httplib::Client client("127.0.0.1", server.port());
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    // The text searched for contains the count of this round, so at 29999 a warning that came too
    // early would be found as well.
    bool warned =
        page->body.find("id=\"history-warning\">The history file now holds " +
                        std::to_string(records) + " of at most 32767") != std::string::npos;
    EXPECT_EQ(warned, records >= 30000) << records;
  }
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
