#include "web/history_view.h"

#include <gtest/gtest.h>

namespace zol {
namespace web {
namespace {

// A stacked plot by trade shows the eight largest trades and "other".
TEST(HistoryViewTest, ThePlotTakesTheEightLargestTradesAndOther) {
  std::map<std::string, double> hours;
  EXPECT_EQ(PlotTrades(hours), std::vector<std::string>());
  for (int i = 1; i <= 8; ++i) hours["T" + std::to_string(i)] = i;
  std::vector<std::string> eight = PlotTrades(hours);
  EXPECT_EQ(eight, (std::vector<std::string>{"T8", "T7", "T6", "T5", "T4", "T3", "T2", "T1"}))
      << "eight trades: no other";
  hours["A"] = 4.5;
  hours["B"] = 0.5;
  EXPECT_EQ(PlotTrades(hours),
            (std::vector<std::string>{"T8", "T7", "T6", "T5", "A", "T4", "T3", "T2", "other"}));
}

}  // namespace
}  // namespace web
}  // namespace zol
