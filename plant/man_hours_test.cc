/*
 * Pins down how a typed answer becomes man-hours, from the bare number reader up to the verdict.
 * Tables of answers run through ParseManHours and LeadingNumber, stored values are compared bit by
 * bit, and overflow is expected as a thrown Condition instead of a verdict. A run of random
 * answers then checks the same limits on text that no table lists. The tests share no state, so
 * they can run in any order.
 */
#include "plant/man_hours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/condition.h"

namespace zol {
namespace {

TEST(ManHoursTest, AcceptedAnswersGiveHoursPlusMinutesOverSixty) {
  struct Case {
    const char* answer;
    int hours;
    int minutes;
    float stored;
  } cases[] = {
      {"2:30", 2, 30, 2.5f},
      {":45", 0, 45, 0.75f},
      {"3:", 3, 0, 3.0f},
      {"12:5", 12, 5, 12.0f + 5.0f / 60.0f},
      {"2:3:4", 2, 3, 2.0f + 3.0f / 60.0f},  // the minutes text "3:4" is 3
      {"1.5:30", 2, 30, 2.5f},               // the hours are rounded
      {"0:0", 0, 0, 0.0f},
      {"999:59", 999, 59, 999.0f + 59.0f / 60.0f},
      {" 4 : 15", 4, 15, 4.25f},  // blanks before each number
      {"1H:30M", 1, 30, 1.5f},    // the leading number only
      {"X:Y", 0, 0, 0.0f},        // no number gives 0
      {"2:59.4", 2, 59, 2.0f + 59.0f / 60.0f},
      {"1E2:0", 100, 0, 100.0f},
      {"3E:0", 3, 0, 3.0f},
  };
  for (const Case& c : cases) {
    ManHours entry = ParseManHours(c.answer);
    EXPECT_EQ(entry.verdict, ManHours::kAccepted) << c.answer;
    EXPECT_EQ(entry.hours, c.hours) << c.answer;
    EXPECT_EQ(entry.minutes, c.minutes) << c.answer;
    // The value is what the history stores, so it must match bit for bit. The expected singles
    // come from the same float division and addition as in ParseManHours.
    EXPECT_EQ(std::memcmp(&entry.value, &c.stored, sizeof(float)), 0)
        << c.answer << ": " << entry.value << " instead of " << c.stored;
  }
}

TEST(ManHoursTest, StoredSinglesHaveTheExactBytes) {
  // 2.5 is 40 20 00 00 and 0.75 is 3F 40 00 00 (big-endian notation).
  uint32_t bits;
  float value = ParseManHours("2:30").value;
  std::memcpy(&bits, &value, sizeof bits);
  // 2.5 is 1.25 x 2. Comparing the bits as an integer value keeps the check independent of the
  // machine's byte order.
  EXPECT_EQ(bits, 0x40200000u);
  value = ParseManHours(":45").value;
  std::memcpy(&bits, &value, sizeof bits);
  EXPECT_EQ(bits, 0x3F400000u);
}

TEST(ManHoursTest, RefusedAnswers) {
  struct Case {
    const char* answer;
    ManHours::Verdict verdict;
  } cases[] = {
      {"230", ManHours::kNoColon},
      {"", ManHours::kNoColon},
      {"2.30", ManHours::kNoColon},
      {"2:60", ManHours::kMinutesRefused},
      {"2:-1", ManHours::kMinutesRefused},
      {"2:59.5", ManHours::kMinutesRefused},  // rounds to 60
      {"1000:00", ManHours::kHoursRefused},
      {"-1:30", ManHours::kHoursRefused},
      {"999.5:0", ManHours::kHoursRefused},    // rounds to 1000
      {"1000:60", ManHours::kMinutesRefused},  // minutes are checked first
      {"-1:-1", ManHours::kMinutesRefused},
  };
  // These numbers fit 16 bits, so a refusal comes back as a verdict and nothing is thrown.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseManHours(c.answer).verdict, c.verdict) << c.answer;
  }
}

TEST(ManHoursTest, NumbersBeyondSixteenBitsAreOverflow) {
  // 2:32768 must throw although its hours are good, and 32767.5 rounds to 32768. 1E400 is beyond a
  // double as well, so strtod gives infinity, which must also end as an overflow.
  const char* answers[] = {"32768:00", "2:32768", "-32769:0", "99999999999999999999:1",
                           "1E9:0",    "1:1E400", "32767.5:0"};
  for (const char* answer : answers) {
    try {
      ParseManHours(answer);
      ADD_FAILURE() << answer << " was taken without overflow";
    } catch (const Condition& c) {
      EXPECT_EQ(c.code(), kOverflow) << answer;
    }
  }
  // The largest 16-bit numbers convert and are then refused by the range checks.
  EXPECT_EQ(ParseManHours("32767:0").verdict, ManHours::kHoursRefused);
  EXPECT_EQ(ParseManHours("0:-32768").verdict, ManHours::kMinutesRefused);
}

// A point needs a digit on at least one side: "5." is 5 and ".5" is 0.5, but "." alone is 0.
TEST(LeadingNumberTest, TakesTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},      {"12", 12},    {"  7", 7}, {"-3", -3},      {"+4", 4},
      {"1.5", 1.5}, {".5", 0.5},   {"5.", 5},  {"-.25", -0.25}, {"3:4", 3},
      {"12AB", 12}, {"AB12", 0},   {"-", 0},   {".", 0},        {"2E1", 20},
      {"2D1", 20},  {"2e-1", 0.2}, {"2E", 2},  {"2E+", 2},      {"1 2", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

// Whatever is typed, an answer is either refused, accepted within the
// limits with its value made from the two numbers, or an overflow.
TEST(ManHoursTest, AnyAnswerKeepsTheRules) {
  // The fixed seed gives the same answers on every run, so a failure can be repeated.
  std::mt19937 random(6);
  // The colon and the 9 stand in twice, which makes answers with a colon and numbers near the
  // limits more frequent.
  const std::string alphabet = "0123456789:.-+E :9";
  for (int round = 0; round < 20000; ++round) {
    std::string answer;
    // Lengths run from 0 to 11, so the empty answer is tried too.
    int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) answer += alphabet[random() % alphabet.size()];
    ManHours entry;
    try {
      entry = ParseManHours(answer);
    } catch (const Condition& c) {
      EXPECT_EQ(c.code(), kOverflow) << answer;
      // After an overflow entry still holds its defaults, so there is nothing more to check.
      continue;
    }
    if (answer.find(':') == std::string::npos) {
      EXPECT_EQ(entry.verdict, ManHours::kNoColon) << answer;
      continue;
    }
    if (entry.verdict != ManHours::kAccepted) continue;
    EXPECT_GE(entry.hours, 0) << answer;
    EXPECT_LT(entry.hours, 1000) << answer;
    EXPECT_GE(entry.minutes, 0) << answer;
    EXPECT_LT(entry.minutes, 60) << answer;
    // Exact equality holds because both sides do the same single-precision arithmetic.
    EXPECT_EQ(entry.value, static_cast<float>(entry.hours) + entry.minutes / 60.0f) << answer;
  }
}

}  // namespace
}  // namespace zol
