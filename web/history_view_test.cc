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

// The plot script gives a plot whole-number ticks when its JSON says
// "integer": counts have them, man-hours and cost do not; man-hours and
// cost are two plots, each with its own axis title.
TEST(HistoryViewTest, CountsAloneTakeWholeNumberTicks) {
  HistoryView view;
  view.months["1991-07"].count_by_kind[kInspection] = 3;
  view.months["1991-07"].hours_by_trade["MECH"] = 2.5;
  view.months["1991-07"].cost = 31.25f;
  EXPECT_NE(KindsPlot(view).find("\"integer\":true"), std::string::npos);
  for (const std::string& plot : {HoursPlot(view), CostPlot(view), HoursByTradePlot(view)}) {
    EXPECT_EQ(plot.find("integer"), std::string::npos) << plot;
  }
  EXPECT_NE(HoursPlot(view).find("\"yTitle\":\"man-hours\""), std::string::npos);
  EXPECT_NE(CostPlot(view).find("\"yTitle\":\"labour cost\""), std::string::npos);
  EXPECT_EQ(HoursPlot(view).find("cost"), std::string::npos);
}

}  // namespace
}  // namespace web
}  // namespace zol
