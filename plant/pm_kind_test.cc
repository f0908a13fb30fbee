/*
 * Checks that each kind reaches its own letter, word and part fields, that a schedule is a view
 * into its part and not a copy, and that the due day follows from the last date and the cycle.
 */
#include "plant/pm_kind.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// Each kind names its own fields of the part record, its letter and word.
TEST(PmKind, EachKindHasItsFieldsLetterAndName) {
  // Cycles, dates, flags and comments all differ between the kinds, so a schedule that picked a
  // neighbour's field would fail.
  PartRecord part;
  part.inspection_cycle = 30;
  part.last_inspection_date = 91001;
  part.inspection_flag = 1001;
  part.inspection_comments[0] = "LOOK";
  part.lubrication_cycle = 45;
  part.last_lubrication_date = 91002;
  part.lubrication_flag = 1;
  part.lubrication_comments[0] = "OIL";
  part.replacement_cycle = 0;
  part.last_replacement_date = 91003;
  part.replacement_flag = 0;
  part.replacement_comments[0] = "SWAP";
  struct Case {
    PmKind kind;
    const char* letter;
    const char* name;
    float cycle, last;
    int16_t flag;
    const char* comment;
    bool blocked_out;
  };
  const Case cases[] = {
      {PmKind::kInspection, "I", "inspection", 30, 91001, 1001, "LOOK", false},
      {PmKind::kLubrication, "L", "lubrication", 45, 91002, 1, "OIL", false},
      {PmKind::kReplacement, "R", "replacement", 0, 91003, 0, "SWAP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PmTypeLetter(c.kind), c.letter);
    EXPECT_STREQ(PmKindName(c.kind), c.name);
    // Starts as inspection, so for "I" only the returned true shows that the letter was
    // recognised; for the other two the value must change as well.
    PmKind read = PmKind::kInspection;
    ASSERT_TRUE(PmKindOfAnswer(c.letter, &read));
    EXPECT_EQ(read, c.kind);
    // `part` is not const, so the cast is needed to reach the const overload, which in turn goes
    // through the other one.
    ConstPmSchedule schedule = ScheduleOf(static_cast<const PartRecord&>(part), c.kind);
    EXPECT_EQ(schedule.cycle, c.cycle);
    EXPECT_EQ(schedule.last_date, c.last);
    EXPECT_EQ(schedule.flag, c.flag);
    EXPECT_EQ(schedule.comments[0], c.comment);
    EXPECT_EQ(IsBlockedOut(part, c.kind), c.blocked_out);
  }
  // Lower case, two letters and a leading space are refused, as the comparison is with the whole
  // string.
  for (const char* answer : {"", "i", "X", "IL", " I"}) {
    PmKind kind;
    EXPECT_FALSE(PmKindOfAnswer(answer, &kind)) << answer;
  }
}

TEST(PmKind, AScheduleWritesIntoItsPart) {
  PartRecord part;
  // Holds references, so the assignments below land in `part` itself.
  PmSchedule lubrication = ScheduleOf(part, PmKind::kLubrication);
  lubrication.last_date = 91173;
  lubrication.flag = 1234;
  EXPECT_EQ(part.last_lubrication_date, 91173);
  EXPECT_EQ(part.lubrication_flag, 1234);
  // Fields of the other kinds keep the zero a new PartRecord starts with.
  EXPECT_EQ(part.last_inspection_date, 0);
  EXPECT_EQ(part.replacement_flag, 0);
}

// A cycle of 0 or less blocks the kind out; the due day follows the due
// date rule: 30 days after 1 January 1991 is 31 January (day 31).
TEST(PmKind, TheDueDayOfAKind) {
  PartRecord part;
  part.last_inspection_date = 91001;
  part.inspection_cycle = 30;
  part.last_lubrication_date = 91001;
  part.lubrication_cycle = -5;
  // Day numbers are the two-digit year times 1000 plus the day of the year: 91001 and 30 days give
  // 91031.
  EXPECT_EQ(DueDayOf(part, PmKind::kInspection), 91031);
  EXPECT_TRUE(IsBlockedOut(part, PmKind::kLubrication));
  // Lubrication has the same last date, so only its cycle of -5 makes the answer 0.
  EXPECT_EQ(DueDayOf(part, PmKind::kLubrication), 0);
  EXPECT_EQ(DueDayOf(part, PmKind::kReplacement), 0) << "no last date, no cycle";
}

}  // namespace
}  // namespace zol
