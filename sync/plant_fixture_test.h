// The data files of a plant for the tests of the sync, made through the
// record layouts: a few pieces of equipment, parts and history records,
// two trades, a work order and a return, with texts that SQL built by hand would
// stumble over, or larger plants of n parts for the kill tests.
#ifndef ZOL_SYNC_PLANT_FIXTURE_TEST_H_
#define ZOL_SYNC_PLANT_FIXTURE_TEST_H_

#include <cstdio>
#include <string>
#include <vector>

#include "base/records.h"
#include "tests/testing.h"

namespace zol {
namespace testing {

// Texts a sync must store as they are: quotes, a backslash, a semicolon,
// SQL, a tab, COPY's own \N and \., and code page 437's box rule and u-umlaut (0xC4, 0x81).
inline const std::string kHostileDescription = "O'Br\\en\"; DROP";
inline const std::string kHostileComment = "'); DELETE FROM parts;--\t\xC4\x81";

struct FixturePlant {
  std::vector<EquipmentRecord> equipment;
  std::vector<PartRecord> parts;
  std::vector<HistoryRecord> history;
  std::vector<TradeRecord> trades;
  std::vector<WorkOrderRecord> work_orders;
  std::vector<ReturnRecord> returns;

  template <typename Record>
  static std::string Bytes(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& record : records) bytes += record.Encode();
    return bytes;
  }
  void WriteTo(const std::string& folder) const {
    WriteFileBytes(folder + "/" + kEquipmentFile, Bytes(equipment));
    WriteFileBytes(folder + "/" + kPartsFile, Bytes(parts));
    WriteFileBytes(folder + "/" + kHistoryFile, Bytes(history));
    WriteFileBytes(folder + "/" + kTradeFile, Bytes(trades));
    WriteFileBytes(folder + "/" + kWorkOrderFile, Bytes(work_orders));
    WriteFileBytes(folder + "/" + kReturnsFile, Bytes(returns));
  }
};

inline std::string Numbered(const char* letter, int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%04d", letter, k);
  return text;
}

inline EquipmentRecord FixtureEquipment(int k) {
  EquipmentRecord e;
  e.record_marker = kActiveMarker;
  e.equipment_id = Numbered("E", k);
  e.equipment_description = "PUMP " + std::to_string(k);
  e.department = "MAINT";
  e.purchase_date = 91173;  // 22 Jun 1991
  e.warranty_days = 365;
  e.warranty_units = 1000.5f;
  e.parts_attached = 1;
  e.equipment_comments = {"FIRST", "", "", "LAST"};
  return e;
}

inline PartRecord FixturePart(int k) {
  PartRecord p;
  p.record_marker = kActiveMarker;
  p.part_id = Numbered("P", k);
  p.part_description = "BEARING " + std::to_string(k);
  p.equipment_id = Numbered("E", k);
  p.pm_basis = "D";
  p.trade_craft = "MECH";
  p.inspection_cycle = 90;
  p.last_inspection_date = 91173;  // due 91263, 20 Sep 1991
  p.lubrication_cycle = 30.5f;
  p.last_lubrication_date = 91152;
  p.replacement_cycle = 0;  // blocked out: no due day
  p.last_replacement_date = 91001;
  p.inspection_flag = 1;
  p.percent_wear = 12;
  p.units_to_date = 250.25f;
  p.inspection_comments = {"CHECK", "", "", ""};
  return p;
}

inline HistoryRecord FixtureHistory(int k) {
  HistoryRecord h;
  h.equipment_id = Numbered("E", k);
  h.part_id = Numbered("P", k);
  h.pm_date = 91100;
  h.pm_type = "I";
  h.percent_wear = 5;
  h.man_hours = 2.5f;
  return h;
}

// A plant of `n` equipment, parts and history records, two trades, one
// work order and one return; the first part and equipment carry the hostile texts, the
// second part a last date that is no date.
inline FixturePlant SmallPlant(int n = 3) {
  FixturePlant plant;
  for (int k = 1; k <= n; ++k) {
    plant.equipment.push_back(FixtureEquipment(k));
    plant.parts.push_back(FixturePart(k));
    plant.history.push_back(FixtureHistory(k));
  }
  plant.parts[0].part_description = kHostileDescription;
  plant.parts[0].lubrication_comments = {kHostileComment, "\\N", "\\.", ""};
  plant.equipment[0].department = "A;B'C";
  plant.equipment[0].equipment_comments[1] = "\x01\x02\x7F\xFE\xFF";  // binary, no NUL
  if (n >= 2) plant.parts[1].last_lubrication_date = 99999;           // a day of no year
  if (n >= 3) {
    // Every byte but zero, 1 to 255 in order, over seven of the third part's
    // comment lines of 40 (no line ends in a blank, which would be cut).
    CommentLines* lines[] = {&plant.parts[2].inspection_comments,
                             &plant.parts[2].lubrication_comments,
                             &plant.parts[2].replacement_comments};
    for (CommentLines* kind : lines) *kind = CommentLines{};
    for (int byte = 1; byte <= 255; ++byte) {
      int line = (byte - 1) / 40;
      (*lines[line / 4])[static_cast<size_t>(line % 4)] += static_cast<char>(byte);
    }
  }
  TradeRecord mech;
  mech.trade_craft = "MECH";
  mech.hourly_rate = 42.75f;
  TradeRecord elec;
  elec.trade_craft = "ELEC";
  elec.hourly_rate = 50;
  plant.trades = {mech, elec};
  WorkOrderRecord order;
  order.part_id = "P0001";
  order.equipment_id = "E0001";
  order.part_description = kHostileDescription;
  order.pm_basis = "D";
  order.inspection_flag = 1001;
  order.sequence_number = 1001;
  order.trade_craft = "MECH";
  order.work_comments = {"DO IT", "", "", ""};
  plant.work_orders = {order};
  ReturnRecord done;
  done.record_marker = kReturnMarker;
  done.order_flag = -1001;  // a re-active order
  done.part_id = "P0001";
  done.pm_type = "I";
  done.date_done = 91172;
  done.man_hours = 1.75f;
  done.note = kHostileComment + " \\ 'quoted' ; \\.";
  done.person = "Ann O'Neil";
  done.address = "127.0.0.1";
  done.recorded_at = "1991-06-21T14:05:00Z";
  done.state = kReturnWaiting;
  plant.returns = {done};
  return plant;
}

}  // namespace testing
}  // namespace zol

#endif  // ZOL_SYNC_PLANT_FIXTURE_TEST_H_
