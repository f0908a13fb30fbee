// Open work orders over HTTP on the small plant typed in through the
// programs, after report 11 NEW and one re-active ticket on 01SEP91:
//   - report 11 issues 1004 for PA001's inspection (due 21AUG91), 1005 for
//     PA002's inspection (due 20AUG91) and 1006 for PA003's lubrication (due
//     06AUG91; it takes the place of PA003's open inspection order 1003);
//   - report 12 issues the re-active inspection order 1007 for PA004.
// Each stores 01SEP91 as the last date of its kind: issued, not done.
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

// Types the small plant into a temporary directory, runs reports 11 and 12 over it once, and then
// reads the outcome through two web servers on that one directory. The first server is dated the
// issue day, the second 19 days later with a late limit of 18 days. The tests fetch pages and JSON
// over HTTP and compare table cells, HTML fragments and fields with orders 1004 to 1007. They only
// read, so they may run in any order once the suite's set-up has finished.
constexpr const char* kIssuedToday = "order 1004 issued 01 SEP 1991, open 0 days";

// The plant and both servers are shared by the whole suite. A test that changed the plant would
// change what the others see, so one that has to write needs a plant of its own.
class WebOrdersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir;
    ASSERT_TRUE(TypePlant(root_->path()));
    // The run has to end with status 0 before a server starts, since the pages are expected to
    // show its orders. The part is typed in lower case here, while the pages show it as PA004.
    ASSERT_EQ(
        RunSystem(root_->path(), "01SEP91", {"r", "11", "new", "12", "pa004", "", "q"}).status, 0);
    // Port 0 lets the system choose a free port, so the two servers cannot collide; port() gives
    // the number chosen.
    today_ = new ServerProcess({"--listen", "127.0.0.1:0", "--today", "01SEP91", *root_ / "C"},
                               {{"ZOL_WEB_CHART_JS", ""}});
    // Same directory, other date: 01SEP91 to 20SEP91 is 19 days, one more than the limit of 18, so
    // each order counts as late here and as open 0 days on the other server.
    later_ = new ServerProcess(
        {"--listen", "127.0.0.1:0", "--today", "20SEP91", "--late-after", "18", *root_ / "C"},
        {{"ZOL_WEB_CHART_JS", ""}});
    ASSERT_GT(today_->port(), 0) << today_->err();
    ASSERT_GT(later_->port(), 0) << later_->err();
  }
  static void TearDownTestSuite() {
    // The servers go before the directory they serve.
    delete later_;
    delete today_;
    delete root_;
  }
  // Uses EXPECT, because ASSERT cannot stand in a function that returns a value. Without a reply
  // the caller gets an empty text, in which TableCells finds no rows and on which json::parse
  // throws; with a status other than 200 the failure is noted and the body still returned.
  static std::string Page(const ServerProcess* server, const std::string& path) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(10, 0);
    auto result = client.Get(path.c_str());
    EXPECT_TRUE(result) << path;
    if (!result) return "";
    EXPECT_EQ(result->status, 200) << path << ": " << result->body;
    return result->body;
  }
  // Static, because SetUpTestSuite runs before any fixture object exists.
  static TempDir* root_;
  static ServerProcess* today_;
  static ServerProcess* later_;
};

TempDir* WebOrdersTest::root_ = nullptr;
ServerProcess* WebOrdersTest::today_ = nullptr;
ServerProcess* WebOrdersTest::later_ = nullptr;

// The texts of the cells of table `id`, a row a vector.
std::vector<std::vector<std::string>> TableCells(const std::string& html, const std::string& id) {
  // The result is empty both when the table is absent and when it has no data rows.
  std::vector<std::vector<std::string>> rows;
  // The opening tag is matched whole, so a table with a further attribute beside its id would not
  // be found.
  size_t start = html.find("<table id=\"" + id + "\">");
  if (start == std::string::npos) return rows;
  // If the closing tag is missing, the length is cut to what is left and the text runs to the end
  // of the page.
  std::string table = html.substr(start, html.find("</table>", start) - start);
  // The lazy groups stop at the first closing tag, so neighbouring rows and cells stay apart. The
  // dot does not match a line end, so a row must stand on one line to be found.
  std::regex row_pattern("<tr[^>]*>(.*?)</tr>"), cell_pattern("<td[^>]*>(.*?)</td>"),
      tag("<[^>]*>");
  for (std::sregex_iterator r(table.begin(), table.end(), row_pattern), e; r != e; ++r) {
    // The inner iterator points into the text it walks, so the row needs a named string that
    // outlives the loop.
    std::string row_html = (*r)[1];
    std::vector<std::string> cells;
    for (std::sregex_iterator c(row_html.begin(), row_html.end(), cell_pattern); c != e; ++c) {
      // Drops the tags inside a cell: a link around PA001 leaves PA001. Entities stay as they are
      // written.
      cells.push_back(std::regex_replace((*c)[1].str(), tag, ""));
    }
    // A row with header cells alone yields no td and is skipped, so rows[0] is the first data row.
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}

TEST_F(WebOrdersTest, TheRunWroteTheOrdersTheListShows) {
  // PM$REPRT.DAT holds the three orders of the run, in part order.
  std::string file = zol::testing::ReadFileBytes(*root_ / "C/PM$REPRT.DAT");
  // Three whole records and nothing else: the size leaves no room for the re-active order 1007.
  // The loop below relies on it to cut full records.
  ASSERT_EQ(file.size(), 3 * WorkOrderRecord::kLength);
  std::vector<std::string> run;
  for (size_t at = 0; at < file.size(); at += WorkOrderRecord::kLength) {
    WorkOrderRecord order = WorkOrderRecord::Decode(file.substr(at, WorkOrderRecord::kLength));
    run.push_back(order.part_id + " " + std::to_string(order.sequence_number));
  }
  EXPECT_EQ(run, (std::vector<std::string>{"PA001 1004", "PA002 1005", "PA003 1006"}));

  std::vector<std::vector<std::string>> rows =
      TableCells(Page(today_, "/work-orders"), "work-orders");
  // Cells in column order. The last two are the days open and the late mark, which is empty at 0
  // days; the next test reads them as row[9] and row[10].
  std::vector<std::vector<std::string>> want = {
      {"1004", "scheduled (last run)", "PA001", "GEAR BOX", "EQ001", "ASSY", "MECH", "inspection",
       "01 SEP 1991", "0", ""},
      {"1005", "scheduled (last run)", "PA002", "DRIVE BELT", "EQ001", "ASSY", "ELEC", "inspection",
       "01 SEP 1991", "0", ""},
      {"1006", "scheduled (last run)", "PA003", "SPRAY NOZZLE", "EQ003", "PAINT", "PAINT",
       "lubrication", "01 SEP 1991", "0", ""},
      {"1007", "re-active", "PA004", "ROLLER", "EQ002", "PAINT", "MECH", "inspection",
       "01 SEP 1991", "0", ""},
  };
  EXPECT_EQ(rows, want);
}

TEST_F(WebOrdersTest, OrdersOpenLongerThanTheSettingAreLate) {
  // 20SEP91 is 19 days after the issue day; late after 18.
  std::string html = Page(later_, "/work-orders?sort=order&order=desc");
  std::vector<std::vector<std::string>> rows = TableCells(html, "work-orders");
  // Guards the indexing below. Descending order puts 1007 first, where the list without a sort
  // starts with 1004.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "1007");
  for (const auto& row : rows) {
    EXPECT_EQ(row[9], "19");
    EXPECT_EQ(row[10], "late");
  }
  EXPECT_NE(html.find("<tr class=\"late\">"), std::string::npos);
  EXPECT_NE(html.find("4 open work orders, 4 of them open longer than 18 days"), std::string::npos);
  struct Case {
    std::string query;
    size_t rows;
  };
  // The limit is exclusive: at 19 days open, older=18 finds all four orders and older=19 none. A
  // department matches in lower case too, and two filters must both hold: MECH has 1004 and 1007,
  // but only 1004 is in ASSY.
  for (const Case& c : std::vector<Case>{{"older=18", 4},
                                         {"older=19", 0},
                                         {"department=paint", 2},
                                         {"trade=MECH", 2},
                                         {"trade=MECH&department=ASSY", 1}}) {
    EXPECT_EQ(TableCells(Page(later_, "/work-orders?" + c.query), "work-orders").size(), c.rows)
        << c.query;
  }
  std::string overview = Page(later_, "/");
  EXPECT_NE(overview.find("<th>Open work orders</th><td class=\"count\"><a "
                          "href=\"/work-orders\">4</a>"),
            std::string::npos);
  // The count links to the list with older=18, the same query that gave four rows above.
  EXPECT_NE(
      overview.find("<tr class=\"late\"><th>Work orders open longer than 18 days (late)</th><td "
                    "class=\"count\"><a href=\"/work-orders?older=18\">4</a>"),
      std::string::npos);
  // Late on 20SEP91, with no order: PA001's lubrication (last 20JUL91, every
  // 60 days: due 18SEP91) and PA003's inspection (the run cleared its order
  // 1003 for the lubrication order; last 22JUL91, every 15 days: 06AUG91).
  // PA002's replacement and PA004's lubrication fall due today, not late.
  EXPECT_NE(overview.find("<th>PMs late, no work order yet</th><td class=\"count\"><a "
                          "href=\"/due?days=0\">2</a>"),
            std::string::npos)
      << overview;
}

TEST_F(WebOrdersTest, AnOrderIssuedTodayReadsAsIssuedOnEveryPage) {
  std::vector<std::vector<std::string>> schedules =
      TableCells(Page(today_, "/parts/PA001"), "schedules");
  ASSERT_EQ(schedules.size(), 3u);
  EXPECT_EQ(schedules[0][2], kIssuedToday);
  EXPECT_EQ(schedules[0][4], "open order 1004");
  std::vector<std::vector<std::string>> reactive =
      TableCells(Page(today_, "/parts/PA004"), "schedules");
  EXPECT_EQ(reactive[0][2], "re-active order 1007 issued 01 SEP 1991, open 0 days");

  std::string equipment = Page(today_, "/equipment/EQ001");
  EXPECT_NE(equipment.find(std::string("30 days, ") + kIssuedToday + ", due "), std::string::npos);
  // The date stored as last is the issue day. A page that took it for a day the work was done
  // would show this text.
  EXPECT_EQ(equipment.find("last <time datetime=\"1991-09-01\">"), std::string::npos);

  // PA001's inspection is due again 30 days from the issue day: 01OCT91.
  bool found = false;
  // September has 30 days, so 01 OCT 1991 is exactly the last day of this window; the row also
  // shows that the end day is included.
  for (const auto& row : TableCells(Page(today_, "/due?days=30"), "due")) {
    if (row[0] != "PA001" || row[5] != "inspection") continue;
    found = true;
    EXPECT_EQ(row[6], kIssuedToday);
    EXPECT_EQ(row[8], "01 OCT 1991");
  }
  // Without the flag, a missing row would let the loop pass with nothing checked.
  EXPECT_TRUE(found);
  std::string calendar = Page(today_, "/calendar?month=1991-10");
  EXPECT_NE(calendar.find(std::string("<span class=\"open-order\">") + kIssuedToday + "</span>"),
            std::string::npos);

  json due = json::parse(Page(today_, "/api/due?days=30"));
  bool in_json = false;
  for (const json& pm : due) {
    if (pm["part_id"] != "PA001" || pm["kind"] != "inspection") continue;
    in_json = true;
    EXPECT_EQ(pm["open_order"], 1004);
    EXPECT_EQ(pm["reactive"], false);
    EXPECT_EQ(pm["issued"], "1991-09-01");
    EXPECT_EQ(pm["days_open"], 0);
  }
  EXPECT_TRUE(in_json);
  json parts = json::parse(Page(today_, "/api/parts"));
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0]["inspection_open_order"], 1004);
  EXPECT_EQ(parts[0]["inspection_issued"], "1991-09-01");
  // A schedule without an open order gives null, not 0 or a missing text.
  EXPECT_EQ(parts[0]["lubrication_open_order"], nullptr);
  EXPECT_EQ(parts[3]["inspection_reactive"], true);
  EXPECT_EQ(parts[3]["inspection_open_order"], 1007);

  json orders = json::parse(Page(today_, "/api/work_orders"));
  ASSERT_EQ(orders.size(), 4u);
  // An ordered_json object compares its keys in sequence, so this checks the order of the fields
  // as well as their values. The extra parentheses keep the commas from splitting the macro's
  // arguments.
  EXPECT_EQ(orders[2], (json{{"open_order", 1006},
                             {"reactive", false},
                             {"part_id", "PA003"},
                             {"description", "SPRAY NOZZLE"},
                             {"equipment_id", "EQ003"},
                             {"department", "PAINT"},
                             {"trade", "PAINT"},
                             {"kind", "lubrication"},
                             {"issued", "1991-09-01"},
                             {"days_open", 0},
                             {"late", false},
                             {"in_last_run", true},
                             {"returned_waiting", false}}));
  EXPECT_EQ(orders[3]["in_last_run"], false);  // re-active: never in PM$REPRT.DAT
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
