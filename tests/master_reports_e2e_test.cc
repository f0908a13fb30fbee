// The listing reports reached from the main menu: zolmnu hands over to
// zolrpt, the reports print, and the way back ejects the last page.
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

// n must be zero or more; a negative count would become a huge size in the cast.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Two parts on two machines are on file so that each report shows its selection: report 21 must
// list only the part on the equipment asked for, the labels must show both parts.
TEST(MasterReportsEndToEndTest, ShortEquipmentIdentifierAndLabelsThroughTheMenus) {
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directories(dir / "C"));
  PartRecord cylinder;
  cylinder.record_marker = "PM$";
  cylinder.part_id = "P0001";
  cylinder.part_description = "MAIN CYLINDER";
  cylinder.equipment_id = "PRESS";
  cylinder.pm_basis = "D";
  cylinder.trade_craft = "MECH";
  // The copy keeps the marker and the basis D of the first part, so only the fields set below
  // differ.
  PartRecord gearbox = cylinder;
  gearbox.part_id = "P0002";
  gearbox.part_description = "GEARBOX";
  gearbox.equipment_id = "MIX";
  gearbox.trade_craft = "ELEC";
  gearbox.inspection_cycle = 30;
  EquipmentRecord press;
  press.record_marker = "PM$";
  press.equipment_id = "PRESS";
  press.equipment_description = "HYDRAULIC PRESS";
  press.department = "MAINT";
  EquipmentRecord mixer = press;
  mixer.equipment_id = "MIX";
  mixer.equipment_description = "MIXER";
  mixer.department = "PROD";
  // The slots follow the order of the records: slot 1 names the first part and the first
  // equipment, slot 2 the second of each. Reordering one file means reordering the others.
  IndexRecord slot1{"P0001", "PRESS", ""}, slot2{"P0002", "MIX", ""};
  WriteFileBytes(dir / "C/PM$PARTS.DAT", cylinder.Encode() + gearbox.Encode());
  WriteFileBytes(dir / "C/PM$EQUIP.DAT", press.Encode() + mixer.Encode());
  WriteFileBytes(dir / "C/PM$INDEX.DAT", slot1.Encode() + slot2.Encode());

  // Report 21 for the equipment "mix", report 54 for every part, then back
  // to the main menu and out.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nR\n21\nmix\n54\n\n\nq\nno\n", dir.path(),
                           {{"ZOL_PRINTER", dir / "printer.out"}, {"ZOL_DRIVE_C", dir / "C"}});
  // Without a normal end the printout may be cut short, so the comparison below is not reached.
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string end = "\r\n";
  const std::string rule = "\xC4";
  auto rules = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += rule;
    return s;
  };
  // The answer "mix" in lower case must find MIX, and P0001 on PRESS must not appear. Basis D
  // prints as DAYS, the cycle of 30 stands in the INSP row, and the LUBE and REPL rows show 0
  // because those cycles were not set.
  std::string report21 =
      "\f\r\nPAGE # 1 " + Blanks(17) + "PARTS MASTERFILE REPORT #21" + Blanks(8) +
      "DATE 6 / 22 / 91 " + end + end +
      "PART: PART DESCRIPTION       DEPT    PM    PM   LAST  CYCLE  %%  UNIT   UNITS " + end +
      "EQMT: EQUIPMNT DESCRIPTION   TRADE  BASIS TYPE   PM   AMOUNT WR  BASE  TO-DATE" + end +
      "                                                DATE                          " + end +
      rules(5) + " " + rules(20) + "   " + rules(6) + " " + rules(5) + " " + rules(4) + " " +
      rules(6) + " " + rules(6) + " " + rules(2) + "  " + rules(4) + "  " + rules(7) + end + end +
      "P0002 GEARBOX                PROD   DAYS  INSP 0       30    0          0 " + end +
      "MIX   MIXER                  ELEC         LUBE 0       0 " + end + Blanks(42) +
      "REPL 0       0 " + end + end;
  // The labels print two across. On the four lines that carry text the left label fills 43
  // characters before the right one begins: "  PART:  P0001   MAIN CYLINDER" is 30 long and gets
  // 13 blanks, the EQUIP line is 32 long and gets 11. The right-hand label has two blanks after
  // "TRADE:" where the left one has one, and the comparison counts them.
  std::string labels = "\f\r\n" + end + "  PART:  P0001   MAIN CYLINDER" + Blanks(13) +
                       "PART:  P0002   GEARBOX" + Blanks(13) + end + end +
                       "  EQUIP: PRESS   HYDRAULIC PRESS" + Blanks(11) + "EQUIP: MIX     MIXER" +
                       Blanks(15) + end + end + "  INVNT: " + Blanks(34) + "INVNT: " + Blanks(8) +
                       end + end + "  DEPT:  MAINT   TRADE: MECH  " + Blanks(13) +
                       "DEPT:  PROD    TRADE:  ELEC  " + end;
  // The last form feed comes from leaving the reports, not from the labels.
  EXPECT_EQ(ReadFileBytes(dir / "printer.out"), report21 + labels + "\f\r\n");
}

}  // namespace
}  // namespace zol
