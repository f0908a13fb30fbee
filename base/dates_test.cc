/*
 * Checks the date conversions both ways and the count of elapsed days, with day numbers written
 * out by hand. The typed dates run through one table that covers accepted texts and each of the
 * four rejections; smaller tests cover the separate parts, an empty text after a rejection, and
 * day numbers at the edges of months and years.
 */
#include "base/dates.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// A day_number of -1 marks a case rejected for its year, month or day, where the output must stay
// as it was. A case rejected as too late expects the number that was worked out.
struct DateCase {
  const char* text;
  float latest;
  bool accepted;
  float day_number;  // expected when the conversion got that far
  const char* message;
};

// A latest of 999999 lies above any day number a text can give, the highest being 140366 for
// 31DEC40, so those cases never fail as too late. The cases near 126357 and 91173 test that limit,
// which is itself still accepted.
TEST(DateToDayNumberTest, Cases) {
  const DateCase cases[] = {
      {"22JUN91", 999999, true, 91173, ""},
      {"22jun91", 999999, true, 91173, ""},
      {"1JAN91", 999999, true, 91001, ""},
      {"29FEB92", 999999, true, 92060, ""},
      {"31DEC96", 999999, true, 96366, ""},
      {"29FEB91", 999999, false, -1, kDayMessage},
      {"31APR91", 999999, false, -1, kDayMessage},
      {"00JAN91", 999999, false, -1, kDayMessage},
      {"31FEB91", 999999, false, -1, kDayMessage},
      {"22XYZ91", 999999, false, -1, kMonthMessage},
      {"22JUN40", 999999, true, 140174, ""},  // 2040 is a leap year: 152 + 22
      {"22JUN41", 999999, true, 41173, ""},
      {"01JAN00", 999999, true, 100001, ""},
      {"29FEB00", 999999, true, 100060, ""},
      {"23DEC26", 999999, true, 126357, ""},
      {"22JUNXX", 999999, false, -1, kYearMessage},
      {"22JUN9", 999999, false, -1, kYearMessage},
      {"9", 999999, false, -1, kYearMessage},
      {" 1JAN91", 999999, true, 91001, ""},  // the day's piece " 1" is 1
      {"1jan91", 999999, true, 91001, ""},
      {"JUN91", 999999, false, -1, kDayMessage},   // "JU" has no digits: day 0
      {"1291", 999999, false, -1, kMonthMessage},  // shorter than five: month "129"
      {"JAN1", 999999, false, -1, kYearMessage},
      {"91", 999999, false, -1, kMonthMessage},
      {"22JUN91 ", 999999, false, -1, kYearMessage},
      {"23JUN91", 91173, false, 91174, kLaterMessage},
      {"24DEC26", 126357, false, 126358, kLaterMessage},
      {"01JAN27", 126357, false, 127001, kLaterMessage},
      {"22JUN91", 126357, true, 91173, ""},
      {"22JUN91", 91173, true, 91173, ""},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    DateParts out;
    out.day_number = -1;  // left alone by year, month and day rejections
    std::string message;
    EXPECT_EQ(DateToDayNumber(c.text, c.latest, &out, &message), c.accepted);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(out.day_number, c.day_number);
  }
}

TEST(DateToDayNumberTest, PartsOfAnAcceptedDate) {
  DateParts out;
  std::string message;
  ASSERT_TRUE(DateToDayNumber("22jun91", 999999, &out, &message));
  EXPECT_EQ(out.month, 6);
  EXPECT_EQ(out.day, 22);
  EXPECT_EQ(out.year, 91);
  ASSERT_TRUE(DateToDayNumber("23DEC26", 999999, &out, &message));
  EXPECT_EQ(out.year, 26);
}

// A rejection must leave nothing behind: the next call clears the message itself.
TEST(DateToDayNumberTest, EmptyTextAfterARejectionGivesZero) {
  DateParts out;
  std::string message;
  EXPECT_FALSE(DateToDayNumber("31APR91", 999999, &out, &message));
  // Any value but 0 will do, so that the 0 expected below must have been written by the call.
  out.day_number = 5;
  EXPECT_TRUE(DateToDayNumber("", 999999, &out, &message));
  EXPECT_EQ(out.day_number, 0);
  EXPECT_EQ(message, "");
}

// Day 60 is February 29 in 92 but March 1 in 91, as 60 - 31 - 28 = 1. Day 0 of a year, 91000,
// stays in January with day 0 and packs to 10091; only the day number 0 gives all zeros.
TEST(DayNumberToDateTest, Cases) {
  struct Case {
    float day_number;
    float month, day, year, packed;
  } cases[] = {
      {91060, 3, 1, 91, 30191},  {92060, 2, 29, 92, 22992},    {91031, 1, 31, 91, 13191},
      {91173, 6, 22, 91, 62291}, {126357, 12, 23, 26, 122326}, {100001, 1, 1, 0, 10100},
      {0, 0, 0, 0, 0},           {91000, 1, 0, 91, 10091},     {96366, 12, 31, 96, 123196},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_number);
    CalendarDate date = DayNumberToDate(c.day_number);
    EXPECT_EQ(date.month, c.month);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.packed, c.packed);
  }
}

// 1991 has 365 days, so one day is left over after December.
TEST(DayNumberToDateTest, DayBeyondTheYearGivesMonth13) {
  EXPECT_EQ(DayNumberToDate(91366).month, 13);
}

// The first and third cases cross a year end, the third also the step from 99 to 100 in the
// thousands. The second shows the leap day of 1992 left out.
TEST(ElapsedDaysTest, EveryYearCounts365Days) {
  EXPECT_EQ(ElapsedDays(91360, 92005), 10);   // 26DEC91 to 05JAN92
  EXPECT_EQ(ElapsedDays(92001, 93001), 365);  // 1992 has 366 days
  EXPECT_EQ(ElapsedDays(99360, 100005), 10);  // 26DEC99 to 05JAN00
  EXPECT_EQ(ElapsedDays(91173, 91173), 0);
}

}  // namespace
}  // namespace zol
