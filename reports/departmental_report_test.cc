// Report 35 printed on a scratch drive: the equipment of one department.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/listing_reports_fixture.h"

namespace zol {
namespace {

// "PAGE # 1 " fills columns 1-9, the title stands at 24-56, "DATE:" at 62.
const std::string kDepartmentalHeader = kFeedLine + "PAGE # 1 " + Blanks(14) +
                                        "EQUIPMENT DEPARTMENTAL REPORT #35" + Blanks(5) +
                                        "DATE: 6 / 22 / 91 " + kEnd + kEquipmentHeadings;

// Every piece has no purchase date (0 / 0 / 0) and no units.
const std::string kNoPurchase = "0" + Blanks(8) + "0  / 0  / 0" + Blanks(5);

// The mixer's warranty is stored as -45 days and prints as 45.
const std::string kMixerLine = "MIX    MIXER" + Blanks(18) + "PROD  " + Blanks(3) + kNoPurchase +
                               "45" + Blanks(5) + "0 " + kEnd;
// A warranty of 0 is followed by 6 blanks where the mixer's 45 has 5, so the units stand in the
// same column on both lines.
const std::string kOvenLine = "OVEN   BAKING OVEN" + Blanks(12) + "PRODUC" + Blanks(3) +
                              kNoPurchase + "0" + Blanks(6) + "0 " + kEnd;
// The blank department still fills its six columns, 31 to 36, so the fields after it don't move.
const std::string kSpareLine = "SPARE  SPARE MOTOR" + Blanks(12) + Blanks(6) + Blanks(3) +
                               kNoPurchase + "0" + Blanks(6) + "0 " + kEnd;
const std::string kPressLine = "PRESS  HYDRAULIC PRESS" + Blanks(8) + "MAINT " + Blanks(3) +
                               kNoPurchase + "0" + Blanks(6) + "0 " + kEnd;

// Puts five pieces in the equipment file, with departments chosen so that a loose comparison
// shows: PROD is the beginning of PRODUC, and one department is blank.
class DepartmentalReportTest : public ListingReportTest {
 protected:
  DepartmentalReportTest() {
    EquipmentRecord mixer = ActiveEquipment("MIX", "MIXER", "PROD");
    mixer.warranty_days = -45;
    // The deleted piece shares PROD with the mixer and follows it in the file, so nothing but the
    // check for active records keeps it off the mixer's page.
    EquipmentRecord deleted = ActiveEquipment("OLDMX", "OLD MIXER", "PROD");
    deleted.record_marker = "   ";
    deleted.deleted_flag = 1;
    WriteFile(kEquipmentFile,
              {ActiveEquipment("PRESS", "HYDRAULIC PRESS", "MAINT").Encode(), mixer.Encode(),
               deleted.Encode(), ActiveEquipment("OVEN", "BAKING OVEN", "PRODUC").Encode(),
               ActiveEquipment("SPARE", "SPARE MOTOR", "").Encode()});
  }
};

// "prod" is padded to six characters and put in upper case before the comparison. It must not pick
// the oven too, whose PRODUC only begins with the same letters.
TEST_F(DepartmentalReportTest, LowerCaseShortAnswerSelectsThePaddedDepartment) {
  EXPECT_EQ(Run(RunDepartmentalReport, {"prod"}), kDepartmentalHeader + kMixerLine);
  EXPECT_EQ(screen_lines_, (std::vector<std::string>{
                               "\f", "ENTER EXACT SIX CHARACTER DEPARTMENT NAME (6AR): ? prod"}));
}

// Padding and cutting happen before the comparison: "PRODUCTION" becomes "PRODUC" and finds the
// oven, and an empty answer becomes six blanks and finds the piece without a department.
TEST_F(DepartmentalReportTest, AnswerIsComparedAsSixCharacters) {
  struct Case {
    const char* answer;
    std::string line;
  };
  const Case cases[] = {
      {"produc", kOvenLine},
      {"PRODUCTION", kOvenLine},  // cut to six
      {"", kSpareLine},           // the blank department
      {"maint", kPressLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case starts with an empty printer file, so the comparison sees the page of that case
    // alone.
    testing::WriteFileBytes(drive_ / "printer.out", "");
    EXPECT_EQ(Run(RunDepartmentalReport, {c.answer}), kDepartmentalHeader + c.line);
  }
}

// The header goes out with the first item, so a department without equipment leaves the printer
// output empty, not a bare heading.
TEST_F(DepartmentalReportTest, NoMatchingEquipmentPrintsNothing) {
  EXPECT_EQ(Run(RunDepartmentalReport, {"STORES"}), "");
}

}  // namespace
}  // namespace zol
