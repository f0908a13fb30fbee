/*
 * Checks which dates and flags each completed kind changes in a part and which it leaves alone.
 * The second test covers the letters that name a kind and the cycles that block one out.
 */
#include "plant/pm_completion.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// The three dates differ and the flags hold three different states, a re-active order (-1005), an
// open order (1006) and due without an order (1), so a field that is mixed up or wrongly cleared
// shows.
PartRecord PendingPart() {
  PartRecord part;
  part.last_inspection_date = 90010;
  part.last_lubrication_date = 90020;
  part.last_replacement_date = 90030;
  part.inspection_cycle = 30;
  part.lubrication_cycle = 60;
  part.replacement_cycle = 0;
  part.inspection_flag = -1005;
  part.lubrication_flag = 1006;
  part.replacement_flag = 1;
  part.percent_wear = 17;
  part.units_to_date = 250.5f;
  return part;
}

TEST(PmCompletionTest, EachKindCoversTheSmallerOnes) {
  struct Case {
    PmKind kind;
    float inspection, lubrication, replacement;  // last dates after 91100
    int inspection_flag, lubrication_flag, replacement_flag;
  } cases[] = {
      {PmKind::kInspection, 91100, 90020, 90030, 0, 1006, 1},
      {PmKind::kLubrication, 91100, 91100, 90030, 0, 0, 1},
      {PmKind::kReplacement, 91100, 91100, 91100, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh part for each case, since RecordCompletion changes it in place and an earlier case
    // would hide what a later one fails to set.
    PartRecord part = PendingPart();
    RecordCompletion(c.kind, 91100, &part);
    EXPECT_EQ(part.last_inspection_date, c.inspection);
    EXPECT_EQ(part.last_lubrication_date, c.lubrication);
    EXPECT_EQ(part.last_replacement_date, c.replacement);
    EXPECT_EQ(part.inspection_flag, c.inspection_flag);
    EXPECT_EQ(part.lubrication_flag, c.lubrication_flag);
    EXPECT_EQ(part.replacement_flag, c.replacement_flag);
    EXPECT_EQ(part.percent_wear, 17);
    EXPECT_EQ(part.units_to_date, 250.5f);
    EXPECT_EQ(part.inspection_cycle, 30);
  }
}

TEST(PmCompletionTest, AnswersAndBlockedOutKinds) {
  PmKind kind;
  ASSERT_TRUE(PmKindOfAnswer("L", &kind));
  EXPECT_EQ(kind, PmKind::kLubrication);
  EXPECT_EQ(PmTypeLetter(kind), "L");
  ASSERT_TRUE(PmKindOfAnswer("R", &kind));
  EXPECT_EQ(PmTypeLetter(kind), "R");
  ASSERT_TRUE(PmKindOfAnswer("I", &kind));
  EXPECT_EQ(PmTypeLetter(kind), "I");
  // The match is exact: a doubled letter, a space on either side and lower case are refused.
  for (const char* refused : {"", "X", "LL", "I ", " R", "l"}) {
    EXPECT_FALSE(PmKindOfAnswer(refused, &kind)) << refused;
  }

  PartRecord part = PendingPart();
  part.lubrication_cycle = -5;
  EXPECT_FALSE(IsBlockedOut(part, PmKind::kInspection));
  EXPECT_TRUE(IsBlockedOut(part, PmKind::kLubrication));
  // PendingPart gives replacement a cycle of 0, which blocks it out just as the -5 does for
  // lubrication.
  EXPECT_TRUE(IsBlockedOut(part, PmKind::kReplacement));
  // The limit is 0, not one whole day: a cycle of half a day still counts.
  part.replacement_cycle = 0.5f;
  EXPECT_FALSE(IsBlockedOut(part, PmKind::kReplacement));
}

}  // namespace
}  // namespace zol
