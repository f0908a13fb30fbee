// The months ahead against a small plant worked out by hand. Today is
// 15 JAN 1991; three months are asked for (15 JAN to 31 MAR 1991).
//   P0001 MECH: inspection every 30 days, last 10 JAN 91: due 09 FEB, again
//     11 MAR (10 APR is beyond); lubrication every 45 days, last 01 JAN 91:
//     due 15 FEB (01 APR is beyond); replacement blocked out.
//     History: inspections of 2:00 and 1:00, its own average 1.5 hours.
//   P0002 MECH: inspection every 365 days, last 20 JAN 90: due 20 JAN 91;
//     lubrication blocked out (its one lubrication of 3:00 stays history).
//     No inspection of its own: the MECH average of inspections, 1.5 hours.
//     P0001's lubrication has none of its own either: the MECH average of
//     lubrications, P0002's 3 hours.
//   P0003 ELEC: inspection every 30 days, order 1005 open since 05 JAN 91:
//     due now (today), then 14 FEB and 16 MAR counted from today. No ELEC
//     history at all: its man-hours are unknown.
// MECH costs 10.00 an hour, ELEC 20.00.
#include "web/forecast.h"

#include <gtest/gtest.h>

#include "web/api.h"
#include "web/open_orders.h"

namespace zol {
namespace web {
namespace {

using Params = std::multimap<std::string, std::string>;

PartRecord MakePart(const std::string& id, const std::string& trade, float cycles[3],
                    float lasts[3], int16_t inspection_flag = 0) {
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = id;
  p.part_description = "PART " + id;
  p.equipment_id = "E0001";
  p.trade_craft = trade;
  p.inspection_cycle = cycles[0];
  p.lubrication_cycle = cycles[1];
  p.replacement_cycle = cycles[2];
  p.last_inspection_date = lasts[0];
  p.last_lubrication_date = lasts[1];
  p.last_replacement_date = lasts[2];
  p.inspection_flag = inspection_flag;
  return p;
}

HistoryRecord MakeHistory(const std::string& part, const std::string& type, float hours) {
  HistoryRecord h;
  h.equipment_id = "E0001";
  h.part_id = part;
  h.pm_date = 90300;
  h.pm_type = type;
  h.man_hours = hours;
  return h;
}

Plant HandWorkedPlant() {
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "E0001";
  e.equipment_description = "PUMP HOUSE";
  e.department = "ASSY";
  float c1[3] = {30, 45, 0}, l1[3] = {91010, 91001, 0};
  float c2[3] = {365, 0, 0}, l2[3] = {90020, 0, 0};
  float c3[3] = {30, 0, 0}, l3[3] = {91005, 0, 0};
  TradeRecord mech, elec;
  mech.trade_craft = "MECH";
  mech.hourly_rate = 10;
  elec.trade_craft = "ELEC";
  elec.hourly_rate = 20;
  Snapshot snapshot;
  snapshot.files[kEquipmentFile] = e.Encode();
  snapshot.files[kPartsFile] = MakePart("P0001", "MECH", c1, l1).Encode() +
                               MakePart("P0002", "MECH", c2, l2).Encode() +
                               MakePart("P0003", "ELEC", c3, l3, 1005).Encode();
  snapshot.files[kHistoryFile] = MakeHistory("P0001", "I", 2).Encode() +
                                 MakeHistory("P0001", "I", 1).Encode() +
                                 MakeHistory("P0002", "L", 3).Encode();
  snapshot.files[kTradeFile] = mech.Encode() + elec.Encode();
  return Plant(std::move(snapshot), 91015);
}

struct Expected {
  long pms, unknown;
  double hours, cost;
  long inspections, lubrications, replacements;
  long mech_pms, elec_pms;
};

TEST(ForecastTest, MonthByMonthAgainstTheHandWorkedPlant) {
  Plant plant = HandWorkedPlant();
  Forecast forecast = MakeForecast(plant, 3);
  const std::vector<Expected> want = {
      {2, 1, 1.5, 15.0, 2, 0, 0, 1, 1},  // JAN: P0002 I (20th), P0003 I (today)
      {3, 1, 4.5, 45.0, 2, 1, 0, 2, 1},  // FEB: P0001 I and L, P0003 I
      {2, 1, 1.5, 15.0, 2, 0, 0, 1, 1},  // MAR: P0001 I, P0003 I
  };
  ASSERT_EQ(forecast.months.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const ForecastMonth& month = forecast.months[i];
    const Expected& w = want[i];
    EXPECT_EQ(month.month.month, static_cast<int>(i + 1));
    EXPECT_EQ(month.total.pms, w.pms) << i;
    EXPECT_EQ(month.total.unknown, w.unknown) << i;
    EXPECT_DOUBLE_EQ(month.total.hours, w.hours) << i;
    EXPECT_NEAR(month.total.cost, w.cost, 1e-6) << i;
    EXPECT_EQ(month.by_kind[kInspection].pms, w.inspections) << i;
    EXPECT_EQ(month.by_kind[kLubrication].pms, w.lubrications) << i;
    EXPECT_EQ(month.by_kind[kReplacement].pms, w.replacements) << i;
    EXPECT_EQ(month.by_trade.at("MECH").pms, w.mech_pms) << i;
    EXPECT_EQ(month.by_trade.at("ELEC").pms, w.elec_pms) << i;
    EXPECT_EQ(month.by_trade.at("ELEC").unknown, w.elec_pms) << "no ELEC history: unknown";
  }
  EXPECT_EQ(IsoText(FromSerial(forecast.months[0].first)), "1991-01-15");
  EXPECT_EQ(IsoText(FromSerial(forecast.months[2].last)), "1991-03-31");
  EXPECT_EQ(forecast.total.pms, 7);
  EXPECT_EQ(forecast.total.unknown, 3);
  EXPECT_DOUBLE_EQ(forecast.total.hours, 7.5);
}

TEST(ForecastTest, ExpectedHoursThePartsOwnThenItsTradesThenUnknown) {
  Plant plant = HandWorkedPlant();
  ExpectedHours expected(plant);
  double hours = -1;
  ASSERT_TRUE(expected.Of(0, kInspection, &hours));
  EXPECT_DOUBLE_EQ(hours, 1.5);  // its own 2:00 and 1:00
  ASSERT_TRUE(expected.Of(0, kLubrication, &hours));
  EXPECT_DOUBLE_EQ(hours, 3.0);  // MECH's lubrications: P0002's one
  ASSERT_TRUE(expected.Of(1, kInspection, &hours));
  EXPECT_DOUBLE_EQ(hours, 1.5);                       // MECH's inspections: P0001's two
  EXPECT_FALSE(expected.Of(2, kInspection, &hours));  // ELEC has no history
  EXPECT_FALSE(expected.Of(0, kReplacement, &hours));
}

TEST(ForecastTest, TheHorizonEndsWithTheLastDayTheSystemHolds) {
  Snapshot snapshot;
  Plant plant(std::move(snapshot), 140350);  // 15 DEC 2040
  Forecast forecast = MakeForecast(plant, 60);
  ASSERT_EQ(forecast.months.size(), 1u);
  EXPECT_EQ(forecast.months[0].month.year, 2040);
  EXPECT_EQ(forecast.months[0].month.month, 12);
}

// The CSV gives a row a month, trade and kind, with the hours as H:MM and
// the cost cut to the cent.
TEST(ForecastTest, TheCsvByMonthTradeAndKind) {
  auto plant = std::make_shared<const Plant>(HandWorkedPlant());
  Reply csv = ForecastCsv(plant, Query(Params{{"months", "2"}}));
  EXPECT_EQ(csv.type, "text/csv; charset=utf-8");
  std::string want =
      "month,trade,kind,pms,unknown_hours,expected_hours,expected_hours_minutes,expected_cost\r\n"
      "1991-01,ELEC,inspection,1,1,0.00,0:00,0.00\r\n"
      "1991-01,MECH,inspection,1,0,1.50,1:30,15.00\r\n"
      "1991-02,ELEC,inspection,1,1,0.00,0:00,0.00\r\n"
      "1991-02,MECH,inspection,1,0,1.50,1:30,15.00\r\n"
      "1991-02,MECH,lubrication,1,0,3.00,3:00,30.00\r\n";
  EXPECT_EQ(csv.body, want);
  EXPECT_THROW(ForecastCsv(plant, Query(Params{{"months", "61"}})), Refusal);
}

TEST(OpenOrdersTest, AnIssuedOrderIsNotWorkDone) {
  Plant plant = HandWorkedPlant();
  OrderState order = OrderOf(plant.parts()[2].pm[kInspection], plant.today());
  EXPECT_EQ(order.number, 1005);
  EXPECT_FALSE(order.reactive);
  EXPECT_EQ(order.days_open, 10);  // 05 JAN to 15 JAN
  EXPECT_EQ(OrderText(order), "order 1005 issued 05 JAN 1991, open 10 days");
  Schedule reactive;
  reactive.flag = -1234;
  reactive.last = 91015;
  EXPECT_EQ(OrderText(OrderOf(reactive, 91016)),
            "re-active order 1234 issued 15 JAN 1991, open 1 day");
  EXPECT_EQ(LastCell(reactive, 91015), "re-active order 1234 issued 15 JAN 1991, open 0 days");
  Schedule marked_due;  // flag 1: due, no order yet; its last date is work done
  marked_due.flag = 1;
  marked_due.last = 91010;
  EXPECT_EQ(OrderOf(marked_due, 91015).number, 0);
  EXPECT_EQ(LastCell(marked_due, 91015), "<time datetime=\"1991-01-10\">10 JAN 1991</time>");
  EXPECT_EQ(LastCell(Schedule(), 91015), "never");

  std::vector<OpenOrder> orders = OpenOrders(plant, 9);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].part, 2);
  EXPECT_TRUE(orders[0].late) << "open 10 days, late after 9";
  EXPECT_FALSE(orders[0].in_last_run) << "PM$REPRT.DAT holds no order";
  EXPECT_FALSE(OpenOrders(plant, 10)[0].late);
}

}  // namespace
}  // namespace web
}  // namespace zol
