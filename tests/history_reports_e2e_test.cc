// The reports on the history reached from the main menu: zolmnu hands over
// to zolrpt, the history file is sorted on disk, the trade table is kept,
// and the way back ejects the last page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/records.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

// n must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Encodes one history record for part P0001 on PRESS. The same helper builds the file before the
// run and the one expected after it, so comparing the two shows only a change of order or a
// damaged record.
std::string Done(float pm_date, const std::string& pm_type, float man_hours) {
  HistoryRecord record;
  record.equipment_id = "PRESS";
  record.part_id = "P0001";
  record.pm_date = pm_date;
  record.pm_type = pm_type;
  record.man_hours = man_hours;
  return record.Encode();
}

TEST(HistoryReportsEndToEndTest, DetailedHistoryAndCostThroughTheMenus) {
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directories(dir / "C"));
  PartRecord cylinder;
  cylinder.record_marker = "PM$";
  cylinder.part_id = "P0001";
  cylinder.part_description = "MAIN CYLINDER";
  cylinder.equipment_id = "PRESS";
  cylinder.pm_basis = "D";
  cylinder.trade_craft = "WELD";
  EquipmentRecord press;
  press.record_marker = "PM$";
  press.equipment_id = "PRESS";
  press.equipment_description = "HYDRAULIC PRESS";
  press.department = "MAINT";
  // One slot names both the part and the equipment, since each is the first record of its own
  // file; the third column stays blank.
  IndexRecord slot{"P0001", "PRESS", ""};
  WriteFileBytes(dir / "C/PM$PARTS.DAT", cylinder.Encode());
  WriteFileBytes(dir / "C/PM$EQUIP.DAT", press.Encode());
  WriteFileBytes(dir / "C/PM$INDEX.DAT", slot.Encode());
  // 22JUN91 (day 173) before 10JAN91.
  WriteFileBytes(dir / "C/PM$HISTY.DAT", Done(91173, "I", 2.5f) + Done(91010, "L", 0.5f));

  // Report 53 for all the history; report 23 adding trade WELD at 10.00
  // (typed as ID 9) for part p0001; back to the main menu and out.
  RunResult r =
      RunProgram("zolmnu", "\n22JUN91\nC\nR\n53\n\n23\n9\nweld\n10\n\np0001\n\nq\nno\n", dir.path(),
                 {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}});
  // Stops the test here on a failed run, because the files and the printout checked below would
  // mean nothing.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Shows("SORTING HISTORY FILE - THIS IS A TIME CONSUMING PROCESS"));

  // The same two records must come back in date order, day 91010 before day 91173, with no byte of
  // either changed.
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$HISTY.DAT"), Done(91010, "L", 0.5f) + Done(91173, "I", 2.5f));
  // The trade file did not exist before the run, so it must now hold exactly this one record: the
  // answer "weld" in upper case, with the typed 10 as its rate.
  TradeRecord weld;
  weld.trade_craft = "WELD";
  weld.hourly_rate = 10;
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$TRADE.DAT"), weld.Encode());

  const std::string end = "\r\n";
  // Each rule character is one byte in the printout, so a rule of n characters adds n bytes to a
  // line.
  const std::string rule = "\xC4", double_rule = "\xCD";
  auto rules = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += rule;
    return s;
  };
  auto double_rules = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += double_rule;
    return s;
  };
  // Follows the sorted file, not the order it was written in. Dates are year times 1000 plus day
  // of the year: 91010 prints as 1 / 10 / 91 and 91173 as 6 / 22 / 91. Hours are split into hours
  // and minutes, so 0.5 prints as 0 : 30, 2.5 as 2 : 30, and their sum as 3 : 0.
  std::string report53 =
      "\f\r\nPAGE # 1 " + Blanks(6) + "DETAILED HISTORY FILE ACTIVITY REPORT #53" + Blanks(5) +
      "DATE 6 / 22 / 91 " + end + end + Blanks(9) +
      "EQUIPMENT   PART      PM  DATE     PM  TYPE   %WEAR   MAN HOURS" + end + Blanks(9) +
      rules(9) + Blanks(3) + rules(5) + Blanks(3) + rules(12) + Blanks(3) + rules(8) + Blanks(3) +
      rules(5) + Blanks(3) + rules(9) + end + end + Blanks(11) +
      "PRESS     P0001   1  / 10 / 91     LUBE      0 %     0   : 30 " + end + Blanks(11) +
      "PRESS     P0001   6  / 22 / 91     INSP      0 %     2   : 30 " + end + end + Blanks(63) +
      double_rules(9) + end + Blanks(55) + "TOTAL   3    : 0 " + end;
  std::string report23 =
      "\f\r\nPAGE # 1 " + Blanks(11) + "PARTS FINANCIAL ANALYSIS REPORT #23" + Blanks(6) +
      "DATE 6 / 22 / 91 " + end + end +
      "PART: PART DESCRIPTION     LAST PM DATE  MAN HOURS   TRADE   INVENTY   TOTAL " + end +
      "EQMT: EQUIPMNT DESCRIPTION     TYPE          RATE   EXPENSE  EXPENSE  EXPENSE" + end +
      "                            TRADE/CRAFT" + end + rules(5) + " " + rules(20) + " " +
      rules(12) + "  " + rules(9) + "  " + rules(7) + "  " + rules(7) + "  " + rules(7) + end +
      end +
      // 0.5 x 10 = 5 and 2.5 x 10 = 25.
      "P0001 MAIN CYLINDER        1  / 10 / 91   0   : 30     5.00     0.00     5.00" + end +
      "PRESS HYDRAULIC PRESS     " + Blanks(5) + "LUBE" + Blanks(6) + "   10.00" + end +
      Blanks(30) + "WELD  " + end + end +
      "P0001 MAIN CYLINDER        6  / 22 / 91   2   : 30    25.00     0.00    25.00" + end +
      "PRESS HYDRAULIC PRESS     " + Blanks(5) + "INSP" + Blanks(6) + "   10.00" + end +
      Blanks(30) + "WELD  " + end + end + Blanks(52) + double_rules(7) + "  " + double_rules(7) +
      "  " + double_rules(7) + end + Blanks(35) + "*** TOTAL COST:    30.00     0.00    30.00" +
      end;
  // Compares the whole printout: the two reports in the order they were asked for, then one more
  // form feed from the way back to the main menu.
  EXPECT_EQ(ReadFileBytes(dir / "printer.out"), report53 + report23 + "\f\r\n");
}

}  // namespace
}  // namespace zol
