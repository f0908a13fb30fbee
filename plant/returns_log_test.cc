/*
 * Runs the returns log against a small plant held in a memory file system. The fixture lays down
 * the plant's files and three waiting returns, and works out by hand the bytes the folder must
 * hold after entering. The tests compare whole folders with that result, after a plain run and
 * after runs killed at each change. Others cover a torn tail, a full history and the folder
 * check's rules for single records.
 */
#include "plant/returns_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "plant/data_check.h"
#include "testing/memory_file_system.h"
#include "tests/small_plant.h"

namespace zol {
namespace {

constexpr const char* kFolder = "drive/C";
constexpr const char* kNow = "2027-01-02T10:00:00Z";

std::string On(const std::string& name) { return std::string(kFolder) + "/" + name; }

// Builds a waiting return that breaks none of the checked rules. Its entered_at is left alone,
// since the check reports a time on a return that is not entered.
ReturnRecord Return(const char* part_id, const char* kind, int16_t order, float date, float hours) {
  ReturnRecord r;
  r.record_marker = kReturnMarker;
  r.order_flag = order;
  r.part_id = part_id;
  r.pm_type = kind;
  r.date_done = date;
  r.man_hours = hours;
  r.note = "belt tightened";
  r.person = "ann";
  r.address = "10.1.2.7";
  r.recorded_at = "2027-01-02T09:00:00Z";
  r.state = kReturnWaiting;
  return r;
}

// The small plant with a lubrication order open on PA002 too, and three
// returns: one for each open order, then a second one for PA001's order.
class ReturnsLogTest : public ::testing::Test {
 protected:
  ReturnsLogTest() {
    ::setenv("ZOL_DRIVE_C", kFolder, 1);
    plant_.parts[1].lubrication_cycle = 60;
    // Matches the order of the second return below, so that return finds its order open.
    plant_.parts[1].lubrication_flag = 1002;
    plant_.parts[0].inspection_flag = -1001;  // a re-active order
    plant_.control.last_work_order_number = 1002;
    // The first and third returns name the same order. Entering the first sets PA001's inspection
    // flag to 0, so the third no longer matches and must be refused.
    returns_ = {Return("PA001", "I", -1001, 91160, 2.5f), Return("PA002", "L", 1002, 91161, 0.75f),
                Return("PA001", "I", -1001, 91162, 1.0f)};
  }
  ~ReturnsLogTest() override { ::unsetenv("ZOL_DRIVE_C"); }

  // Returns go in through AppendReturn, so the log's bytes and order come from the code under test
  // and not from a prepared file.
  void Lay(MemoryFileSystem& fs) const {
    for (const auto& [name, bytes] : plant_.Files()) fs.PutFile(On(name), bytes);
    for (const ReturnRecord& r : returns_) AppendReturn(fs, kFolder, r);
  }
  // One complete run, from opening the files to closing them. The kill test uses it for the
  // counting run, the killed run and the recovery run alike.
  static void Enter(MemoryFileSystem& fs) {
    DataFiles files('C', fs);
    OpenFilesForEntering(files);
    EnterWaitingReturns(files, kNow);
    files.CloseAll();
  }
  // The files once the three returns had their turn, worked out by hand.
  std::map<std::string, std::string> Expected() const {
    testing::Plant after = plant_;
    after.parts[0].last_inspection_date = 91160;
    after.parts[0].inspection_flag = 0;
    after.parts[1].last_inspection_date = 91161;
    // A lubrication moves the inspection date as well as its own, so both dates of PA002 become
    // 91161.
    after.parts[1].last_lubrication_date = 91161;
    after.parts[1].lubrication_flag = 0;
    HistoryRecord h;
    h.equipment_id = "EQ001";
    h.part_id = "PA001";
    h.pm_date = 91160;
    h.pm_type = "I";
    h.man_hours = 2.5f;
    after.history.push_back(h);
    // The same record is reused for the second ticket; equipment_id stays EQ001 for both parts.
    h.part_id = "PA002";
    h.pm_date = 91161;
    h.pm_type = "L";
    h.man_hours = 0.75f;
    after.history.push_back(h);
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : after.Files()) files[On(name)] = bytes;
    std::vector<ReturnRecord> marked = returns_;
    marked[0].state = kReturnEntered;
    marked[0].entered_at = kNow;
    marked[1].state = kReturnEntered;
    marked[1].entered_at = kNow;
    // The refused return changes in its state alone; its entered_at stays empty.
    marked[2].state = kReturnNotEntered;
    for (const ReturnRecord& r : marked) files[On(kReturnsFile)] += r.Encode();
    return files;
  }

  testing::Plant plant_;
  std::vector<ReturnRecord> returns_;
};

TEST_F(ReturnsLogTest, AppendsWholeRecordsAndWritesOverOneCutShort) {
  MemoryFileSystem fs;
  fs.MakeFolder("drive");
  fs.MakeFolder(kFolder);
  EXPECT_EQ(AppendReturn(fs, kFolder, returns_[0]), 1);
  // Eight stray bytes stand for an append that stopped partway. They must not count as a record,
  // and the next append must cover them completely, which the final comparison of the bytes shows.
  fs.PutFile(On(kReturnsFile), fs.Bytes(On(kReturnsFile)) + "RET torn");
  EXPECT_EQ(DecodeReturns(fs.Bytes(On(kReturnsFile))).size(), 1u);
  EXPECT_EQ(AppendReturn(fs, kFolder, returns_[1]), 2);
  EXPECT_EQ(fs.Bytes(On(kReturnsFile)), returns_[0].Encode() + returns_[1].Encode());
}

TEST_F(ReturnsLogTest, EachOpenOrderEnteredInTurnAndAClosedOneNot) {
  MemoryFileSystem fs;
  Lay(fs);
  // The folder must check clean before entering, or a problem found afterwards could not be laid
  // to the entering.
  DataCheck before = CheckDataFolder(kFolder, fs);
  ASSERT_TRUE(before.problems.empty()) << before.problems.front();
  {
    DataFiles files('C', fs);
    OpenFilesForEntering(files);
    EnteredReturns result = EnterWaitingReturns(files, kNow);
    EXPECT_EQ(result.entered, 2);
    EXPECT_EQ(result.not_entered, 1);
    files.CloseAll();
  }
  // Compares every file in the folder, so a changed byte anywhere or a file left over fails the
  // test.
  EXPECT_EQ(fs.Files(), Expected());
  std::vector<ReturnRecord> log = DecodeReturns(fs.Bytes(On(kReturnsFile)));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(ReturnStateText(log[0]), "entered");
  EXPECT_EQ(ReturnStateText(log[2]), "not entered: order 1001 is no longer open");
  // The fixture's own copy was never marked, so it still reads as waiting although the record in
  // the log has been refused.
  EXPECT_EQ(ReturnStateText(returns_[2]), "waiting");
  DataCheck check = CheckDataFolder(kFolder, fs);
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

TEST_F(ReturnsLogTest, AFullHistoryLeavesTheReturnsWaiting) {
  MemoryFileSystem fs;
  Lay(fs);
  // 32767 is the largest count an int16_t holds; one more ticket would need number 32768.
  fs.PutFile(On(kHistoryFile), std::string(32767 * HistoryRecord::kLength, '\0'));
  DataFiles files('C', fs);
  OpenFilesForEntering(files);
  EnteredReturns result = EnterWaitingReturns(files, kNow);
  files.CloseAll();
  EXPECT_TRUE(result.history_full);
  EXPECT_EQ(result.entered, 0);
  // The first return must be byte for byte as it was appended, with neither a state nor a time
  // written.
  EXPECT_EQ(fs.Bytes(On(kReturnsFile)).substr(0, ReturnRecord::kLength), returns_[0].Encode());
}

// A kill at every change of the entering, the write there torn or whole:
// the folder checks clean as the kill left it, every return marked entered
// has its history record, and the next run enters the rest, so that in the
// end each return is entered exactly once.
TEST_F(ReturnsLogTest, AKillAtAnyChangeEntersEachReturnOnceOrNotAtAll) {
  long changes = 0;
  {
    MemoryFileSystem fs;
    Lay(fs);
    // Laying the files makes changes too, so only the difference counts as the entering's own. The
    // same run is repeated below, which makes each number from 1 to this count a valid place for a
    // kill.
    long before = fs.changes();
    Enter(fs);
    changes = fs.changes() - before;
  }
  ASSERT_GT(changes, 10);
  for (long at = 1; at <= changes; ++at) {
    for (bool torn : {false, true}) {
      SCOPED_TRACE("kill at change " + std::to_string(at) + (torn ? ", torn" : ""));
      MemoryFileSystem fs;
      Lay(fs);
      // The kill point is an absolute count: if laying made 20 changes, at = 3 stops the run at
      // change 23.
      fs.KillAt(fs.changes() + at, torn);
      EXPECT_THROW(Enter(fs), MemoryFileSystem::Killed);
      fs.Restart();
      DataCheck check = CheckDataFolder(kFolder, fs);
      EXPECT_TRUE(check.problems.empty()) << check.problems.front();
      {
        // What the next open makes of the journal: as many entered marks
        // as history records added.
        DataFiles files('C', fs);
        OpenFilesForEntering(files);
        files.CloseAll();
        size_t marked = 0;
        for (const ReturnRecord& r : DecodeReturns(fs.Bytes(On(kReturnsFile)))) {
          marked += r.state == kReturnEntered;
        }
        // Each entered mark must be matched by exactly one added history record. With one return
        // marked, the history is one record longer than the plant's.
        EXPECT_EQ(fs.Bytes(On(kHistoryFile)).size(),
                  (plant_.history.size() + marked) * HistoryRecord::kLength);
      }
      // Both runs write the same kNow, so the final bytes do not depend on which run entered a
      // return.
      Enter(fs);
      EXPECT_EQ(fs.Files(), Expected());
    }
  }
}

// zolcheck's rules of the returns log: each broken one is one problem of
// its record; a record cut short at the end is a note.
TEST_F(ReturnsLogTest, TheCheckFindsEachBrokenRuleOfAReturn) {
  // Each case spoils one field of a sound return. The lambdas capture nothing, which lets them
  // convert to the plain function pointer.
  struct Case {
    const char* what;
    void (*spoil)(ReturnRecord*);
  } cases[] = {
      {"marker", [](ReturnRecord* r) { r->record_marker = "XYZ"; }},
      {"PM type", [](ReturnRecord* r) { r->pm_type = "Q"; }},
      {"order number", [](ReturnRecord* r) { r->order_flag = 1; }},
      {"date done", [](ReturnRecord* r) { r->date_done = 91400; }},
      {"no date", [](ReturnRecord* r) { r->date_done = 0; }},
      {"man-hours", [](ReturnRecord* r) { r->man_hours = 1000; }},
      {"state", [](ReturnRecord* r) { r->state = "X"; }},
      {"entered without a time", [](ReturnRecord* r) { r->state = kReturnEntered; }},
      {"a time, not entered", [](ReturnRecord* r) { r->entered_at = kNow; }},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    Lay(fs);
    ReturnRecord spoilt = returns_[0];
    c.spoil(&spoilt);
    // Replaces the log of three returns with the spoilt one alone, so the problem is reported for
    // record 1.
    fs.PutFile(On(kReturnsFile), spoilt.Encode());
    DataCheck check = CheckDataFolder(kFolder, fs);
    ASSERT_EQ(check.problems.size(), 1u) << c.what;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(check.problems[0].rfind("PM$RETRN.DAT record 1 (part PA001): ", 0), 0u)
        << c.what << ": " << check.problems[0];
  }
  MemoryFileSystem fs;
  Lay(fs);
  fs.PutFile(On(kReturnsFile), fs.Bytes(On(kReturnsFile)) + "RET");
  DataCheck check = CheckDataFolder(kFolder, fs);
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
  // Must stop the test on failure, since back() on an empty list is undefined.
  ASSERT_FALSE(check.notes.empty());
  EXPECT_NE(check.notes.back().find("PM$RETRN.DAT: the last return was cut short"),
            std::string::npos);
}

}  // namespace
}  // namespace zol
