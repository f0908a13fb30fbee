// zolsync against a real PostgreSQL server that each test starts for
// itself: the tables compared with the export's CSV files, the rows a
// re-sync writes, kills and a lost server mid-sync, plants in parallel, the
// schema's versions, hostile names and texts, and the password's secrecy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "base/csv.h"
#include "database/database.h"
#include "sync/plant_fixture_test.h"
#include "sync/plant_tables.h"
#include "sync/schema.h"
#include "tests/postgres_server.h"
#include "tests/process.h"
#include "tests/reliability_harness.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FixturePlant;
using testing::PostgresServer;
using testing::RunResult;

// Every column of every row of one plant's table, as the server writes
// the values out, in record order.
using TableDump = std::vector<std::vector<SqlValue>>;
using PlantDump = std::map<std::string, TableDump>;

TableDump DumpTable(Database& db, const TableShape& shape, const std::string& plant) {
  // Named apart from the columns, so that ORDER BY sorts the numbers.
  std::string columns;
  for (const TableColumn& column : shape.columns) {
    columns += (columns.empty() ? "" : ", ") + QuotedName(column.name) + "::text AS " +
               column.name + "_text";
  }
  QueryResult result = db.Run(
      "SELECT " + columns + " FROM " + shape.name + " WHERE plant = $1 ORDER BY record", {plant});
  TableDump dump;
  for (int row = 0; row < result.rows(); ++row) {
    dump.emplace_back();
    for (int column = 0; column < result.columns(); ++column) {
      dump.back().push_back(result.Get(row, column));
    }
  }
  return dump;
}

PlantDump DumpPlant(Database& db, const std::string& plant) {
  PlantDump dump;
  for (const TableShape& shape : PlantTableShapes()) dump[shape.name] = DumpTable(db, shape, plant);
  return dump;
}

// The transaction that last wrote each row of a table: a row rewritten
// with the same values still shows a new one.
std::vector<std::string> Writers(Database& db, const std::string& table, const std::string& plant) {
  QueryResult result =
      db.Run("SELECT xmin::text FROM " + table + " WHERE plant = $1 ORDER BY record", {plant});
  std::vector<std::string> writers;
  for (int row = 0; row < result.rows(); ++row) writers.push_back(result.Text(row, 0));
  return writers;
}

class ZolsyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing = testing::PostgresMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    server_ = std::make_unique<PostgresServer>();
    ::mkdir(Folder().c_str(), 0755);
  }

  std::string Folder(const std::string& name = "C") const { return dir_ / name; }

  testing::Command SyncCommand(const std::string& plant, const std::string& folder,
                               const std::string& database) const {
    testing::Command command({testing::ProgramPath("zolsync"), "--database", database, "--plant",
                              plant, "--today", "22JUN91", folder});
    command.workdir = dir_.path();
    return command;
  }
  RunResult Sync(const std::string& plant = "NORTH", const std::string& folder = "") const {
    return testing::RunCommand(
        SyncCommand(plant, folder.empty() ? Folder() : folder, server_->Url()));
  }
  Database Db(const std::string& database = "postgres") const {
    return Database(server_->SocketSettings(database));
  }

  // The tables of `plant` hold every column of every row of the CSV files
  // that zolexport writes from `folder`, its texts as stored (--raw: a
  // table holds no spreadsheet's formula guard).
  void ExpectTablesMatchExport(const std::string& plant, const std::string& folder,
                               const std::string& database = "postgres");

  testing::TempDir dir_;
  std::unique_ptr<PostgresServer> server_;
};

// A CSV value and the value the server gives back for the same column.
bool SameValue(SqlType type, const std::string& csv, const SqlValue& stored) {
  if (type == SqlType::kText) return stored && *stored == csv;
  if (csv.empty()) return !stored;
  if (type == SqlType::kDate) {
    // A stored number that is no date is NULL in the table; the export
    // writes it raw.
    if (csv.size() != 10 || csv[4] != '-') return !stored;
    return stored && *stored == csv;
  }
  if (type == SqlType::kNumeric) {
    return stored && std::strtod(stored->c_str(), nullptr) == std::strtod(csv.c_str(), nullptr);
  }
  return stored && *stored == csv;
}

void ZolsyncTest::ExpectTablesMatchExport(const std::string& plant, const std::string& folder,
                                          const std::string& database) {
  std::string out = dir_ / ("export-" + std::to_string(::getpid()));
  ::mkdir(out.c_str(), 0755);
  testing::Command exporter(
      {testing::ProgramPath("zolexport"), "--raw", "--out", out, "--today", "22JUN91", folder});
  RunResult exported = testing::RunCommand(exporter);
  ASSERT_LE(exported.status, 1) << exported.err;
  Database db = Db(database);
  const char* kFiles[] = {"equipment.csv", "parts.csv",       "history.csv",
                          "trades.csv",    "work_orders.csv", "returns.csv"};
  for (size_t t = 0; t < PlantTableShapes().size(); ++t) {
    const TableShape& shape = PlantTableShapes()[t];
    std::vector<CsvRow> rows;
    long error_line = 0;
    std::string error;
    ASSERT_TRUE(ReadCsv(testing::ReadFileBytes(out + "/" + kFiles[t]), &rows, &error_line, &error))
        << kFiles[t] << ": " << error;
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string>& header = rows[0].fields;
    TableDump dump = DumpTable(db, shape, plant);
    ASSERT_EQ(dump.size(), rows.size() - 1) << shape.name;
    for (size_t r = 1; r < rows.size(); ++r) {
      const std::vector<SqlValue>& stored = dump[r - 1];
      // Columns of the table by name; the trades and work orders have the
      // record number the CSV leaves out: the row's place in its file.
      std::map<std::string, size_t> at;
      for (size_t c = 0; c < shape.columns.size(); ++c) at[shape.columns[c].name] = c;
      if (header[0] != "record") {
        EXPECT_EQ(stored[0], std::to_string(r)) << shape.name;
      }
      ASSERT_EQ(rows[r].fields.size(), header.size());
      for (size_t c = 0; c < header.size(); ++c) {
        ASSERT_TRUE(at.count(header[c])) << shape.name << " has no column " << header[c];
        size_t column = at[header[c]];
        EXPECT_TRUE(SameValue(shape.columns[column].type, rows[r].fields[c], stored[column]))
            << shape.name << " row " << r << " " << header[c] << ": CSV '" << rows[r].fields[c]
            << "', table '" << stored[column].value_or("NULL") << "'";
      }
    }
  }
}

TEST_F(ZolsyncTest, TablesHoldEveryColumnOfEveryRowOfTheExport) {
  FixturePlant plant = testing::SmallPlant();
  plant.WriteTo(Folder());
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    files[entry.path().filename().string()] = testing::ReadFileBytes(entry.path().string());
  }
  RunResult r = Sync();
  std::map<std::string, std::string> after;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    after[entry.path().filename().string()] = testing::ReadFileBytes(entry.path().string());
  }
  EXPECT_EQ(after, files) << "the data folder changed";
  // Part 2's last lubrication 99999 is no date: synced, named, status 1.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("parts record 2: lubrication_last 99999 is no date"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.Shows("plant NORTH synced: 13 rows added, 0 changed, 0 removed")) << r.out;
  ExpectTablesMatchExport("NORTH", Folder());

  // A few values worked out by hand: 91173 is 22 Jun 1991, its inspection
  // cycle of 90 days makes it due on day 263, 20 Sep 1991; the replacement
  // is blocked out (cycle 0): no due day; the texts as stored, in UTF-8.
  Database db = Db();
  QueryResult part = db.Run(
      "SELECT inspection_last::text, inspection_due::text, replacement_due IS NULL,"
      " description, lubrication_comment_1, lubrication_comment_2, units_to_date::text"
      " FROM parts WHERE plant = 'NORTH' AND record = 1");
  ASSERT_EQ(part.rows(), 1);
  EXPECT_EQ(part.Text(0, 0), "1991-06-22");
  EXPECT_EQ(part.Text(0, 1), "1991-09-20");
  EXPECT_EQ(part.Text(0, 2), "t");
  EXPECT_EQ(part.Text(0, 3), "O'Br\\en\"; DROP");
  // The tab is the PC's graphic character of byte 9, a white circle.
  EXPECT_EQ(part.Text(0, 4), "'); DELETE FROM parts;--\u25CB\u2500\u00fc");
  EXPECT_EQ(part.Text(0, 5), "\\N");
  EXPECT_EQ(part.Text(0, 6), "250.25");
  // Bytes 1 to 40 and 241 to 255 of part 3's comments: the PC's glyphs.
  QueryResult bytes = db.Run(
      "SELECT left(inspection_comment_1, 3), right(lubrication_comment_3, 2),"
      " length(lubrication_comment_3) FROM parts WHERE plant = 'NORTH' AND record = 3");
  EXPECT_EQ(bytes.Text(0, 0), "\u263A\u263B\u2665");
  EXPECT_EQ(bytes.Text(0, 1), "\u25A0\u00A0");
  EXPECT_EQ(bytes.Whole(0, 2), 15);
  QueryResult equipment =
      db.Run("SELECT department, comment_2 FROM equipment WHERE plant = 'NORTH' AND record = 1");
  EXPECT_EQ(equipment.Text(0, 0), "A;B'C");
  EXPECT_EQ(equipment.Text(0, 1), "\u263A\u263B\u2302\u25A0\u00A0");
  QueryResult types = db.Run(
      "SELECT data_type FROM information_schema.columns WHERE table_name = 'parts' AND"
      " column_name IN ('inspection_due', 'inspection_cycle', 'percent_wear', 'description')"
      " ORDER BY column_name");
  ASSERT_EQ(types.rows(), 4);
  EXPECT_EQ(types.Text(0, 0), "text");     // description
  EXPECT_EQ(types.Text(1, 0), "numeric");  // inspection_cycle
  EXPECT_EQ(types.Text(2, 0), "date");     // inspection_due
  EXPECT_EQ(types.Text(3, 0), "integer");  // percent_wear
  QueryResult plants = db.Run(
      "SELECT today::text, parts_bytes, synced_by LIKE 'zolsync %' FROM plants WHERE name = "
      "'NORTH'");
  ASSERT_EQ(plants.rows(), 1);
  EXPECT_EQ(plants.Text(0, 0), "1991-06-22");
  EXPECT_EQ(plants.Whole(0, 1), 3 * 564);
  EXPECT_EQ(plants.Text(0, 2), "t");
}

TEST_F(ZolsyncTest, AReSyncWritesOnlyTheRowsThatChanged) {
  FixturePlant plant = testing::SmallPlant();
  plant.WriteTo(Folder());
  ASSERT_EQ(Sync().status, 1);
  Database db = Db();
  PlantDump before = DumpPlant(db, "NORTH");
  std::map<std::string, std::vector<std::string>> writers;
  for (const TableShape& shape : PlantTableShapes()) {
    writers[shape.name] = Writers(db, shape.name, "NORTH");
  }

  RunResult unchanged = Sync();
  EXPECT_TRUE(unchanged.Shows("plant NORTH synced: 0 rows added, 0 changed, 0 removed"))
      << unchanged.out;
  for (const TableShape& shape : PlantTableShapes()) {
    EXPECT_EQ(Writers(db, shape.name, "NORTH"), writers[shape.name]) << shape.name << " rewritten";
  }

  // Part 3 inspected on day 200 (19 Jul 1991): due on day 290, 17 Oct 1991.
  plant.parts[2].last_inspection_date = 91200;
  plant.WriteTo(Folder());
  RunResult changed = Sync();
  EXPECT_TRUE(changed.Shows("plant NORTH synced: 0 rows added, 1 changed, 0 removed"))
      << changed.out;
  PlantDump after = DumpPlant(db, "NORTH");
  for (const TableShape& shape : PlantTableShapes()) {
    std::vector<std::string> now = Writers(db, shape.name, "NORTH");
    ASSERT_EQ(now.size(), writers[shape.name].size());
    for (size_t row = 0; row < now.size(); ++row) {
      bool the_changed_part = shape.name == "parts" && row == 2;
      EXPECT_EQ(now[row] != writers[shape.name][row], the_changed_part) << shape.name << row;
      if (!the_changed_part) {
        EXPECT_EQ(after[shape.name][row], before[shape.name][row]);
      }
    }
  }
  std::vector<SqlValue> expected = before["parts"][2];
  std::map<std::string, size_t> at;
  const TableShape& parts = PlantTableShapes()[1];
  for (size_t c = 0; c < parts.columns.size(); ++c) at[parts.columns[c].name] = c;
  expected[at["inspection_last"]] = "1991-07-19";
  expected[at["inspection_due"]] = "1991-10-17";
  EXPECT_EQ(after["parts"][2], expected);

  plant.parts[2].record_marker = "   ";  // deleted
  plant.parts[2].deleted_flag = 1;
  plant.WriteTo(Folder());
  RunResult removed = Sync();
  EXPECT_TRUE(removed.Shows("plant NORTH synced: 0 rows added, 0 changed, 1 removed"))
      << removed.out;
  EXPECT_EQ(DumpTable(db, parts, "NORTH").size(), 2u);
}

// A plant of `n` parts that syncs for long enough to be cut short, and the
// same plant after a day's work: every part changed, the last removed, new
// history.
FixturePlant LargePlant(int n, bool worked) {
  FixturePlant plant = testing::SmallPlant(n);
  plant.parts[1].last_lubrication_date = 91152;
  if (worked) {
    for (PartRecord& part : plant.parts) part.last_inspection_date = 91174;
    plant.parts.back().record_marker = "   ";
    plant.parts.back().deleted_flag = 1;
    for (int k = 1; k <= n / 4; ++k) plant.history.push_back(testing::FixtureHistory(k));
  }
  return plant;
}

// Runs zolsync and ends it after `delay_ms` by `interrupt` (a kill, or the
// server stopped); the program's status.
template <typename Interrupt>
int SyncInterrupted(const testing::Command& command, int delay_ms, Interrupt interrupt) {
  testing::LiveProgram sync(command);
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  return interrupt(sync);
}

class ZolsyncCutShortTest : public ZolsyncTest {
 protected:
  // Syncs both states once, cleanly, for their dumps, and says how long a
  // sync from one to the other takes.
  void SetUp() override {
    ZolsyncTest::SetUp();
    if (IsSkipped()) return;
    states_[0] = LargePlant(kParts, false);
    states_[1] = LargePlant(kParts, true);
    Database db = Db();
    for (int s = 0; s < 2; ++s) {
      states_[s].WriteTo(Folder());
      auto start = std::chrono::steady_clock::now();
      RunResult r = Sync();
      ASSERT_EQ(r.status, 0) << r.err;
      sync_ms_ = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
      dumps_[s] = DumpPlant(db, "NORTH");
    }
    ASSERT_NE(dumps_[0], dumps_[1]);
    current_ = 1;
  }

  // The state the tables show: 0 or 1, -1 for a mix.
  int StateShown() {
    Database db = Db();
    PlantDump now = DumpPlant(db, "NORTH");
    if (now == dumps_[0]) return 0;
    if (now == dumps_[1]) return 1;
    return -1;
  }

  static constexpr int kParts = 3000;
  FixturePlant states_[2];
  PlantDump dumps_[2];
  int current_ = 0;
  int sync_ms_ = 0;
};

TEST_F(ZolsyncCutShortTest, AKillAtAnyPointLeavesThePreviousStateOrTheNew) {
  std::mt19937 random(20270102);
  int rounds = 8 * testing::SweepScale();
  for (int round = 0; round < rounds; ++round) {
    int next = 1 - current_;
    states_[next].WriteTo(Folder());
    int delay = std::uniform_int_distribution<int>(0, sync_ms_ + 20)(random);
    SyncInterrupted(SyncCommand("NORTH", Folder(), server_->Url()), delay,
                    [](testing::LiveProgram& sync) { return sync.Kill(); });
    int shown = StateShown();
    ASSERT_TRUE(shown == current_ || shown == next) << "a mix after a kill at " << delay << " ms";
    RunResult r = Sync();
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(StateShown(), next) << "the run after the kill at " << delay << " ms";
    current_ = next;
  }
}

TEST_F(ZolsyncCutShortTest, TheServerStoppedMidSyncLeavesThePreviousStateOrTheNew) {
  std::mt19937 random(19910622);
  int rounds = 3 * testing::SweepScale();
  for (int round = 0; round < rounds; ++round) {
    int next = 1 - current_;
    states_[next].WriteTo(Folder());
    int delay = std::uniform_int_distribution<int>(0, sync_ms_)(random);
    int status = SyncInterrupted(SyncCommand("NORTH", Folder(), server_->Url()), delay,
                                 [this](testing::LiveProgram& sync) {
                                   server_->Stop("immediate");
                                   return sync.Finish();
                                 });
    // Synced before the stop, or refused in one line.
    EXPECT_TRUE(status == 0 || status == 2) << status;
    server_->Start();
    int shown = StateShown();
    ASSERT_TRUE(shown == current_ || shown == next) << "a mix after a stop at " << delay << " ms";
    RunResult r = Sync();
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(StateShown(), next);
    current_ = next;
  }
}

TEST_F(ZolsyncTest, PlantsSyncInParallelAndOnePlantTwiceIsSerialised) {
  FixturePlant north = LargePlant(2000, false);
  FixturePlant south = LargePlant(1500, true);
  north.WriteTo(Folder());
  ::mkdir(Folder("S").c_str(), 0755);
  south.WriteTo(Folder("S"));
  std::vector<std::unique_ptr<testing::LiveProgram>> runs;
  for (const auto& [plant, folder] :
       std::vector<std::pair<std::string, std::string>>{{"NORTH", Folder()},
                                                        {"SOUTH", Folder("S")},
                                                        {"NORTH", Folder()},
                                                        {"SOUTH", Folder("S")}}) {
    runs.push_back(
        std::make_unique<testing::LiveProgram>(SyncCommand(plant, folder, server_->Url())));
  }
  for (auto& run : runs) EXPECT_EQ(run->Finish(), 0) << run->err();
  // Of each pair one wrote the plant, the other found nothing to write.
  for (const char* plant : {"NORTH", "SOUTH"}) {
    int first_syncs = 0;
    for (auto& run : runs) {
      if (run->out().find(std::string("plant ") + plant + " synced: 0 rows") == std::string::npos &&
          run->out().find(std::string("plant ") + plant + " synced:") != std::string::npos) {
        ++first_syncs;
      }
    }
    EXPECT_EQ(first_syncs, 1) << plant;
  }
  ExpectTablesMatchExport("NORTH", Folder());
  ExpectTablesMatchExport("SOUTH", Folder("S"));
}

TEST_F(ZolsyncTest, TheTablesOfEachEarlierVersionAreUpgraded) {
  LargePlant(3, false).WriteTo(Folder());
  for (int from : {1, 2}) {
    std::string database = "from_" + std::to_string(from);
    Db().Run("CREATE DATABASE " + database);
    Database db = Db(database);
    UpgradeSchema(db, from);
    ASSERT_EQ(SchemaVersionOf(db), from);
    // A plant synced by that version.
    db.Run("INSERT INTO plants (name, last_sync) VALUES ('OLD', now())");
    db.Run("INSERT INTO parts (plant, record, part_id, row_digest) VALUES ('OLD', 1, 'X0001', 0)");
    RunResult r = testing::RunCommand(SyncCommand("NORTH", Folder(), server_->Url(database)));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SchemaVersionOf(db), 3);
    QueryResult indexes = db.Run(
        "SELECT count(*) FROM pg_indexes WHERE indexname IN ('parts_inspection_due',"
        " 'parts_lubrication_due', 'parts_replacement_due', 'history_pm_date')");
    EXPECT_EQ(indexes.Whole(0, 0), 4) << "from version " << from;
    QueryResult old = db.Run("SELECT part_id FROM parts WHERE plant = 'OLD'");
    ASSERT_EQ(old.rows(), 1);
    EXPECT_EQ(old.Text(0, 0), "X0001");
    ExpectTablesMatchExport("NORTH", Folder(), database);
  }
}

TEST_F(ZolsyncTest, TablesOfANewerVersionAreRefused) {
  Database db = Db();
  UpgradeSchema(db);
  db.Run("UPDATE zolsync_schema SET version = 4");
  LargePlant(3, false).WriteTo(Folder());
  RunResult r = Sync();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "zolsync: the database refused: the database's tables are of version 4, newer than "
            "this program's 3: sync with the newer program\n");
  EXPECT_EQ(db.Run("SELECT count(*) FROM plants").Whole(0, 0), 0);
}

TEST_F(ZolsyncTest, AHostilePlantNameIsStoredAsText) {
  const std::string name = "x'); DROP TABLE parts;-- \\ \"N\"";
  LargePlant(3, false).WriteTo(Folder());
  RunResult r = Sync(name);
  ASSERT_EQ(r.status, 0) << r.err;
  Database db = Db();
  QueryResult plants = db.Run("SELECT name FROM plants");
  ASSERT_EQ(plants.rows(), 1);
  EXPECT_EQ(plants.Text(0, 0), name);
  EXPECT_EQ(db.Run("SELECT count(*) FROM parts WHERE plant = $1", {name}).Whole(0, 0), 3);
  ExpectTablesMatchExport(name, Folder());
}

TEST_F(ZolsyncTest, ThePasswordNeverAppearsAndThePgVariablesWork) {
  Database db = Db();
  db.Run("CREATE ROLE zolpw LOGIN SUPERUSER PASSWORD 'Sw0rdfish-9'");
  LargePlant(3, false).WriteTo(Folder());
  std::string port = std::to_string(server_->port());
  struct Refused {
    std::string database;
    std::string secret;
    std::string said;  // part of the one line
  };
  const Refused kRefused[] = {
      {"postgresql://zolpw:Wr0ng-pass@127.0.0.1:" + port + "/postgres", "Wr0ng-pass",
       "password authentication failed for user \"zolpw\""},
      {"postgresql://zolpw:Sw0rd%zzfish@127.0.0.1:" + port + "/postgres", "Sw0rd",
       "invalid percent-encoded token"},
      {"host=127.0.0.1 port=" + port + " user=zolpw password='Bad pass!' dbname=postgres",
       "Bad pass!", "password authentication failed"},
      {"postgresql://zol:Sw0rdfish-9@127.0.0.1:" + port + "/no_such_db", "Sw0rdfish-9",
       "database \"no_such_db\" does not exist"},
  };
  for (const Refused& refused : kRefused) {
    RunResult r = testing::RunCommand(SyncCommand("NORTH", Folder(), refused.database));
    EXPECT_EQ(r.status, 2) << refused.database;
    EXPECT_EQ(r.err.find(refused.secret), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("zolsync: the database refused: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(refused.said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
  }

  std::string passfile = dir_ / "pgpass";
  testing::WriteFileBytes(passfile, "127.0.0.1:" + port + ":*:zolpw:Sw0rdfish-9\n");
  ::chmod(passfile.c_str(), 0600);
  testing::Command with_passfile =
      SyncCommand("NORTH", Folder(), "postgresql://zolpw@127.0.0.1:" + port + "/postgres");
  with_passfile.env["PGPASSFILE"] = passfile;
  RunResult r = testing::RunCommand(with_passfile);
  EXPECT_EQ(r.status, 0) << r.err;

  testing::Command from_variables(
      {testing::ProgramPath("zolsync"), "--plant", "SOUTH", "--today", "22JUN91", Folder()});
  from_variables.env = {{"PGHOST", "127.0.0.1"},
                        {"PGPORT", port},
                        {"PGUSER", "zolpw"},
                        {"PGPASSWORD", "Sw0rdfish-9"},
                        {"PGDATABASE", "postgres"}};
  r = testing::RunCommand(from_variables);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(db.Run("SELECT count(*) FROM plants").Whole(0, 0), 2);
}

TEST(ZolsyncCommandLineTest, RefusesWhatItCannotFollow) {
  testing::TempDir dir;
  ::mkdir((dir / "C").c_str(), 0755);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const Case kCases[] = {
      {{"C"}, 64, "--plant NAME is required"},
      {{"--plant", "", "C"}, 64, "must be 1 to 200 bytes"},
      {{"--plant", "A\tB", "C"}, 64, "control character"},
      {{"--plant", "A\xFF", "C"}, 64, "not UTF-8"},
      {{"--plant", "A"}, 64, ""},
      {{"--plant", "A", "--bogus", "C"}, 64, "bogus"},
      {{"--plant", "A", "--today", "31FEB91", "C"}, 64, "option --today: "},
      {{"--plant", "A", dir / "none"}, 2, "zolsync: "},
      {{"--plant", "A", "C"}, 2, "holds no data files of the PM system"},
  };
  for (const Case& c : kCases) {
    testing::Command command({testing::ProgramPath("zolsync")});
    command.argv.insert(command.argv.end(), c.args.begin(), c.args.end());
    command.workdir = dir.path();
    // No server is asked: each is refused before a connection.
    command.env["PGHOST"] = "/nonexistent";
    RunResult r = testing::RunCommand(command);
    EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zol
