// Reports 21 and 31 printed on a scratch drive, compared page by page with
// the layout of the listings worked out column by column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/condition.h"
#include "reports/listing_reports_fixture.h"

namespace zol {
namespace {

// ---- Report 21 ----

// "PAGE # 1 " fills columns 1-9, the title stands at 27-53, "DATE" at 62.
std::string PartsHeader(int page) {
  // The fixed 17 blanks put the title at 27 only while the page number has one digit; page 10
  // would need 16.
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(17) +
         "PARTS MASTERFILE REPORT #21" + Blanks(8) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "PART: PART DESCRIPTION       DEPT    PM    PM   LAST  CYCLE  %%  UNIT   UNITS " + kEnd +
         "EQMT: EQUIPMNT DESCRIPTION   TRADE  BASIS TYPE   PM   AMOUNT WR  BASE  TO-DATE" + kEnd +
         "                                                DATE                          " + kEnd +
         // 5 at 1, 20 at 7, 6 at 30, 5 at 37, 4 at 43, 6 at 48, 6 at 55, 2 at 62,
         // 4 at 66, 7 at 72.
         Rule(5) + " " + Rule(20) + "   " + Rule(6) + " " + Rule(5) + " " + Rule(4) + " " +
         Rule(6) + " " + Rule(6) + " " + Rule(2) + "  " + Rule(4) + "  " + Rule(7) + kEnd + kEnd;
}

EquipmentRecord Press() { return ActiveEquipment("PRESS", "HYDRAULIC PRESS", "MAINT"); }
EquipmentRecord Mixer() { return ActiveEquipment("MIX", "MIXER", "PROD"); }

// Inspected 22JUN91 (day 173: 6/22/91 packs to 62291), lubricated 01NOV91
// (day 305: 110191, six digits), never replaced.
PartRecord Cylinder(const std::string& part_id = "P0001") {
  PartRecord part = ActivePart(part_id, "MAIN CYLINDER", "PRESS", "MECH");
  part.last_inspection_date = 91173;
  part.last_lubrication_date = 91305;
  part.inspection_cycle = 30;
  part.lubrication_cycle = 7;
  part.replacement_cycle = 365;
  part.percent_wear = 5;
  // Exactly representable as a float, so the printed 1234.5 involves no rounding.
  part.units_to_date = 1234.5f;
  return part;
}

std::string CylinderLines(const std::string& part_id = "P0001") {
  // A number prints with a blank for its sign in front and a blank behind. The cycle tabbed to 55
  // therefore shows its first digit at 56, and the six digits of 110191 with their trailing blank
  // end at 54, just short of that column. The last line end is the empty fourth line of the part.
  return part_id + " MAIN CYLINDER          MAINT  DAYS  INSP 62291   30    5          1234.5 " +
         kEnd + "PRESS HYDRAULIC PRESS        MECH         LUBE 110191  7 " + kEnd + Blanks(42) +
         "REPL 0       365 " + kEnd + kEnd;
}

// No PM date at all, a basis other than days (blank column), a fractional
// cycle and a negative wear.
PartRecord Gearbox() {
  PartRecord part = ActivePart("P0002", "GEARBOX", "MIX", "ELEC");
  part.pm_basis = "U";
  part.inspection_cycle = 90;
  part.lubrication_cycle = 0.5f;
  // The minus sign takes the sign column, 61, so the digit still stands at 62 as it does for a
  // positive wear.
  part.percent_wear = -3;
  return part;
}

std::string GearboxLines() {
  return "P0002 GEARBOX                PROD         INSP 0       90   -3          0 " + kEnd +
         "MIX   MIXER                  ELEC         LUBE 0       .5 " + kEnd + Blanks(42) +
         "REPL 0       0 " + kEnd + kEnd;
}

class PartsMasterFileTest : public ListingReportTest {
 protected:
  // Part 1 of PRESS, a deleted part, part 3 of MIX, whose identifier is
  // stored with two trailing blanks; MIX is equipment record 2.
  void WriteTwoPartsAndADeletedOne() {
    // The slot that holds an equipment identifier gives the number of its equipment record, so MIX
    // must sit in slot 2. That slot's part column is empty because part record 2 is the deleted
    // one.
    WriteFile(kPartsFile,
              {Cylinder().Encode(), DeletedPart(Cylinder("P0009")).Encode(), Gearbox().Encode()});
    WriteFile(kEquipmentFile, {Press().Encode(), Mixer().Encode()});
    WriteFile(kIndexFile, {Slot("P0001", "PRESS"), Slot("", "MIX"), Slot("P0002", "")});
  }
};

TEST_F(PartsMasterFileTest, EmptyAnswerListsEveryActivePartOnOnePage) {
  WriteTwoPartsAndADeletedOne();
  EXPECT_EQ(Run(RunPartsMasterFileReport, {""}), PartsHeader(1) + CylinderLines() + GearboxLines());
  // The form feed is the cleared screen, and the question mark after the second prompt is added
  // when the answer is read, not by the report.
  EXPECT_EQ(
      screen_lines_,
      (std::vector<std::string>{
          "\f", "", "TO LIST PARTS WITHIN A PIECE OF EQUIPMENT; ENTER EQUIPMENT IDENTIFIER (5AR):",
          "OTHERWISE TO PRINT ENTIRE FILE; HIT THE 'ENTER' KEY?"}));
}

TEST_F(PartsMasterFileTest, TypedEquipmentSelectsItsPartsOnly) {
  struct Case {
    const char* answer;
    std::string lines;
  };
  const Case cases[] = {
      {"press", CylinderLines()},     // upper-cased
      {"mix", GearboxLines()},        // padded to "MIX  " as it is stored
      {"PRESSURE", CylinderLines()},  // cut to five characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WriteTwoPartsAndADeletedOne();
    EXPECT_EQ(Run(RunPartsMasterFileReport, {c.answer}), PartsHeader(1) + c.lines);
    // Run returns the whole of printer.out, so it is emptied to keep one case's pages out of the
    // next comparison.
    testing::WriteFileBytes(drive_ / "printer.out", "");
  }
}

TEST_F(PartsMasterFileTest, NothingSelectedPrintsNothing) {
  WriteTwoPartsAndADeletedOne();
  // The page header comes with the first listed part, so a filter that matches nothing leaves even
  // the header out.
  EXPECT_EQ(Run(RunPartsMasterFileReport, {"ZZZZZ"}), "");
  WriteFile(kPartsFile, {DeletedPart(Cylinder()).Encode()});
  EXPECT_EQ(Run(RunPartsMasterFileReport, {""}), "");
}

TEST_F(PartsMasterFileTest, ThirteenthPartStartsPageTwo) {
  std::vector<std::string> parts;
  std::vector<std::string> slots;
  std::string expected = PartsHeader(1);
  for (int n = 1; n <= 13; ++n) {
    // Padding keeps each identifier at five characters, P0101 to P0113, so the columns of
    // CylinderLines hold for all of them.
    std::string id = "P01" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    parts.push_back(Cylinder(id).Encode());
    // There is one equipment record, so PRESS stands in slot 1 alone; all thirteen parts find it
    // there.
    slots.push_back(Slot(id, n == 1 ? "PRESS" : ""));
    if (n == 13) expected += PartsHeader(2);
    expected += CylinderLines(id);
  }
  WriteFile(kPartsFile, parts);
  WriteFile(kEquipmentFile, {Press().Encode()});
  WriteFile(kIndexFile, slots);
  EXPECT_EQ(Run(RunPartsMasterFileReport, {""}), expected);
}

TEST_F(PartsMasterFileTest, PartWhoseEquipmentIsNotIndexedIsARunTimeCondition) {
  // PRESS exists as equipment record 1 but has no index entry. The lookup yields 0 and the report
  // throws instead of searching the equipment file.
  WriteFile(kPartsFile, {Cylinder().Encode()});
  WriteFile(kEquipmentFile, {Press().Encode()});
  WriteFile(kIndexFile, {Slot("P0001", "")});
  try {
    // The exception leaves Run before its check for unread answers and before screen_lines_ is
    // set, so only the condition's code can be examined.
    Run(RunPartsMasterFileReport, {""});
    FAIL() << "no condition";
  } catch (const Condition& condition) {
    EXPECT_EQ(condition.code(), kBadRecordNumber);
  }
}

// ---- Report 31 ----

// "PAGE # 1 " fills columns 1-9, the title stands at 23-54, "DATE:" at 62.
std::string EquipmentHeader(int page) {
  // One line end is enough here, where PartsHeader has two, because kEquipmentHeadings begins with
  // its own.
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(13) +
         "EQUIPMENT MASTER FILE REPORT #31" + Blanks(7) + "DATE: 6 / 22 / 91 " + kEnd +
         kEquipmentHeadings;
}

// No purchase date and a warranty stored as -30 days.
EquipmentRecord PressWithoutPurchase() {
  EquipmentRecord press = Press();
  press.warranty_days = -30;
  press.warranty_units = 2500;
  return press;
}

// The stored -30 days is expected as 30, without its sign, and a missing purchase date as three
// zeros. kEnd is an inline variable defined earlier in the fixture header, so it is initialized
// before this string uses it.
const std::string kPressLine =
    "PRESS  HYDRAULIC PRESS        MAINT    0        0  / 0  / 0     30     2500 " + kEnd;

EquipmentRecord MixerBought22Jun91() {
  EquipmentRecord mixer = Mixer();
  mixer.units_consumed = 12.5f;
  mixer.purchase_date = 91173;
  mixer.warranty_days = 90;
  return mixer;
}

// 91173 is day 173 of 1991, shown as 6 / 22 / 91; the warranty units were left unset and print as
// 0.
const std::string kMixerLine =
    "MIX    MIXER                  PROD     12.5     6  / 22 / 91    90     0 " + kEnd;

using EquipmentMasterFileTest = ListingReportTest;

TEST_F(EquipmentMasterFileTest, ListsActiveEquipmentOneLineEach) {
  EquipmentRecord deleted = Mixer();
  deleted.equipment_id = "OLD";
  deleted.record_marker = "   ";
  deleted.deleted_flag = 1;
  // The deleted record lies between two active ones, so the test also shows that the scan goes on
  // past it. No index is written, since this report reads the equipment file directly.
  WriteFile(kEquipmentFile,
            {PressWithoutPurchase().Encode(), deleted.Encode(), MixerBought22Jun91().Encode()});
  EXPECT_EQ(Run(RunEquipmentMasterFileReport, {}), EquipmentHeader(1) + kPressLine + kMixerLine);
  EXPECT_EQ(screen_lines_, std::vector<std::string>{"\f"});
}

TEST_F(EquipmentMasterFileTest, FortyNinthPieceStartsPageTwo) {
  // The records are identical, so the expected text depends only on where the second header falls:
  // after 48 lines.
  std::vector<std::string> records(49, PressWithoutPurchase().Encode());
  WriteFile(kEquipmentFile, records);
  std::string expected = EquipmentHeader(1);
  for (int n = 1; n <= 48; ++n) expected += kPressLine;
  expected += EquipmentHeader(2) + kPressLine;
  EXPECT_EQ(Run(RunEquipmentMasterFileReport, {}), expected);
}

TEST_F(EquipmentMasterFileTest, NoActiveEquipmentPrintsNothing) {
  EXPECT_EQ(Run(RunEquipmentMasterFileReport, {}), "");
  EquipmentRecord deleted = Press();
  // The record marker stays active here, unlike in the listing test above: the deleted flag alone
  // must keep the record out.
  deleted.deleted_flag = 1;
  WriteFile(kEquipmentFile, {deleted.Encode()});
  EXPECT_EQ(Run(RunEquipmentMasterFileReport, {}), "");
}

}  // namespace
}  // namespace zol
