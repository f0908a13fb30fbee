// An export taken while report 11 NEW issues its work orders on the full
// data set reads a consistent state: the parts whose flags hold an order
// number are exactly the orders of work_orders.csv, each with its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/csv.h"
#include "tests/reliability_harness.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

std::vector<CsvRow> Rows(const std::string& path) {
  std::vector<CsvRow> rows;
  long line = 0;
  std::string error;
  EXPECT_TRUE(ReadCsv(ReadFileBytes(path), &rows, &line, &error)) << path << ": " << error;
  if (!rows.empty()) rows.erase(rows.begin());  // the header
  return rows;
}

// Part identifier -> the order number its flags hold (a flag above 1).
std::map<std::string, long> OpenOrdersOfParts(const std::string& path) {
  std::map<std::string, long> open;
  for (const CsvRow& row : Rows(path)) {
    // inspection_flag, lubrication_flag and replacement_flag are columns 9, 13 and 17.
    for (size_t column : {8u, 12u, 16u}) {
      long flag = std::stol(row.fields.at(column));
      if (flag > 1) open[row.fields.at(1)] = flag;
    }
  }
  return open;
}

std::map<std::string, long> Orders(const std::string& path) {
  std::map<std::string, long> orders;
  for (const CsvRow& row : Rows(path)) orders[row.fields.at(1)] = std::stol(row.fields.at(0));
  return orders;
}

TEST(ExportDuringReportTest, AnExportWhileReport11IssuesItsOrdersIsConsistent) {
  TempDir dir;
  RunResult made = RunProgram("zoldataset", "", dir.path(), {}, -1, {dir / "C"});
  ASSERT_EQ(made.status, 0) << made.err;
  testing::LiveProgram report("zolmnu", dir.path(),
                              {{"ZOL_DRIVE_C", dir / "C"}, {"ZOL_PRINTER", dir / "printer.out"}});
  report.Send("\n22JUN91\nC\nR\n11\nNEW\n");
  ASSERT_TRUE(report.WaitFor("PARTS TO BE MAINTAINED ARE BEING SELECTED NOW"));
  int exports = 0, while_issuing = 0;
  size_t last_count = 0;
  for (; exports < 20; ++exports) {
    std::string out = dir / ("export" + std::to_string(exports));
    std::filesystem::create_directories(out);
    RunResult r = RunProgram("zolexport", "", dir.path(), {{"ZOL_DRIVE_C", dir / "C"}}, -1,
                             {"--today", "22JUN91", "--out", out, "C"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto orders = Orders(out + "/work_orders.csv");
    EXPECT_EQ(OpenOrdersOfParts(out + "/parts.csv"), orders) << "export " << exports;
    if (orders.size() > 0 && orders.size() < 32000) ++while_issuing;
    last_count = orders.size();
    if (last_count == 32000) break;
  }
  report.Send("Q\n");
  EXPECT_EQ(report.Finish(), 0);
  std::printf("exports: %d, %d of them while the orders were being issued\n", exports + 1,
              while_issuing);
}

}  // namespace
}  // namespace zol
