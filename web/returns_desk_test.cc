// Work orders returned in the web view: checked by the ticket entry's
// rules, kept in the returns log, entered as zolwot enters a ticket, and
// only while no operator works on the drive.
#include "web/returns_desk.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "plant/data_check.h"
#include "plant/returns_log.h"
#include "storage/drive_lock.h"
#include "storage/snapshot.h"
#include "tests/process.h"
#include "tests/small_plant.h"
#include "tests/testing.h"
#include "web/pages/pages.h"
#include "web/test_server.h"

namespace zol {
namespace web {
namespace {

using zol::testing::LiveProgram;
using zol::testing::ReadFileBytes;
using zol::testing::RunProgram;
using zol::testing::TempDir;

// The year times 1000 plus the day of the year: 20 June is day 171 of 1991. A float holds such
// whole numbers exactly.
constexpr float k20Jun91 = 91171;
constexpr float k22Jun91 = 91173;  // today in every run

// The small plant (order 1001 open on PA001's inspection), with PA002's
// lubrication blocked out although an order stands in its flag.
class ReturnsDeskTest : public ::testing::Test {
 protected:
  void SetUp() override { Lay(dir_); }

  // Takes the folder as an argument so that a test can lay a second, identical plant and compare
  // the two.
  static void Lay(const TempDir& dir) {
    ::mkdir((dir / "C").c_str(), 0755);
    zol::testing::Plant plant;
    plant.parts[1].lubrication_cycle = 0;
    plant.parts[1].lubrication_flag = 1002;
    // Raised together with the flag above, so the control record agrees with the highest order on
    // a part.
    plant.control.last_work_order_number = 1002;
    plant.WriteTo(dir / "C");
  }
  std::string Folder() const { return dir_ / "C"; }
  // Each call takes a fresh snapshot; a plant loaded earlier does not show what was entered since.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  std::shared_ptr<Plant> Load() const {
    Snapshot snapshot;
    std::string why;
    EXPECT_TRUE(TakeSnapshot(Folder(), &snapshot, &why)) << why;
    return std::make_shared<Plant>(std::move(snapshot), k22Jun91);
  }
  // The part is given in lower case on purpose: the log must still name it PA001.
  static ReturnForm Form() { return {"pa001", "I", "1001", "20JUN91", "2:30", "belt tightened"}; }
  // Decodes the file itself, so the tests see what is on the disk and not what the desk reports.
  std::vector<ReturnRecord> Log() const {
    return DecodeReturns(ReadFileBytes(Folder() + "/" + kReturnsFile));
  }
  // Calls the page function without a server; the right to close is the one thing the tests vary.
  std::string PartPageHtml(bool may_close) const {
    std::shared_ptr<Plant> plant = Load();
    PageContext context{*plant, plant, false, "http://127.0.0.1:1", 14, may_close, "TOKEN-123"};
    return PartPage(context, "PA001", Query()).body;
  }

  TempDir dir_;
  Returner ann_{"ann", "10.1.2.7"};
};

TEST_F(ReturnsDeskTest, EachRefusalNamesItsFieldAndWritesNothing) {
  // Each row spoils one answer of an otherwise acceptable return, so the field named in the
  // refusal points to the check that caught it.
  struct Case {
    ReturnForm form;
    const char* field;
  } cases[] = {
      {{"NOPE1", "I", "1001", "20JUN91", "2:30", ""}, "order"},  // no such part
      {{"PA001", "I", "1002", "20JUN91", "2:30", ""}, "order"},  // not this part's order
      {{"PA001", "L", "1001", "20JUN91", "2:30", ""}, "order"},  // not of this kind
      {{"PA001", "X", "1001", "20JUN91", "2:30", ""}, "order"},  // no such kind
      {{"PA002", "L", "1002", "20JUN91", "2:30", ""}, "order"},  // blocked out
      {{"PA001", "I", "1001", "", "2:30", ""}, "date_done"},
      {{"PA001", "I", "1001", "31JUN91", "2:30", ""}, "date_done"},
      {{"PA001", "I", "1001", "23JUN91", "2:30", ""}, "date_done"},     // tomorrow
      {{"PA001", "I", "1001", "1991-06-23", "2:30", ""}, "date_done"},  // tomorrow, picked
      {{"PA001", "I", "1001", "20JUN91", "230", ""}, "man_hours"},
      {{"PA001", "I", "1001", "20JUN91", "2:60", ""}, "man_hours"},
      {{"PA001", "I", "1001", "20JUN91", "1000:00", ""}, "man_hours"},
      {{"PA001", "I", "1001", "20JUN91", "99999:00", ""}, "man_hours"},
      {{"PA001", "I", "1001", "20JUN91", "2:30", std::string(201, 'x')}, "note"},
      {{"PA001", "I", "1001", "20JUN91", "2:30", "loose, tightened"}, "note"},
      {{"PA001", "I", "1001", "20JUN91", "2:30", "line\nbreak"}, "note"},
  };
  // One desk and one plant serve all rows, because a refusal leaves both the files and the desk as
  // they were.
  ReturnsDesk desk(Folder(), k22Jun91);
  std::shared_ptr<Plant> plant = Load();
  for (const Case& c : cases) {
    ReturnOutcome outcome = desk.Record(*plant, c.form, ann_);
    EXPECT_FALSE(outcome.recorded) << c.field << " " << c.form.date_done << c.form.man_hours;
    EXPECT_EQ(outcome.refusal.field, c.field) << outcome.refusal.why;
    EXPECT_FALSE(outcome.refusal.why.empty());
  }
  // The small plant is laid without a returns log and the first append creates it, so its absence
  // proves that no row was written.
  EXPECT_FALSE(zol::testing::FileExists(Folder() + "/" + kReturnsFile));
  // The counterpart to the rows above: a sound return on the same desk is accepted. The number
  // stays 0 when a return is refused.
  EXPECT_NE(desk.Record(*Load(), {"PA001", "I", "1001", "1991-06-20", "2:30", ""}, ann_).number, 0)
      << "the date picker's form is taken";
}

// The history holds at most 32767 records, counting the returns that wait.
TEST_F(ReturnsDeskTest, AFullHistoryIsRefusedWithNothingWritten) {
  std::string full(32767 * HistoryRecord::kLength, '\0');
  // Fills the file with copies of a real record, so that it is full of valid history and not of
  // zero bytes.
  for (size_t at = 0; at < full.size(); at += HistoryRecord::kLength) {
    full.replace(at, HistoryRecord::kLength, zol::testing::Plant().history[0].Encode());
  }
  zol::testing::WriteFileBytes(Folder() + "/" + kHistoryFile, full);
  ReturnsDesk desk(Folder(), k22Jun91);
  // The plant must be loaded after the file is replaced, since the room check uses the count in
  // the loaded copy: 32767 + 0 waiting reaches the limit.
  ReturnOutcome outcome = desk.Record(*Load(), Form(), ann_);
  EXPECT_FALSE(outcome.recorded);
  EXPECT_EQ(outcome.refusal.field, "order");
  EXPECT_NE(outcome.refusal.why.find("full"), std::string::npos) << outcome.refusal.why;
  EXPECT_FALSE(zol::testing::FileExists(Folder() + "/" + kReturnsFile));
}

TEST_F(ReturnsDeskTest, ARecordedReturnIsInTheLogWithWhoAndWhereAndWaitsOnce) {
  ReturnsDesk desk(Folder(), k22Jun91);
  ReturnOutcome outcome = desk.Record(*Load(), Form(), ann_);
  ASSERT_TRUE(outcome.recorded) << outcome.refusal.why;
  // Records of the log are numbered from 1, which leaves 0 free to mean that nothing was recorded.
  EXPECT_EQ(outcome.number, 1);
  std::vector<ReturnRecord> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].order_flag, 1001);
  EXPECT_EQ(log[0].part_id, "PA001");
  EXPECT_EQ(log[0].pm_type, "I");
  EXPECT_EQ(log[0].date_done, k20Jun91);
  // 2:30 is 2 + 30/60 hours; 2.5 is exact in a float, so plain equality will do.
  EXPECT_EQ(log[0].man_hours, 2.5f);
  // The note has 14 characters, and the fifteenth compared is a blank: the log's texts come back
  // padded, as the person and address below do.
  EXPECT_EQ(log[0].note.substr(0, 15), "belt tightened ");
  EXPECT_EQ(log[0].person.substr(0, 4), "ann ");
  EXPECT_EQ(log[0].address.substr(0, 9), "10.1.2.7 ");
  EXPECT_EQ(log[0].state, kReturnWaiting);
  // YYYY-MM-DDTHH:MM:SSZ has 20 characters, with the T after the ten of the date.
  EXPECT_EQ(log[0].recorded_at.size(), 20u);
  EXPECT_EQ(log[0].recorded_at[10], 'T');
  // The newly loaded plant still shows order 1001 open, as the return has only been logged; the
  // refusal therefore comes from the search through the log.
  EXPECT_EQ(desk.Record(*Load(), Form(), ann_).refusal.field, "order") << "returned already";
  EXPECT_EQ(Log().size(), 1u);
}

// The same ticket typed into zolwot on a copy of the plant: the part and
// the history come out byte for byte the same.
TEST_F(ReturnsDeskTest, EnteredByteForByteAsTheTicketEntryWritesIt) {
  TempDir paper;
  Lay(paper);
  // The keystrokes give the same part, date and hours as Form, but no note: what the technician
  // wrote must leave the part and history files unaffected.
  zol::testing::RunResult typed =
      RunProgram("zolmnu", "\n22JUN91\nC\nW\npa001\nI\n20JUN91\n2:30\n\nq\nno\n", paper.path());
  ASSERT_EQ(typed.status, 0) << typed.err;

  // Start is not called, so no thread competes and the test itself decides when the return is
  // entered.
  ReturnsDesk desk(Folder(), k22Jun91);
  ASSERT_TRUE(desk.Record(*Load(), Form(), ann_).recorded);
  EXPECT_TRUE(desk.EnterWaiting());
  for (const char* file : {kPartsFile, kHistoryFile}) {
    EXPECT_EQ(ReadFileBytes(Folder() + "/" + file), ReadFileBytes(paper / "C/" + file)) << file;
  }
  // Entering changes the state of the existing record and does not append another.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].state, kReturnEntered);
  EXPECT_EQ(Log()[0].entered_at.size(), 20u);
  DataCheck check = CheckDataFolder(Folder());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

// While zolmnu holds the drive the return waits, and the pages say so;
// once the operator has left it is entered.
TEST_F(ReturnsDeskTest, AReturnWaitsWhileAnOperatorWorksAndIsEnteredAfter) {
  ReturnsDesk desk(Folder(), k22Jun91);
  LiveProgram operator_at_work("zolmnu", dir_.path(), {{"ZOL_DRIVE_C", Folder()}});
  operator_at_work.Send("\n22JUN91\nC\n");
  // Waiting for the menu makes sure that zolmnu holds the drive before the desk tries for it.
  ASSERT_TRUE(operator_at_work.WaitFor("MAIN MENU"));
  // Recording touches the returns log alone and needs no drive lock, so it succeeds while the
  // operator works.
  ASSERT_TRUE(desk.Record(*Load(), Form(), ann_).recorded);
  std::string history = ReadFileBytes(Folder() + "/" + kHistoryFile);
  EXPECT_FALSE(desk.EnterWaiting()) << "the drive is the operator's";
  EXPECT_EQ(Log()[0].state, kReturnWaiting);
  EXPECT_EQ(ReadFileBytes(Folder() + "/" + kHistoryFile), history);
  std::string page = PartPageHtml(true);
  EXPECT_NE(page.find("returned, waiting to be entered"), std::string::npos);
  EXPECT_EQ(page.find("<form class=\"return\""), std::string::npos) << "no second return";

  operator_at_work.Send("q\nno\n");
  // Finish waits for the program to end, so the drive is free before the next try.
  EXPECT_EQ(operator_at_work.Finish(), 0);
  EXPECT_TRUE(desk.EnterWaiting());
  EXPECT_EQ(Log()[0].state, kReturnEntered);
  // One history record is 21 bytes, so the return was entered exactly once.
  EXPECT_EQ(ReadFileBytes(Folder() + "/" + kHistoryFile).size(), history.size() + 21);
}

// The clerk typed the paper ticket before the return's turn came.
TEST_F(ReturnsDeskTest, AnOrderClosedOnPaperFirstIsNotEntered) {
  ReturnsDesk desk(Folder(), k22Jun91);
  ASSERT_TRUE(desk.Record(*Load(), Form(), ann_).recorded);
  // The paper ticket has another date and other hours than the return, so entering the return as
  // well would show in the files.
  zol::testing::RunResult typed =
      RunProgram("zolmnu", "\n22JUN91\nC\nW\nPA001\nI\n21JUN91\n1:00\n\nq\nno\n", dir_.path());
  ASSERT_EQ(typed.status, 0) << typed.err;
  // Read after zolmnu has ended, so that the paper ticket's own changes belong to the state
  // compared below.
  std::string history = ReadFileBytes(Folder() + "/" + kHistoryFile);
  std::string parts = ReadFileBytes(Folder() + "/" + kPartsFile);
  // True although nothing was entered: the return has received its final state and no longer
  // waits.
  EXPECT_TRUE(desk.EnterWaiting());
  EXPECT_EQ(ReadFileBytes(Folder() + "/" + kHistoryFile), history);
  EXPECT_EQ(ReadFileBytes(Folder() + "/" + kPartsFile), parts);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(ReturnStateText(Log()[0]), "not entered: order 1001 is no longer open");
  std::shared_ptr<Plant> plant = Load();
  PageContext context{*plant, plant, false, "http://127.0.0.1:1", 14, false, ""};
  std::string page =
      ReturnsPage(context, Query(std::multimap<std::string, std::string>{{"state", "not-entered"}}))
          .body;
  EXPECT_NE(page.find("not entered: order 1001 is no longer open"), std::string::npos);
}

// The view holds the lock for a moment only: zolmnu started meanwhile
// waits for it instead of turning the operator away.
TEST_F(ReturnsDeskTest, AProgramStartedWhileTheViewHoldsTheLockWaitsForIt) {
  // The test plays the view's part here and holds the lock itself, which lets it choose the moment
  // of release.
  DriveLock view(PosixFileSystem(), std::chrono::milliseconds(0));
  ASSERT_TRUE(view.TryAcquire(Folder()));
  LiveProgram operator_at_work("zolmnu", dir_.path(), {{"ZOL_DRIVE_C", Folder()}});
  operator_at_work.Send("\n22JUN91\nC\n");
  // Gives zolmnu time to start and meet the held lock before it is released.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  view.Release();
  EXPECT_TRUE(operator_at_work.WaitFor("MAIN MENU"));
  EXPECT_EQ(operator_at_work.out().find("IN USE BY ANOTHER OPERATOR"), std::string::npos);
  operator_at_work.Send("q\nno\n");
  EXPECT_EQ(operator_at_work.Finish(), 0);
}

TEST_F(ReturnsDeskTest, APartPageShowsItsOpenOrdersAndTheFormOnlyToACloser) {
  // A viewer without the right to close still sees the open order; only the form is left out.
  std::string viewer = PartPageHtml(false);
  EXPECT_NE(viewer.find("id=\"order-1001\""), std::string::npos);
  EXPECT_NE(viewer.find("Order 1001</strong> inspection, issued"), std::string::npos);
  EXPECT_EQ(viewer.find("<form class=\"return\""), std::string::npos);
  std::string closer = PartPageHtml(true);
  EXPECT_NE(closer.find("<form class=\"return\" method=\"post\" action=\"/parts/PA001/return\""),
            std::string::npos);
  EXPECT_NE(closer.find("name=\"form_token\" value=\"TOKEN-123\""), std::string::npos);
  // The form's date uses the ISO form that an HTML date input takes, not the DDMMMYY of the paper
  // ticket.
  EXPECT_NE(closer.find("name=\"date_done\" value=\"1991-06-22\""), std::string::npos)
      << "today by default";
}

// zolweb enters a waiting return by itself as soon as the drive is free,
// and tells the log's state through /api/returns.
TEST_F(ReturnsDeskTest, TheRunningViewEntersWaitingReturnsByItself) {
  {
    // This desk is gone before the server starts, so the return can reach the server only through
    // the log on the disk.
    ReturnsDesk desk(Folder(), k22Jun91);
    ASSERT_TRUE(desk.Record(*Load(), Form(), ann_).recorded);
  }
  // Port 0 lets the system choose a free port, which the test then asks for.
  testing::ServerProcess server({"--listen", "127.0.0.1:0", "--today", "22JUN91", Folder()});
  ASSERT_GT(server.port(), 0) << server.err();
  httplib::Client client("127.0.0.1", server.port());
  std::string body;
  for (int tries = 0; tries < 100; ++tries) {  // at most 5 s
    auto reply = client.Get("/api/returns");
    ASSERT_TRUE(reply) << "no answer";
    body = reply->body;
    if (body.find("\"state\":\"entered\"") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The note and the person appear without the blanks that pad them in the log.
  EXPECT_NE(
      body.find("\"order\":1001,\"part\":\"PA001\",\"kind\":\"I\",\"date_done\":\"1991-06-20\""
                ",\"man_hours\":2.5,\"note\":\"belt tightened\",\"person\":\"ann\""),
      std::string::npos)
      << body;
  // The loop may also end by running out of tries, and this check turns that into a failure.
  EXPECT_NE(body.find("\"state\":\"entered\""), std::string::npos) << body;
  // All three filters must fit the one return. The date is the day the work was done, as
  // recorded_at carries the real clock and not 1991.
  auto returns = client.Get("/returns?state=entered&person=ann&date=1991-06-20");
  ASSERT_TRUE(returns);
  EXPECT_NE(returns->body.find("1 returns."), std::string::npos);
}

}  // namespace
}  // namespace web
}  // namespace zol
