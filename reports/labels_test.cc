// Report 54 printed on a scratch drive: label rows two across, eight rows a
// sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/listing_reports_fixture.h"

namespace zol {
namespace {

// A label row is eight lines. The left label's caption stands at 3 and its
// detail at 18, the right label's at 44 and 59; identifiers are five wide,
// descriptions twenty, departments and trades six.
std::string FullRow(const std::string& left_part, const std::string& left_description,
                    const std::string& right_part, const std::string& right_description,
                    const std::string& right_equipment_line, const std::string& right_dept_line) {
  // PrintRow puts an empty line before its PART, EQUIP, INVNT and DEPT lines, hence eight kEnd.
  // The blank runs bridge the tabs: a caption of 7 from column 3 and an identifier of 5 end at 14,
  // so 3 blanks reach 18; a description of 20 ends at 37, so 6 reach 44. PRESS and MAINT are fixed
  // on the left, so this suits only rows whose left part is a press part.
  return kEnd + "  PART:  " + left_part + Blanks(3) + left_description + Blanks(6) +
         "PART:  " + right_part + Blanks(3) + right_description + kEnd + kEnd +
         "  EQUIP: PRESS   HYDRAULIC PRESS     " + Blanks(6) + right_equipment_line + kEnd + kEnd +
         "  INVNT: " + Blanks(8) + Blanks(26) + "INVNT: " + Blanks(8) + kEnd + kEnd +
         "  DEPT:  MAINT   TRADE: MECH  " + Blanks(13) + right_dept_line + kEnd;
}

// The right-hand label of a press part, of the mixer part, and empty.
const std::string kRightPressEquipment = "EQUIP: PRESS   HYDRAULIC PRESS     ";
// Two blanks follow "TRADE:" on the right, where the left label has one, because PrintRow spells
// the two captions differently.
const std::string kRightPressDept = "DEPT:  MAINT   TRADE:  MECH  ";
const std::string kRightMixerEquipment = "EQUIP: MIX     MIXER               ";
const std::string kRightMixerDept = "DEPT:  PROD    TRADE:  ELEC  ";

// An empty label holds unpadded empty strings, so after its captions only the 8 blanks up to
// column 59 appear, and nothing follows them but the "TRADE:  " caption.
std::string RowWithEmptyRight(const std::string& left_part, const std::string& left_description) {
  return kEnd + "  PART:  " + left_part + Blanks(3) + left_description + Blanks(6) +
         "PART:  " + Blanks(8) + kEnd + kEnd + "  EQUIP: PRESS   HYDRAULIC PRESS     " + Blanks(6) +
         "EQUIP: " + Blanks(8) + kEnd + kEnd + "  INVNT: " + Blanks(8) + Blanks(26) +
         "INVNT: " + Blanks(8) + kEnd + kEnd + "  DEPT:  MAINT   TRADE: MECH  " + Blanks(13) +
         "DEPT:  " + Blanks(8) + "TRADE:  " + kEnd;
}

// What AskDepartment shows, in order. The first text line is printed with trailing blanks that are
// absent here, while those inside the prompt stand before the "?".
const std::vector<std::string> kLabelScreen = {
    "\f",
    "",
    "         THIS MODULE IS DESIGNED TO PRINT ON 1 1/2 INCH x 4 INCH LABELS",
    "           STRUCTURED 2 ACROSS AND 7 ROWS DOWN ON AN 8 1/2 X 11 SHEET",
    "                     SUCH AS AVERY LABELS STOCK NUMBER 5162",
    std::string(80, '_'),
    "",
    "",
    "TYPE EXACT SIX CHARACTER DEPARTMENT NAME OR",
    "HIT 'ENTER' TO PRINT ALL RECORDS(6A):      ?",
};

// The trade printed comes from the part, the department from its equipment record: MECH here,
// MAINT through PRESS.
PartRecord PressPart(const std::string& part_id, const std::string& description) {
  return ActivePart(part_id, description, "PRESS", "MECH");
}
PartRecord MixerPart(const std::string& part_id, const std::string& description) {
  return ActivePart(part_id, description, "MIX", "ELEC");
}

class LabelsTest : public ListingReportTest {
 protected:
  // Equipment PRESS (record 1) and MIX (record 2); part k in slot k.
  void WriteParts(const std::vector<PartRecord>& parts) {
    std::vector<std::string> records, slots;
    for (size_t k = 0; k < parts.size(); ++k) {
      records.push_back(parts[k].Encode());
      // The slot number found for an equipment is also its record number in the equipment file, so
      // PRESS must stay in slot 1 and MIX in slot 2. Later parts leave the column blank and are
      // still resolved, since the lookup goes by equipment identifier alone.
      std::string equipment = k == 0 ? "PRESS" : k == 1 ? "MIX" : "";
      slots.push_back(Slot(parts[k].IsActive() ? parts[k].part_id : "", equipment));
    }
    while (slots.size() < 2) slots.push_back(Slot("", slots.empty() ? "PRESS" : "MIX"));
    WriteFile(kPartsFile, records);
    WriteFile(kEquipmentFile, {ActiveEquipment("PRESS", "HYDRAULIC PRESS", "MAINT").Encode(),
                               ActiveEquipment("MIX", "MIXER", "PROD").Encode()});
    WriteFile(kIndexFile, slots);
  }
};

TEST_F(LabelsTest, ThreePartsMakeAFullRowAndAHalfRow) {
  // The deleted part between them gets no label, though its equipment is
  // gone from the index.
  WriteParts({PressPart("P0001", "MAIN CYLINDER"),
              DeletedPart(ActivePart("P0008", "OLD VALVE", "GONE", "MECH")),
              MixerPart("P0002", "GEARBOX"), PressPart("P0003", "RAM SEAL")});
  // P0001 is held on the left while the deleted record is skipped, so P0002 still becomes its
  // right-hand neighbour.
  EXPECT_EQ(Run(RunLabels, {""}),
            kFeedLine +
                FullRow("P0001", "MAIN CYLINDER       ", "P0002", "GEARBOX             ",
                        kRightMixerEquipment, kRightMixerDept) +
                RowWithEmptyRight("P0003", "RAM SEAL            "));
  EXPECT_EQ(screen_lines_, kLabelScreen);
}

TEST_F(LabelsTest, DepartmentAnswerKeepsItsPartsWithoutGaps) {
  WriteParts({PressPart("P0001", "MAIN CYLINDER"), MixerPart("P0002", "GEARBOX"),
              PressPart("P0003", "RAM SEAL"), MixerPart("P0004", "STIRRER")});
  // Spelled out because FullRow fixes the left label to PRESS. The 34 blanks are the 8 up to
  // column 18 and the 26 up to column 44.
  const std::string row =
      kEnd + "  PART:  P0002   GEARBOX" + Blanks(13) + Blanks(6) + "PART:  P0004   STIRRER" +
      Blanks(13) + kEnd + kEnd + "  EQUIP: MIX     MIXER" + Blanks(15) + Blanks(6) +
      kRightMixerEquipment + kEnd + kEnd + "  INVNT: " + Blanks(34) + "INVNT: " + Blanks(8) + kEnd +
      kEnd + "  DEPT:  PROD    TRADE: ELEC  " + Blanks(13) + kRightMixerDept + kEnd;
  EXPECT_EQ(Run(RunLabels, {"prod"}), kFeedLine + row);  // padded to "PROD  ", upper-cased
}

TEST_F(LabelsTest, SeventeenLabelsMakeNineRowsOnTwoSheets) {
  std::vector<PartRecord> parts;
  for (int n = 1; n <= 17; ++n) {
    // The extra zero keeps identifiers five wide: 9 gives L0009, 10 gives L0010.
    parts.push_back(PressPart("L00" + std::string(n < 10 ? "0" : "") + std::to_string(n), "PIN"));
  }
  WriteParts(parts);
  const std::string pin = "PIN" + Blanks(17);
  auto id = [](int n) { return "L00" + std::string(n < 10 ? "0" : "") + std::to_string(n); };
  // The row counter starts at 99, so a form feed precedes even the first row. Sixteen labels fill
  // eight rows, the counter reaches 8, and the ninth row brings the second feed.
  std::string expected = kFeedLine;
  for (int n = 1; n <= 16; n += 2) {
    expected += FullRow(id(n), pin, id(n + 1), pin, kRightPressEquipment, kRightPressDept);
  }
  expected += kFeedLine + RowWithEmptyRight(id(17), pin);
  EXPECT_EQ(Run(RunLabels, {""}), expected);
}

TEST_F(LabelsTest, EquipmentMissingFromTheIndexEndsTheReport) {
  // P0003 waits on the left when P0004's equipment cannot be found: it is
  // dropped, and P0005 is never reached.
  WriteParts({PressPart("P0001", "MAIN CYLINDER"), MixerPart("P0002", "GEARBOX"),
              PressPart("P0003", "RAM SEAL"), ActivePart("P0004", "LOST", "NOWHR", "MECH"),
              PressPart("P0005", "PISTON")});
  // The second empty answer is for the pause after the problem message.
  EXPECT_EQ(Run(RunLabels, {"", ""}),
            kFeedLine + FullRow("P0001", "MAIN CYLINDER       ", "P0002", "GEARBOX             ",
                                kRightMixerEquipment, kRightMixerDept));
  std::vector<std::string> expected_screen = kLabelScreen;
  expected_screen.push_back("REPORT 54 EQUIPMENT RETRIEVAL PROBLEM");
  expected_screen.push_back("HIT 'ENTER' TO PROCEED?");
  // The beep sounds only once the pause has been answered.
  expected_screen.push_back("\a");
  EXPECT_EQ(screen_lines_, expected_screen);
}

TEST_F(LabelsTest, NoPartKeptPrintsNothing) {
  WriteParts({PressPart("P0001", "MAIN CYLINDER"), MixerPart("P0002", "GEARBOX")});
  // The form feed is issued by PrintRow, so with no matching label not even an empty sheet comes
  // out.
  EXPECT_EQ(Run(RunLabels, {"STORES"}), "");
  WriteParts({DeletedPart(PressPart("P0001", "MAIN CYLINDER"))});
  EXPECT_EQ(Run(RunLabels, {""}), "");
}

}  // namespace
}  // namespace zol
