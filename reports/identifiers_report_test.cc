// Report 52 printed on a scratch drive: every slot of the identifier index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/listing_reports_fixture.h"

namespace zol {
namespace {

// "PAGE # 1 " fills columns 1-9, the title stands at 20-57, "DATE" at 63;
// rules of 10 at 15, 30, 44 and 59.
std::string IdentifiersHeader(int page) {
  return kFeedLine + "PAGE # " + std::to_string(page) + " " + Blanks(10) +
         "CURRENT IDENTIFIERS ON FILE REPORT #52" + Blanks(5) + "DATE 6 / 22 / 91 " + kEnd + kEnd +
         "              SEQUENTIAL        PART       EQUIPMENT      INVENTORY" + kEnd +
         "              RECORD NO.     IDENTIFIER    IDENTIFIER     IDENTIFIER" + kEnd +
         Blanks(14) + Rule(10) + Blanks(5) + Rule(10) + Blanks(4) + Rule(10) + Blanks(5) +
         Rule(10) + kEnd + kEnd;
}

// The slot number in list form at 17 (" 1 " takes 17-19, " 12 " 17-20),
// the part at 33, the equipment at 47 and the inventory column at 62, each
// five characters wide.
std::string SlotLine(int k, const std::string& part, const std::string& equipment) {
  std::string number = " " + std::to_string(k) + " ";
  return Blanks(16) + number + Blanks(16 - static_cast<int>(number.size())) + part + Blanks(9) +
         equipment + Blanks(10) + Blanks(5) + kEnd;
}

using CurrentIdentifiersTest = ListingReportTest;

TEST_F(CurrentIdentifiersTest, FiftySixSlotsPrintOnTwoPages) {
  std::vector<std::string> slots = {Slot("P0001", "PRESS"), Slot("P0002", ""), Slot("", "MIX")};
  while (slots.size() < 56) slots.push_back(Slot("", ""));
  WriteFile(kIndexFile, slots);

  std::string expected = IdentifiersHeader(1) + SlotLine(1, "P0001", "PRESS") +
                         SlotLine(2, "P0002", "     ") + SlotLine(3, "     ", "MIX  ");
  for (int k = 4; k <= 55; ++k) expected += SlotLine(k, "     ", "     ");
  expected += IdentifiersHeader(2) + SlotLine(56, "     ", "     ");
  EXPECT_EQ(Run(RunCurrentIdentifiersReport, {}), expected);
  EXPECT_TRUE(screen_lines_.empty()) << "the report neither asks nor clears the screen";
}

TEST_F(CurrentIdentifiersTest, SlotLineColumns) {
  // Written out in full once: a slot holding only a part.
  WriteFile(kIndexFile, {Slot("P0002", "")});
  EXPECT_EQ(Run(RunCurrentIdentifiersReport, {}), IdentifiersHeader(1) +
                                                      "                 1              P0002" +
                                                      Blanks(24) + Blanks(5) + kEnd);
}

TEST_F(CurrentIdentifiersTest, EmptyIndexPrintsNothing) {
  EXPECT_EQ(Run(RunCurrentIdentifiersReport, {}), "");
}

}  // namespace
}  // namespace zol
