/*
 * Checks the generated data set at three levels: the identifier and date arithmetic alone, a small
 * data set written to disk and read back, and the default full size through MakeHistory and
 * CheckPlan without writing it. The SmallDataset fixture writes its files before each test; the
 * tests then compare raw bytes and sizes or decode the records and check that the files agree with
 * each other.
 */
#include "bench/dataset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/dates.h"
#include "tests/testing.h"

namespace zol {
namespace bench {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

TEST(DatasetIdentifiers, LetterCountsTheTenThousands) {
  EXPECT_EQ(EquipmentIdentifier(1), "A0000");
  EXPECT_EQ(EquipmentIdentifier(10000), "A9999");
  EXPECT_EQ(EquipmentIdentifier(10001), "B0000");
  EXPECT_EQ(EquipmentIdentifier(32000), "D1999");
  EXPECT_EQ(PartIdentifier(1), "P0000");
  EXPECT_EQ(PartIdentifier(32000), "S1999");
  EXPECT_EQ(TradeCode(7), "TRD007");
  EXPECT_EQ(TradeCode(99), "TRD099");
}

TEST(DatasetIdentifiers, AllDistinctAtFullCapacity) {
  // Both kinds go into one set, which also shows that no part shares an identifier with a piece of
  // equipment.
  std::set<std::string> seen;
  for (int k = 1; k <= 32000; ++k) {
    ASSERT_TRUE(seen.insert(EquipmentIdentifier(k)).second) << k;
    ASSERT_TRUE(seen.insert(PartIdentifier(k)).second) << k;
  }
  EXPECT_EQ(seen.size(), 64000u);
}

TEST(DatasetDates, DaysBeforeBorrowsFromTheYearBefore) {
  struct Case {
    float day_number;
    int days;
    float expected;
  };
  // The cases sit on both sides of 1 January: 172 days back from day 173 is day 1, and 173 days
  // back is the last day of 1990. The last case crosses two year starts.
  const Case cases[] = {
      {91173, 0, 91173},    // 22JUN91 itself
      {91173, 172, 91001},  // 01JAN91
      {91173, 173, 90365},  // 31DEC90
      {92001, 1, 91365},    // 1991 has 365 days
      {93001, 1, 92366},    // 1992 is a leap year
      {100001, 1, 99365},   // 01JAN00 back to 31DEC99
      {101001, 1, 100366},  // 2000 is a leap year
      {91173, 538, 89365},  // 173 + 365 back to 31DEC89
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysBefore(c.day_number, c.days), c.expected) << c.day_number << " - " << c.days;
  }
}

class SmallDataset : public ::testing::Test {
 protected:
  void SetUp() override {
    // More parts than equipment leaves index slots with one column blank, and more history than
    // parts makes the part numbers wrap round.
    plan_.size = {7, 10, 25, 99};  // 7 equipment, 10 parts, 25 history, 99 trades
    WriteDataset(dir_.path(), plan_);
  }
  std::string Bytes(const char* name) { return ReadFileBytes(dir_ / name); }
  template <typename Record>
  std::vector<Record> Records(const char* name) {
    std::string bytes = Bytes(name);
    std::vector<Record> records;
    // Stops before a trailing piece shorter than a record, so it takes the file size test to
    // notice one.
    for (size_t at = 0; at + Record::kLength <= bytes.size(); at += Record::kLength) {
      records.push_back(Record::Decode(bytes.substr(at, Record::kLength)));
    }
    return records;
  }

  TempDir dir_;
  DatasetPlan plan_;
};

// The record lengths are written as numbers, not taken from kLength, so a changed layout fails
// here.
TEST_F(SmallDataset, FilesHoldWholeRecordsOfTheirLayouts) {
  EXPECT_EQ(Bytes(kPartsFile).size(), 10u * 564);
  EXPECT_EQ(Bytes(kEquipmentFile).size(), 7u * 214);
  EXPECT_EQ(Bytes(kIndexFile).size(), 10u * 15);  // the larger of the two columns
  EXPECT_EQ(Bytes(kHistoryFile).size(), 25u * 21);
  EXPECT_EQ(Bytes(kTradeFile).size(), 99u * 10);
  EXPECT_EQ(Bytes(kControlFile).size(), 33u);
  EXPECT_EQ(Bytes(kWorkOrderFile).size(), 0u);
}

TEST_F(SmallDataset, ControlRecordIsInitialised) {
  std::string control = Bytes(kControlFile);
  // The low byte comes first: E8 03 is 0x03E8 = 1000. The explicit length 2 matters where a
  // literal holds a zero byte, as in the next check.
  EXPECT_EQ(control.substr(26, 2), std::string("\xE8\x03", 2));  // 1000
  EXPECT_EQ(control.substr(28, 2), std::string("\x01\x00", 2));  // initialised
  EXPECT_EQ(control.substr(32, 1), "T");
}

TEST_F(SmallDataset, IndexSlotsNameTheRecordsAtTheirNumbers) {
  auto index = Records<IndexRecord>(kIndexFile);
  auto parts = Records<PartRecord>(kPartsFile);
  auto equipment = Records<EquipmentRecord>(kEquipmentFile);
  ASSERT_EQ(index.size(), 10u);
  for (size_t k = 0; k < index.size(); ++k) {
    EXPECT_EQ(index[k].part_id, parts[k].part_id) << "slot " << k + 1;
    // Past the seventh slot there is no equipment; the empty text that was written reads back as
    // five spaces.
    EXPECT_EQ(index[k].equipment_id, k < 7 ? equipment[k].equipment_id : "     ")
        << "slot " << k + 1;
    EXPECT_EQ(index[k].inventory_id, "     ");
  }
  EXPECT_EQ(index[9].part_id, "P0009");
  EXPECT_EQ(index[6].equipment_id, "A0006");
}

TEST_F(SmallDataset, PartsAttachedCountsThePartsNamingEachEquipment) {
  auto parts = Records<PartRecord>(kPartsFile);
  auto equipment = Records<EquipmentRecord>(kEquipmentFile);
  std::map<std::string, int> naming;
  for (const PartRecord& p : parts) {
    ASSERT_TRUE(p.IsActive());
    ++naming[p.equipment_id];
  }
  float total = 0;
  for (const EquipmentRecord& e : equipment) {
    ASSERT_TRUE(e.IsActive());
    // Looking up equipment that no part names adds a count of 0, which is the value expected then.
    EXPECT_EQ(e.parts_attached, static_cast<float>(naming[e.equipment_id])) << e.equipment_id;
    // What is left after the loop are identifiers that parts name but no equipment record carries.
    naming.erase(e.equipment_id);
    total += e.parts_attached;
  }
  EXPECT_TRUE(naming.empty()) << "a part names equipment that does not exist";
  EXPECT_EQ(total, 10.0f);
}

TEST_F(SmallDataset, EveryPartIsDueForSomePmToday) {
  for (const PartRecord& p : Records<PartRecord>(kPartsFile)) {
    EXPECT_EQ(p.inspection_flag, 0);
    EXPECT_EQ(p.lubrication_flag, 0);
    EXPECT_EQ(p.replacement_flag, 0);
    EXPECT_NE(p.inspection_cycle, 0.0f);  // else a due lubrication would not be issued
    EXPECT_EQ(p.pm_basis, "D");
    bool due = false;
    const float last[] = {p.last_inspection_date, p.last_lubrication_date, p.last_replacement_date};
    const float cycle[] = {p.inspection_cycle, p.lubrication_cycle, p.replacement_cycle};
    for (int type = 0; type < 3; ++type) {
      ASSERT_GT(last[type], 0.0f) << "a last date of 0 overflows the elapsed days";
      ASSERT_LE(last[type], plan_.today);
      float elapsed = ElapsedDays(last[type], plan_.today);
      // A cycle of 0 is passed over, since any elapsed time would reach it.
      if (cycle[type] != 0 && elapsed >= cycle[type]) due = true;
    }
    EXPECT_TRUE(due) << p.part_id;
  }
}

TEST_F(SmallDataset, HistoryIsNewestFirstAndNamesExistingParts) {
  auto history = Records<HistoryRecord>(kHistoryFile);
  ASSERT_EQ(history.size(), 25u);
  // Record 1 lies 0 days back, and each later one 1000 / 25 = 40 days more, up to 960.
  EXPECT_EQ(history.front().pm_date, plan_.today);
  std::set<std::string> part_ids;
  for (const PartRecord& p : Records<PartRecord>(kPartsFile)) part_ids.insert(p.part_id);
  for (size_t n = 0; n < history.size(); ++n) {
    if (n > 0) {
      EXPECT_LE(history[n].pm_date, history[n - 1].pm_date) << "record " << n + 1;
    }
    EXPECT_TRUE(part_ids.count(history[n].part_id)) << history[n].part_id;
    EXPECT_NE(std::string("ILR").find(history[n].pm_type), std::string::npos);
  }
  EXPECT_LT(history.back().pm_date, history.front().pm_date);
}

TEST(DatasetHistory, TotalsOfTheWholeFileFitSixteenBits) {
  // The history reports total the whole hours and the minutes of every
  // record in 16-bit counters.
  DatasetPlan plan;
  float hours = 0;
  for (int n = 1; n <= plan.size.history; ++n) {
    float man_hours = MakeHistory(plan, n).man_hours;
    // The cast drops a fraction, so the two sides differ as soon as a record holds minutes.
    ASSERT_EQ(man_hours, static_cast<float>(static_cast<int>(man_hours))) << "minutes in " << n;
    hours += man_hours;
  }
  EXPECT_EQ(hours, 16384.0f);  // records 1, 3, ..., 32767 hold one hour each
}

TEST_F(SmallDataset, TradeTableNamesThePartsTrades) {
  auto trades = Records<TradeRecord>(kTradeFile);
  ASSERT_EQ(trades.size(), 99u);
  EXPECT_EQ(trades[0].trade_craft, "TRD001");
  EXPECT_EQ(trades[98].trade_craft, "TRD099");
  std::set<std::string> codes;
  for (const TradeRecord& t : trades) codes.insert(t.trade_craft);
  for (const PartRecord& p : Records<PartRecord>(kPartsFile)) {
    EXPECT_TRUE(codes.count(p.trade_craft)) << p.trade_craft;
  }
}

TEST_F(SmallDataset, WritingAgainReplacesTheFiles) {
  // Smaller than what SetUp wrote, so bytes left over from the first files would show in the
  // sizes.
  plan_.size = {3, 3, 2, 1};
  WriteDataset(dir_.path(), plan_);
  EXPECT_EQ(Bytes(kPartsFile).size(), 3u * 564);
  EXPECT_EQ(Bytes(kHistoryFile).size(), 2u * 21);
  EXPECT_EQ(Bytes(kTradeFile).size(), 10u);
}

TEST(DatasetPlanCheck, RefusesSizesBeyondTheFiles) {
  DatasetPlan plan;
  EXPECT_EQ(CheckPlan(plan), "");
  plan.size.parts = 32001;
  EXPECT_NE(CheckPlan(plan), "");
  // Each limit is broken alone: the field refused before is set back to a valid value, or the next
  // check could pass for the wrong reason.
  plan.size.parts = 5;
  plan.size.equipment = 0;
  EXPECT_NE(CheckPlan(plan), "");
  plan.size.equipment = 5;
  plan.size.history = 32768;
  EXPECT_NE(CheckPlan(plan), "");
}

}  // namespace
}  // namespace bench
}  // namespace zol
