// The months ahead: every PM that falls due by its cycle within the
// horizon, each recurrence counted, with its expected man-hours and labour
// cost. A supervisor plans the crews' months from it.
//
// The recurrences of a scheduled PM (a cycle above 0):
//   - a PM that is due now (never done, late, marked due, or with an open
//     work order whose work is still to be done) falls due once today, and
//     again by its cycle counted from today, the earliest day it can be done;
//   - any other falls due on the day report 11 first finds it due, and again
//     by its cycle counted from each due day (the work taken as done then).
// Each kind is counted by itself: the larger job that report 11 lets take
// the place of a smaller one on the same day is not netted out.
//
// The expected man-hours of one PM: the average of the part's own history
// records of that kind; without any, the average of that kind over the
// parts of its trade; without any, unknown (counted as such, never as 0).
// The expected cost: those hours times the trade's hourly rate today.
#ifndef ZOL_WEB_FORECAST_H_
#define ZOL_WEB_FORECAST_H_

#include <map>
#include <string>
#include <vector>

#include "web/calendar.h"
#include "web/plant.h"

namespace zol {
namespace web {

inline constexpr int kForecastMonths = 12;
inline constexpr int kMostForecastMonths = 60;

struct ForecastFigures {
  long pms = 0;
  long unknown = 0;  // PMs whose man-hours no history tells
  double hours = 0;  // the expected man-hours of the others
  double cost = 0;   // their expected labour cost
  void Add(const ForecastFigures& other);
};

struct ForecastMonth {
  CivilDate month;           // day 1
  long first = 0, last = 0;  // serial days counted (the first month from today)
  ForecastFigures total;
  ForecastFigures by_kind[3];
  std::map<std::string, ForecastFigures> by_trade;                      // shown trade text
  std::map<std::string, std::map<int, ForecastFigures>> by_trade_kind;  // for the CSV
};

struct Forecast {
  std::vector<ForecastMonth> months;
  ForecastFigures total;
  std::map<std::string, ForecastFigures> by_trade;  // over the whole horizon
};

// `months` months from today's month on (at most 60; the last day the
// system holds, 31 Dec 2040, ends it sooner).
Forecast MakeForecast(const Plant& plant, int months);

// The trades of the parts, each once: `names` by index, `of_part` the index
// of each part's trade.
struct TradeIndex {
  std::vector<std::string> names;
  std::vector<int> of_part;
};
TradeIndex IndexTrades(const Plant& plant);

// Man-hours the history tells for one part's PM of one kind.
class ExpectedHours {
 public:
  explicit ExpectedHours(const Plant& plant);
  // The same with the plant's trades indexed already (IndexTrades).
  ExpectedHours(const Plant& plant, const TradeIndex& trades);
  // False when neither the part nor its trade has a record of that kind.
  bool Of(int part, KindIndex kind, double* hours) const;

 private:
  struct Mean {
    double sum = 0;
    long count = 0;
  };
  std::vector<Mean> part_means_;   // part index * 3 + kind
  std::vector<int> trade_of_;      // part index: its trade's index
  std::vector<Mean> trade_means_;  // trade index * 3 + kind
};

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_FORECAST_H_
