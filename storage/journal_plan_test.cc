// The plan of a committed group: the last write of each record, and the
// steps that write adjacent records of a file at once, clears kept in place.
#include "storage/journal_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zol {
namespace {

// A file of one-byte records that only answers to its name: planning
// never touches a file.
class Named : public JournaledFile {
 public:
  explicit Named(std::string name) : name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  size_t record_length() const override { return 1; }
  uint64_t LengthOnFile() override { return Untouched(), 0; }
  std::string ReadOnFile(uint64_t, size_t) override { return Untouched(), ""; }
  void WriteRecordsOnFile(long, const std::string&) override { Untouched(); }
  void ClearOnFile() override { Untouched(); }
  void RestoreOnFile(uint64_t, const std::string&, uint64_t) override { Untouched(); }
  void LockForApply() override { Untouched(); }
  void UnlockAfterApply() noexcept override {}

 private:
  static void Untouched() { ADD_FAILURE() << "the plan touched a file"; }
  std::string name_;
};

// Files A and B, A first in the order of their places in memory (the
// order the plan gives files).
class PlanTest : public ::testing::Test {
 protected:
  // "A3x": record 3 of A written as "x"; "A-": A cleared.
  std::vector<HeldWrite> Writes(const std::vector<std::string>& texts) {
    std::vector<HeldWrite> writes;
    for (const std::string& text : texts) {
      JournaledFile* file = text[0] == 'A' ? &files_[0] : &files_[1];
      if (text[1] == '-') {
        writes.push_back({file, 0, "", true});
      } else {
        writes.push_back({file, text[1] - '0', text.substr(2), false});
      }
    }
    return writes;
  }
  static std::vector<std::string> Shown(const std::vector<HeldWrite>& writes) {
    std::vector<std::string> texts;
    for (const HeldWrite& w : writes) {
      texts.push_back(w.file->name() + (w.clear ? "-" : std::to_string(w.record) + w.bytes));
    }
    return texts;
  }
  // "A1:xy": records 1 and 2 of A written at once as "xy"; "A-": A cleared.
  static std::vector<std::string> Shown(const std::vector<ApplyStep>& steps) {
    std::vector<std::string> texts;
    for (const ApplyStep& s : steps) {
      texts.push_back(s.file->name() + (s.clear ? "-" : std::to_string(s.first) + ":" + s.records));
    }
    return texts;
  }
  Named files_[2] = {Named("A"), Named("B")};
};

TEST_F(PlanTest, EachRecordKeepsOnlyItsLastWriteInTheOrderOfTheWrites) {
  struct Case {
    const char* name;
    std::vector<std::string> writes, kept;
  };
  const std::vector<Case> cases = {
      {"written twice", {"A1a", "A2b", "A1c"}, {"A2b", "A1c"}},
      {"the same number in two files", {"A1a", "B1b", "A1c"}, {"B1b", "A1c"}},
      {"over a clear", {"A1x", "A-", "A1y"}, {"A-", "A1y"}},
      {"nothing twice", {"B2b", "A1a"}, {"B2b", "A1a"}},
  };
  for (const Case& c : cases) {
    std::vector<HeldWrite> writes = Writes(c.writes);
    KeepLastWriteOfEachRecord(&writes);
    EXPECT_EQ(Shown(writes), c.kept) << c.name;
  }
}

TEST_F(PlanTest, AdjacentRecordsOfAFileGoInOneStepAndClearsStayInPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> writes, steps;
  };
  const std::vector<Case> cases = {
      {"in any order", {"A3c", "A1a", "A2b"}, {"A1:abc"}},
      {"a gap splits the run", {"A1a", "A3c", "A4d"}, {"A1:a", "A3:cd"}},
      {"files apart, in file order", {"B1x", "A2b", "B2y", "A1a"}, {"A1:ab", "B1:xy"}},
      {"a clear is a boundary", {"A2b", "A-", "A1a", "A3c"}, {"A2:b", "A-", "A1:a", "A3:c"}},
      {"a clear of one file between runs of both",
       {"A2b", "B1x", "A1a", "B-", "B2y", "B3z"},
       {"A1:ab", "B1:x", "B-", "B2:yz"}},
      {"only clears", {"A-", "B-"}, {"A-", "B-"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(PlanRuns(Writes(c.writes))), c.steps) << c.name;
  }
}

}  // namespace
}  // namespace zol
