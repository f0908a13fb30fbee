// The central view against a PostgreSQL of the test's own, filled by
// zolsync from the small typed plant: the pages made from the centre's rows
// are the pages made from the files, and zolweb --database serves them
// under /plants/NAME/ beside the list of plants and the lists across them.
#include "web/central/central_view.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/records.h"
#include "database/database.h"
#include "storage/snapshot.h"
#include "tests/postgres_server.h"
#include "web/api.h"
#include "web/central/links.h"
#include "web/central/plant_rows.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/pages/pages.h"
#include "web/signin/accounts.h"
#include "web/test_server.h"
#include "web/typed_plant.h"

namespace zol {
namespace web {
namespace {

using zol::testing::PostgresServer;
using zol::testing::TempDir;

// A plant name SQL built from values would stumble over.
const std::string kHostilePlant = "O'Br\\en\"; DROP TABLE plants;--";

// Two returns beside the typed plant's files: one waiting, one entered,
// with texts a statement built by hand would break on. The sender's
// address is not synced: left blank here.
std::string ReturnsLog() {
  ReturnRecord waiting;
  waiting.record_marker = kReturnMarker;
  waiting.order_flag = 1003;
  waiting.part_id = "PA003";
  waiting.pm_type = "I";
  waiting.date_done = 91210;  // 29 Jul 1991
  waiting.man_hours = 1.5f;
  waiting.note = "O'Br\\en\"; DROP";
  waiting.person = "ann";
  waiting.recorded_at = "1991-07-29T10:00:00Z";
  waiting.state = kReturnWaiting;
  ReturnRecord entered = waiting;
  entered.order_flag = 1002;
  entered.part_id = "PA002";
  entered.note = "'); DELETE FROM parts;--";
  entered.state = kReturnEntered;
  entered.entered_at = "1991-07-29T10:05:00Z";
  return waiting.Encode() + entered.Encode();
}

class CentralViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    missing_ = new std::string(zol::testing::PostgresMissing());
    if (!missing_->empty()) return;
    root_ = new TempDir();
    if (!testing::TypePlant(root_->path())) return;
    zol::testing::WriteFileBytes(*root_ / "C/" + kReturnsFile, ReturnsLog());
    server_ = new PostgresServer();
    for (const std::string& plant : {std::string("NORTH"), kHostilePlant}) {
      zol::testing::Command sync({zol::testing::ProgramPath("zolsync"), "--database",
                                  server_->Url(), "--plant", plant, "--today", "01SEP91",
                                  *root_ / "C"});
      sync.workdir = root_->path();
      zol::testing::RunResult run = zol::testing::RunCommand(sync);
      ASSERT_EQ(run.status, 0) << run.err;
    }
    typed_ = true;
  }
  static void TearDownTestSuite() {
    delete server_;
    delete root_;
    delete missing_;
    server_ = nullptr;
    root_ = nullptr;
  }
  void SetUp() override {
    if (!missing_->empty()) GTEST_SKIP() << *missing_;
    ASSERT_TRUE(typed_) << "the plant could not be typed in or synced";
  }

  static Database Db() { return Database(server_->SocketSettings()); }

  static std::string* missing_;
  static TempDir* root_;
  static PostgresServer* server_;
  static bool typed_;
};

std::string* CentralViewTest::missing_ = nullptr;
TempDir* CentralViewTest::root_ = nullptr;
PostgresServer* CentralViewTest::server_ = nullptr;
bool CentralViewTest::typed_ = false;

// The whole body of a reply, a reply in pieces gathered.
std::string BodyOf(Reply reply) {
  if (!reply.pieces) return reply.body;
  std::string all;
  while (reply.pieces(&all)) {
  }
  return all;
}

TEST_F(CentralViewTest, EveryPageFromTheCentreIsThePageFromTheFiles) {
  float today = 91244;  // 01 Sep 1991
  Snapshot files;
  std::string why;
  ASSERT_TRUE(TakeSnapshot(*root_ / "C", &files, &why)) << why;
  Database db = Db();
  auto from_files = std::make_shared<const Plant>(std::move(files), today);
  auto from_centre = std::make_shared<const Plant>(ReadPlantFiles(db, "NORTH"), today);
  ASSERT_EQ(from_centre->parts().size(), 4u);
  ASSERT_EQ(from_centre->history_count(), 5);
  ASSERT_EQ(from_centre->returns().size(), 2u);

  using Made = std::function<Reply(const PageContext&, std::shared_ptr<const Plant>)>;
  auto page = [](Reply (*f)(const PageContext&, const Query&), Query q) -> Made {
    return [f, q](const PageContext& c, std::shared_ptr<const Plant>) { return f(c, q); };
  };
  auto with_id = [](Reply (*f)(const PageContext&, const std::string&, const Query&),
                    std::string id) -> Made {
    return [f, id](const PageContext& c, std::shared_ptr<const Plant>) { return f(c, id, {}); };
  };
  auto api = [](Reply (*f)(std::shared_ptr<const Plant>, const Query&), Query q) -> Made {
    return [f, q](const PageContext&, std::shared_ptr<const Plant> p) { return f(p, q); };
  };
  Query month(std::multimap<std::string, std::string>{{"days", "30"}});
  Query by_trade(std::multimap<std::string, std::string>{
      {"days", "30"}, {"sort", "trade"}, {"order", "desc"}});
  const std::vector<std::pair<std::string, Made>> pages = {
      {"/", page(OverviewPage, {})},
      {"/due", page(DuePage, {})},
      {"/due?days=30&sort=trade&order=desc", page(DuePage, by_trade)},
      {"/calendar", page(CalendarPage, {})},
      {"/equipment", page(EquipmentListPage, {})},
      {"/equipment/EQ001", with_id(EquipmentPage, "EQ001")},
      {"/equipment/EQ003", with_id(EquipmentPage, "EQ003")},
      {"/parts/PA001", with_id(PartPage, "PA001")},
      {"/parts/PA003", with_id(PartPage, "PA003")},
      {"/history", page(HistoryPage, {})},
      {"/labels", page(LabelsPage, {})},
      {"/work-orders", page(WorkOrdersPage, {})},
      {"/forecast", page(ForecastPage, {})},
      {"/calendar.ics", page(CalendarFeedPage, {})},
      {"/returns", page(ReturnsPage, {})},
      {"/api/equipment", api(EquipmentApi, {})},
      {"/api/parts", api(PartsApi, {})},
      {"/api/history", api(HistoryApi, {})},
      {"/api/due", api(DueApi, month)},
      {"/api/forecast", api(ForecastApi, {})},
      {"/forecast.csv", api(ForecastCsv, {})},
      {"/api/returns", api(ReturnsApi, {})},
  };
  for (const auto& [path, made] : pages) {
    auto context = [](const std::shared_ptr<const Plant>& plant) {
      return PageContext{*plant, plant, true, "http://plant.example:8437", 14, false, "", true};
    };
    std::string files_page = BodyOf(made(context(from_files), from_files));
    std::string centre_page = BodyOf(made(context(from_centre), from_centre));
    EXPECT_FALSE(files_page.empty()) << path;
    EXPECT_EQ(centre_page, files_page) << path;
  }
}

class CentralServerTest : public CentralViewTest {
 protected:
  void SetUp() override {
    CentralViewTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    web_ = std::make_unique<testing::ServerProcess>(std::vector<std::string>{
        "--database", server_->Url(), "--listen", "127.0.0.1:0", "--today", "01SEP91"});
    ASSERT_GT(web_->port(), 0) << web_->err();
  }
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", web_->port());
    client.set_read_timeout(20, 0);
    return client.Get(path.c_str());
  }
  std::string Page(const std::string& path, int status = 200) {
    auto result = Get(path);
    EXPECT_TRUE(result) << path;
    if (!result) return "";
    EXPECT_EQ(result->status, status) << path << "\n" << result->body;
    return result->body;
  }
  nlohmann::json PlantOf(const nlohmann::json& plants, const std::string& name) {
    for (const nlohmann::json& plant : plants) {
      if (plant["plant"] == name) return plant;
    }
    ADD_FAILURE() << "no plant " << name;
    return {};
  }
  std::unique_ptr<testing::ServerProcess> web_;
};

TEST_F(CentralServerTest, PlantsShowsEveryPlantsCountsAndItsLastSync) {
  nlohmann::json plants = nlohmann::json::parse(Page("/api/plants"));
  ASSERT_EQ(plants.size(), 2u);
  nlohmann::json north = PlantOf(plants, "NORTH");
  // On 01 Sep 1991, as the plant's own overview counts them: four PMs
  // late; five tickets of 1991, 0:30 + 2:30 + 1:15 + 3:00 of MECH at 12.50
  // and 0:45 of ELEC at 20.00.
  EXPECT_EQ(north["late"], 4);
  EXPECT_EQ(north["history_records"], 5);
  EXPECT_DOUBLE_EQ(north["labour_hours_this_year"].get<double>(), 8.0);
  EXPECT_NEAR(north["labour_cost_this_year"].get<double>(), 90.625 + 15.0, 0.005);
  EXPECT_EQ(north["stale"], false);
  EXPECT_EQ(PlantOf(plants, kHostilePlant)["history_records"], 5);

  std::string html = Page("/plants");
  EXPECT_NE(html.find("<a href=\"/plants/NORTH/\">NORTH</a>"), std::string::npos);
  EXPECT_NE(html.find("O&#39;Br\\en&quot;; DROP TABLE plants;--"), std::string::npos) << html;
  EXPECT_EQ(html.find("more than a day ago)"), std::string::npos);
  Page("/plants?sort=nothing", 400);
}

TEST_F(CentralServerTest, APlantsPagesAreServedUnderItsNameWithTheirLinksThere) {
  std::string part = Page("/plants/NORTH/parts/PA001");
  EXPECT_NE(part.find("href=\"/plants/NORTH/equipment/EQ001\""), std::string::npos);
  EXPECT_NE(part.find("<a href=\"/plants\">All plants</a>"), std::string::npos);
  EXPECT_EQ(part.find("href=\"/equipment/"), std::string::npos);
  EXPECT_NE(Page("/plants/NORTH/").find("PMs late"), std::string::npos);
  EXPECT_NE(Page("/plants/" + UrlEncode(kHostilePlant) + "/due?days=30").find("PA001"),
            std::string::npos);
  Page("/plants/SOUTH/due", 404);
  Page("/plants/NORTH/parts/PA999", 404);
}

// The session of a person who may close work orders, on `port`.
std::string SignedIn(int port) {
  httplib::Client client("127.0.0.1", port);
  auto in = client.Post("/login", "name=ANNA&secret=4711", "application/x-www-form-urlencoded");
  if (!in) return "";
  std::string header = in->get_header_value("Set-Cookie");
  return header.substr(0, header.find(';'));
}

TEST_F(CentralViewTest, TheCentresPagesHaveNoFormsEvenForAPersonWhoMayCloseOrders) {
  // The plant without its returns log, in a folder and a database of the
  // test's own: order 1003 of PA003 waits for its return there.
  std::filesystem::create_directories(*root_ / "forms");
  for (const char* name : {kPartsFile, kEquipmentFile, kControlFile, kIndexFile, kHistoryFile,
                           kWorkOrderFile, kTradeFile}) {
    std::filesystem::copy_file(*root_ / "C/" + name, *root_ / "forms/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  Db().Run("CREATE DATABASE forms");
  zol::testing::Command sync({zol::testing::ProgramPath("zolsync"), "--database",
                              server_->Url("forms"), "--plant", "NORTH", "--today", "01SEP91",
                              *root_ / "forms"});
  zol::testing::RunResult synced = zol::testing::RunCommand(sync);
  ASSERT_EQ(synced.status, 0) << synced.err;
  Accounts accounts;
  accounts.Put({"ANNA", Role::kClose, HashSecret("4711", 1000)});
  std::string why;
  ASSERT_TRUE(accounts.Save(*root_ / "users", &why)) << why;
  testing::ServerProcess files({"--listen", "127.0.0.1:0", "--users", *root_ / "users", "--today",
                                "01SEP91", *root_ / "forms"});
  testing::ServerProcess centre({"--database", server_->Url("forms"), "--listen", "127.0.0.1:0",
                                 "--users", *root_ / "users", "--today", "01SEP91"});
  ASSERT_GT(files.port(), 0) << files.err();
  ASSERT_GT(centre.port(), 0) << centre.err();
  auto part = [](int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    auto got = client.Get(path.c_str(), {{"Cookie", SignedIn(port)}});
    return got && got->status == 200 ? got->body : std::string("no page");
  };
  // At the plant, order 1003 of PA003 has its return form ...
  EXPECT_NE(part(files.port(), "/parts/PA003").find("action=\"/parts/PA003/return\""),
            std::string::npos);
  // ... in the centre, none, and nothing takes one.
  std::string page = part(centre.port(), "/plants/NORTH/parts/PA003");
  EXPECT_NE(page.find("PA003"), std::string::npos);
  EXPECT_EQ(page.find("method=\"post\" action=\"/plants/NORTH/parts"), std::string::npos);
  httplib::Client client("127.0.0.1", centre.port());
  auto posted =
      client.Post("/plants/NORTH/parts/PA003/return", {{"Cookie", SignedIn(centre.port())}},
                  "kind=I&order=1003", "application/x-www-form-urlencoded");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 405);
}

TEST_F(CentralServerTest, TheListsAcrossPlantsHaveAPlantColumnAndFilter) {
  std::string all = Page("/all-plants/due?days=30");
  std::string north = Page("/all-plants/due?days=30&plant=NORTH");
  EXPECT_NE(all.find("<td><a href=\"/plants/" + UrlEncode(kHostilePlant) + "/\">"),
            std::string::npos);
  EXPECT_EQ(north.find("/plants/" + UrlEncode(kHostilePlant) + "/"), std::string::npos);
  EXPECT_NE(north.find("<a href=\"/plants/NORTH/parts/PA003\">"), std::string::npos);
  Page("/all-plants/due?plant=SOUTH", 404);
  // Order 1003 of PA003, issued 22 Jul 1991, is open at both.
  std::string orders = Page("/all-plants/work-orders");
  EXPECT_NE(orders.find("order 1003 issued"), std::string::npos);
  EXPECT_NE(Page("/all-plants/forecast?plant=NORTH&months=3").find("1991-09"), std::string::npos);
}

TEST_F(CentralServerTest, APlantIsReadAgainWhenItsLastSyncChangesAndMarkedWhenOld) {
  EXPECT_NE(Page("/plants/NORTH/parts/PA001").find("GEAR BOX"), std::string::npos);
  Database db = Db();
  // A row changed without a sync is not seen: the state is kept until the
  // plant's last sync changes.
  db.Run("UPDATE parts SET description = 'WORM GEAR' WHERE plant = 'NORTH' AND part_id = 'PA001'");
  EXPECT_NE(Page("/plants/NORTH/parts/PA001").find("GEAR BOX"), std::string::npos);
  db.Run("UPDATE plants SET last_sync = now() - interval '2 days' WHERE name = 'NORTH'");
  EXPECT_NE(Page("/plants/NORTH/parts/PA001").find("WORM GEAR"), std::string::npos);
  nlohmann::json plants = nlohmann::json::parse(Page("/api/plants"));
  EXPECT_EQ(PlantOf(plants, "NORTH")["stale"], true);
  EXPECT_EQ(PlantOf(plants, kHostilePlant)["stale"], false);
  EXPECT_NE(Page("/plants").find("(more than a day ago)"), std::string::npos);
  db.Run("UPDATE parts SET description = 'GEAR BOX' WHERE plant = 'NORTH' AND part_id = 'PA001'");
  db.Run("UPDATE plants SET last_sync = now() WHERE name = 'NORTH'");
}

TEST_F(CentralServerTest, ADatabaseAwayIsA503AndARestartedOneIsReadAgain) {
  Page("/plants");
  server_->Stop("fast");
  std::string away = Page("/plants", 503);
  EXPECT_EQ(away.find("the central database cannot be read now: "), 0u) << away;
  EXPECT_NE(Page("/plants/NORTH/due", 503).find("cannot be read now"), std::string::npos);
  server_->Start();
  Page("/plants");
  // The connection kept from the last request is lost in a restart between
  // two requests: the next one is answered on a new one.
  server_->Stop("fast");
  server_->Start();
  EXPECT_NE(Page("/plants/NORTH/parts/PA001").find("GEAR BOX"), std::string::npos);
  Page("/plants");
}

TEST_F(CentralViewTest, ACentreThatCannotBeReadIsRefusedWithoutItsPassword) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--database", "postgresql://zol:sekret99@127.0.0.1:1/postgres"}, 2, "zolweb: the database"},
      {{"--database", server_->Url(), "C"}, 64, "zolweb:"},
      // The centre's feeds take no key: a key file given would open nothing.
      {{"--database", server_->Url(), "--feed-key-file", "feed-key"}, 64, "--feed-key-file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--listen", "127.0.0.1:0", "--today", "01SEP91"});
    testing::ServerProcess web(args);
    EXPECT_EQ(web.WaitForExit(), c.status) << web.err();
    EXPECT_NE(web.err().find(c.says), std::string::npos) << web.err();
    EXPECT_EQ(web.err().find("sekret99"), std::string::npos) << web.err();
  }
}

}  // namespace
}  // namespace web
}  // namespace zol
