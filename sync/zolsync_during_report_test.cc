// A sync taken while report 11 NEW issues its work orders on the full data
// set copies a consistent state into the centre: the parts whose flags hold
// an order number are exactly the work orders of the table, each with its
// number.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "database/database.h"
#include "tests/postgres_server.h"
#include "tests/process.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::RunResult;

// Part identifier -> the order number of its flags (a flag above 1).
std::map<std::string, long> OpenOrdersOfParts(Database& db) {
  QueryResult rows = db.Run(
      "SELECT part_id, greatest(inspection_flag, lubrication_flag, replacement_flag)"
      " FROM parts WHERE plant = 'FULL'"
      " AND greatest(inspection_flag, lubrication_flag, replacement_flag) > 1");
  std::map<std::string, long> open;
  for (int i = 0; i < rows.rows(); ++i) open[rows.Text(i, 0)] = rows.Whole(i, 1);
  return open;
}

std::map<std::string, long> Orders(Database& db) {
  QueryResult rows =
      db.Run("SELECT part_id, sequence_number FROM work_orders WHERE plant = 'FULL'");
  std::map<std::string, long> orders;
  for (int i = 0; i < rows.rows(); ++i) orders[rows.Text(i, 0)] = rows.Whole(i, 1);
  return orders;
}

TEST(ZolsyncDuringReportTest, ASyncWhileReport11IssuesItsOrdersIsConsistent) {
  std::string missing = testing::PostgresMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::PostgresServer server;
  testing::TempDir dir;
  RunResult made = testing::RunProgram("zoldataset", "", dir.path(), {}, -1, {dir / "C"});
  ASSERT_EQ(made.status, 0) << made.err;
  testing::LiveProgram report("zolmnu", dir.path(),
                              {{"ZOL_DRIVE_C", dir / "C"}, {"ZOL_PRINTER", dir / "printer.out"}});
  report.Send("\n22JUN91\nC\nR\n11\nNEW\n");
  ASSERT_TRUE(report.WaitFor("PARTS TO BE MAINTAINED ARE BEING SELECTED NOW"));
  Database db(server.SocketSettings());
  int syncs = 0, while_issuing = 0;
  for (; syncs < 20; ++syncs) {
    RunResult r = testing::RunProgram(
        "zolsync", "", dir.path(), {{"ZOL_DRIVE_C", dir / "C"}}, -1,
        {"--database", server.Url(), "--plant", "FULL", "--today", "22JUN91", "C"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, long> orders = Orders(db);
    EXPECT_EQ(OpenOrdersOfParts(db), orders) << "sync " << syncs;
    if (!orders.empty() && orders.size() < 32000) ++while_issuing;
    if (orders.size() == 32000) break;
  }
  report.Send("Q\n");
  EXPECT_EQ(report.Finish(), 0);
  std::printf("syncs: %d, %d of them while the orders were being issued\n", syncs + 1,
              while_issuing);
}

}  // namespace
}  // namespace zol
