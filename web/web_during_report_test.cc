// The overview served while report 11 NEW issues its work orders on the
// full data set shows one consistent state every time: the PM flags that
// hold an order number count as many orders as the run has stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>

#include "tests/reliability_harness.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace testing {
namespace {

using zol::testing::RunProgram;
using zol::testing::RunResult;
using zol::testing::TempDir;

long Count(const std::string& html, const std::string& name) {
  std::smatch match;
  std::regex pattern("<th>" + name + "</th><td class=\"count\">(?:<a [^>]*>)?([0-9]+)");
  return std::regex_search(html, match, pattern) ? std::stol(match[1]) : -1;
}

TEST(WebDuringReportTest, EveryPageWhileReport11IssuesItsOrdersIsConsistent) {
  TempDir dir;
  RunResult made = RunProgram("zoldataset", "", dir.path(), {}, -1, {dir / "C"});
  ASSERT_EQ(made.status, 0) << made.err;
  ServerProcess server({"--listen", "127.0.0.1:0", "--today", "22JUN91", dir / "C"});
  ASSERT_GT(server.port(), 0) << server.err();
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(20, 0);
  auto before = client.Get("/");
  ASSERT_TRUE(before);
  ASSERT_EQ(Count(before->body, "Open work orders"), 0);

  zol::testing::LiveProgram report(
      "zolmnu", dir.path(), {{"ZOL_DRIVE_C", dir / "C"}, {"ZOL_PRINTER", dir / "printer.out"}});
  report.Send("\n22JUN91\nC\nR\n11\nNEW\n");
  ASSERT_TRUE(report.WaitFor("PARTS TO BE MAINTAINED ARE BEING SELECTED NOW"));
  int loads = 0, while_issuing = 0;
  for (; loads < 40; ++loads) {
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200) << page->body;
    long open = Count(page->body, "Open work orders");
    long stored = Count(page->body, "Work orders of the last scheduled run");
    EXPECT_EQ(open, stored) << "load " << loads;
    if (stored > 0 && stored < 32000) ++while_issuing;
    if (stored == 32000) break;
  }
  report.Send("Q\n");
  EXPECT_EQ(report.Finish(), 0);
  std::printf("pages: %d, %d of them while the orders were being issued\n", loads + 1,
              while_issuing);
}

}  // namespace
}  // namespace testing
}  // namespace web
}  // namespace zol
