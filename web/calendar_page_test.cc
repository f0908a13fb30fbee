// The calendar of a month and the due list of one day, on a plant written
// straight through the record layouts: twelve parts whose inspections fall
// due on 20 JAN 1991 (last 10 JAN 91, every 10 days), today 15 JAN 1991.
#include <gtest/gtest.h>

#include <regex>

#include "web/pages/pages.h"

namespace zol {
namespace web {
namespace {

using Params = std::multimap<std::string, std::string>;

std::shared_ptr<const Plant> TwelveOnOneDay() {
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "E0001";
  e.equipment_description = "PUMP HOUSE";
  e.department = "ASSY";
  Snapshot snapshot;
  snapshot.files[kEquipmentFile] = e.Encode();
  std::string parts;
  for (int i = 1; i <= 12; ++i) {
    PartRecord p;
    p.record_marker = "PM$";
    p.part_id = "P00" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    p.part_description = "PART " + std::to_string(i);
    p.equipment_id = "E0001";
    p.trade_craft = "MECH";
    p.inspection_cycle = 10;
    p.last_inspection_date = 91010;
    parts += p.Encode();
  }
  snapshot.files[kPartsFile] = parts;
  return std::make_shared<Plant>(std::move(snapshot), 91015);
}

TEST(CalendarPageTest, ADayShowsTenWithTheEquipmentAndLinksTheRest) {
  std::shared_ptr<const Plant> plant = TwelveOnOneDay();
  PageContext context{*plant, plant, true, "http://127.0.0.1:1", 14, false, "", false};
  Reply month = CalendarPage(context, Query(Params{{"month", "1991-01"}}));
  std::string day = month.body.substr(month.body.find("datetime=\"1991-01-20\""));
  day = day.substr(0, day.find("</td>"));
  std::regex item("<li>");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(day.begin(), day.end(), item), std::sregex_iterator()),
      10);
  EXPECT_NE(day.find("<a href=\"/parts/P0001\">P0001</a> PART 1 (E0001 PUMP HOUSE) inspection"),
            std::string::npos)
      << day;
  EXPECT_EQ(day.find("P0011"), std::string::npos);
  EXPECT_NE(day.find("<li class=\"more\"><a href=\"/due?day=1991-01-20\">and 2 more</a></li>"),
            std::string::npos)
      << day;

  Reply list = DuePage(context, Query(Params{{"day", "1991-01-20"}}));
  EXPECT_NE(list.body.find("<p id=\"due-count\">12 PMs fall due on"), std::string::npos);
  EXPECT_NE(list.body.find("/parts/P0012"), std::string::npos);
  EXPECT_THROW(DuePage(context, Query(Params{{"day", "20JAN91"}})), Refusal);
}

}  // namespace
}  // namespace web
}  // namespace zol
