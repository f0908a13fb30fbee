// The completed work order entry driven from the main menu in line mode, on
// part, equipment and index records written byte by byte.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/record_bytes.h"
#include "tests/testing.h"

namespace zol {
namespace testing {
namespace {

// Day numbers of 1991: (year) x 1000 + day of the year.
constexpr float k01Mar91 = 91060;  // 31 + 28 + 1
constexpr float k15Jun91 = 91166;  // 31 + 28 + 31 + 30 + 31 + 15
// Must match the 22JUN91 typed in kToWorkOrders, since that answer is what the system takes as
// today.
constexpr float k22Jun91 = 91173;  // today in every run
// One day past today, the nearest date that the entry refuses as too late.
constexpr float k23Jun91 = 91174;

// The way in: welcome, today's date, drive C, then W at the main menu.
constexpr const char* kToWorkOrders = "\n22JUN91\nC\nW\n";
// The way out: an empty part answer, then Q and no back-up at the main menu.
constexpr const char* kLeaveAndQuit = "\nq\nno\n";

// A field put into a record that holds it; the test fails otherwise.
void Put(std::string* record, size_t offset, const std::string& bytes) {
  EXPECT_TRUE(PutBytes(record, offset, bytes)) << "a field past the record's end at " << offset;
}

// A part with every field set to something recognisable: dates of 1990,
// pending flags of all three encodings, wear, units and reserved bytes.
std::string PartBytes(const std::string& part_id, const std::string& equipment_id,
                      float replacement_cycle = 365) {
  // The fields below follow each other without a gap: the last one starts at 558 and its six bytes
  // end the record at 564. A changed length moves everything after it.
  std::string r(564, '\0');
  Put(&r, 0, "PM$");
  Put(&r, 3, part_id);
  Put(&r, 8, "DRIVE BELT          ");
  Put(&r, 28, equipment_id);
  // Twelve lines of 40 bytes fill 33 to 512, each with its own letter from A to L, so a line that
  // is lost, shifted or swapped shows up in a whole-record comparison.
  for (int line = 0; line < 12; ++line) {
    Put(&r, 33 + 40 * line, std::string(40, static_cast<char>('A' + line)));
  }
  Put(&r, 513, "D");
  Put(&r, 514, SingleBytes(90010));  // last inspection
  Put(&r, 518, SingleBytes(90020));  // last lubrication
  Put(&r, 522, SingleBytes(90030));  // last replacement
  Put(&r, 526, SingleBytes(30));
  Put(&r, 530, SingleBytes(90));
  Put(&r, 534, SingleBytes(replacement_cycle));
  // The three flags stand in the order inspection, lubrication, replacement. They start nonzero
  // and different, so a test can tell which ones a ticket cleared and which it left.
  Put(&r, 538, Int16Bytes(-1007));  // a re-active order
  Put(&r, 540, Int16Bytes(1008));   // a scheduled order
  Put(&r, 542, Int16Bytes(1));      // due, no order yet
  Put(&r, 544, Int16Bytes(42));     // percent wear
  Put(&r, 546, SingleBytes(123.5f));
  Put(&r, 550, " ");
  Put(&r, 551, Int16Bytes(0));
  // Nonzero bytes here reveal a rewrite that rebuilds the record from its known fields instead of
  // carrying these five along.
  Put(&r, 553, std::string("\x01\x02\x03\x04\x05", 5));
  Put(&r, 558, "MECH  ");
  return r;
}

std::string EquipmentBytes(const std::string& equipment_id, const std::string& description) {
  std::string r(214, '\0');
  Put(&r, 0, "PM$");
  Put(&r, 3, equipment_id);
  Put(&r, 8, description);
  Put(&r, 28, "ASSY  ");
  Put(&r, 210, SingleBytes(2));
  return r;
}

std::string HistoryBytes(const std::string& equipment_id, const std::string& part_id, float date,
                         char type, float man_hours) {
  // The sum is 5 + 5 + 4 + 1 + 2 + 4 = 21 bytes, so both identifiers must come in already padded
  // to five characters. The two bytes after the type are expected to be 0 even though PartBytes
  // sets a wear of 42.
  return equipment_id + part_id + SingleBytes(date) + type + Int16Bytes(0) + SingleBytes(man_hours);
}

// Old history records: any bytes will do, they must stay as they are.
std::string OldHistory(int records) {
  std::string bytes(static_cast<size_t>(records) * 21, '\0');
  // The pattern runs from '0' to 'Z' and repeats every 43 bytes. As 43 is no multiple of 21,
  // neighbouring records differ, and a record moved by one place is noticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('0' + i % 43);
  return bytes;
}

size_t CountOf(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // The search resumes one byte after the last hit, so overlapping occurrences count too. An empty
  // piece would match at every position.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// Each test gets a new fixture and so its own directory, which stands in for the drives. The
// seeded bytes stay in index_, parts_ and equipment_ so that a run's files can be compared with
// them afterwards.
class WorkOrderEntryTest : public ::testing::Test {
 protected:
  // Parts AB1 and CD2 on equipment EQ1; XX3 names equipment that is not in
  // the index; BL4 has its replacements blocked out.
  void SetUp() override {
    drive_ = dir_ / "C";
    ::mkdir(drive_.c_str(), 0755);
    // A row is 15 bytes: a part identifier, an equipment identifier and five blanks. The two
    // columns are separate lists, each in the order of its own file, so CD2 sharing a row with EQ2
    // does not attach it there; its part record names EQ1.
    index_ =
        std::string("AB1  EQ1       ") + "CD2  EQ2       " + "XX3            " + "BL4            ";
    // The order here fixes the numbers that Part() takes: AB1 is 1, CD2 is 2, XX3 is 3 and BL4 is
    // 4.
    parts_ = PartBytes("AB1  ", "EQ1  ") + PartBytes("CD2  ", "EQ1  ") +
             PartBytes("XX3  ", "ZZ9  ") + PartBytes("BL4  ", "EQ1  ", 0);
    equipment_ = EquipmentBytes("EQ1  ", "CONVEYOR #1         ") +
                 EquipmentBytes("EQ2  ", "PRESS               ");
    WriteFileBytes(File("PM$INDEX.DAT"), index_);
    WriteFileBytes(File("PM$PARTS.DAT"), parts_);
    WriteFileBytes(File("PM$EQUIP.DAT"), equipment_);
  }

  std::string File(const std::string& name) const { return drive_ + "/" + name; }
  std::string Part(int number) const {
    // Numbers count from 1, so part 2 starts at byte 564. If the file is too short to reach that
    // start, substr throws and the test fails.
    return ReadFileBytes(File("PM$PARTS.DAT")).substr((number - 1) * 564, 564);
  }
  std::string History() const { return ReadFileBytes(File("PM$HISTY.DAT")); }

  // Runs the system from its start, through W, with the answers given to zolwot.
  RunResult Run(const std::string& answers) {
    // The answers begin at the first part prompt. Each line serves one prompt or one "hit enter"
    // pause, so leaving out a pause shifts all the answers behind it.
    return RunProgram("zolmnu", kToWorkOrders + answers, dir_.path());
  }

  void ExpectNothingWritten() {
    EXPECT_EQ(ReadFileBytes(File("PM$PARTS.DAT")), parts_);
    EXPECT_EQ(ReadFileBytes(File("PM$EQUIP.DAT")), equipment_);
    EXPECT_EQ(ReadFileBytes(File("PM$INDEX.DAT")), index_);
    // SetUp creates no history file, so this check suits only tests that do not write one
    // themselves.
    EXPECT_EQ(History(), "");
  }

  TempDir dir_;
  std::string drive_;
  std::string index_, parts_, equipment_;
};

// A ticket also counts for the lesser kinds: lubrication dates the inspection as well, and
// replacement dates all three. The identifier and the type are typed once in lower case and once
// in capitals, and the history must hold capitals both times.
TEST_F(WorkOrderEntryTest, LubricationAndReplacementSetTheirDatesAndClearTheirFlags) {
  RunResult run =
      Run("ab1\nl\n15JUN91\n2:30\n"
          "CD2\nR\n22JUN91\n:45\n" +
          std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  std::string lubricated = PartBytes("AB1  ", "EQ1  ");
  // Both dates take the ticket's day and both flags drop to 0, while the replacement date of 90030
  // and its flag of 1 at 542 must survive.
  Put(&lubricated, 514, SingleBytes(k15Jun91));
  Put(&lubricated, 518, SingleBytes(k15Jun91));
  Put(&lubricated, 538, Int16Bytes(0));
  Put(&lubricated, 540, Int16Bytes(0));
  EXPECT_EQ(Part(1), lubricated);

  std::string replaced = PartBytes("CD2  ", "EQ1  ");
  Put(&replaced, 514, SingleBytes(k22Jun91));
  Put(&replaced, 518, SingleBytes(k22Jun91));
  Put(&replaced, 522, SingleBytes(k22Jun91));
  Put(&replaced, 538, Int16Bytes(0));
  Put(&replaced, 540, Int16Bytes(0));
  Put(&replaced, 542, Int16Bytes(0));
  EXPECT_EQ(Part(2), replaced);

  EXPECT_EQ(Part(3), PartBytes("XX3  ", "ZZ9  "));
  // Tickets change the part and the history; the equipment file must stay byte for byte the same.
  EXPECT_EQ(ReadFileBytes(File("PM$EQUIP.DAT")), equipment_);
  // Hours are stored as a decimal fraction: 2:30 is 2 + 30/60 = 2.5, and :45 with no hours at all
  // is 45/60 = 0.75.
  EXPECT_EQ(History(), HistoryBytes("EQ1  ", "AB1  ", k15Jun91, 'L', 2.5f) +
                           HistoryBytes("EQ1  ", "CD2  ", k22Jun91, 'R', 0.75f));

  std::vector<std::string> lines = run.Lines();
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(std::string(17, ' ') + "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"));
  EXPECT_TRUE(has("ENTER AN EXISTING PART IDENTIFIER TO REPORT WORKORDER PM ACTIVITY (5AR)"));
  EXPECT_TRUE(has("OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU? ab1"));
  EXPECT_TRUE(has("PART IDENTIFIER:      AB1       PART DESCRIPTION:      DRIVE BELT"));
  EXPECT_TRUE(has("EQUIPMENT IDENTIFIER: EQ1       EQUIPMENT DESCRIPTION: CONVEYOR #1"));
  EXPECT_TRUE(has("ENTER (I)NSPECTION, (L)UBRICATION OR (R)EPLACEMENT: I, L or R (1AR): ? l"));
  EXPECT_TRUE(has("ENTER MAINTENANCE DATE IN DDMMMYY FORMAT (7AR)? 15JUN91"));
  EXPECT_TRUE(has("HHH = HOURS EXPENDED"));
  EXPECT_TRUE(has("MM  = MINUTES EXPENDED [separated by a colon]"));
  EXPECT_TRUE(has("ENTER # OF MANHOURS TO COMPLETE THE PM ACTIVITY AS 'HHH:MM' (3:2NR):? 2:30"));
  // Each ticket starts on a cleared screen under the title bar.
  auto title = std::find(lines.begin(), lines.end(),
                         std::string(17, ' ') + "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE");
  // The two lines before the title are read below, so they must exist first.
  ASSERT_GE(title - lines.begin(), 2);
  EXPECT_EQ(*(title - 2), "\f");
  EXPECT_EQ(*(title - 1), "");
  EXPECT_EQ(*(title + 1), std::string(80, '_'));
  // Two tickets make two screens, and the third is the one on which the empty part answer is
  // given.
  EXPECT_EQ(CountOf(run.out, "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"), 3u);
}

// Inspection is the least of the three kinds: only its own date and flag change, so the flags 1008
// and 1 at 540 and 542 stay. A date well before today is accepted.
TEST_F(WorkOrderEntryTest, InspectionLeavesTheOtherKindsAlone) {
  RunResult run = Run("AB1\ni\n01MAR91\n1:00\n" + std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::string inspected = PartBytes("AB1  ", "EQ1  ");
  Put(&inspected, 514, SingleBytes(k01Mar91));
  Put(&inspected, 538, Int16Bytes(0));
  EXPECT_EQ(Part(1), inspected);
  EXPECT_EQ(History(), HistoryBytes("EQ1  ", "AB1  ", k01Mar91, 'I', 1.0f));
}

TEST_F(WorkOrderEntryTest, HistoryWarningFromTwoThousandRecords) {
  // With 1998 records in place the first ticket makes 1999 and stays silent; the second makes 2000
  // and must warn.
  WriteFileBytes(File("PM$HISTY.DAT"), OldHistory(1998));
  RunResult run =
      Run("AB1\nI\n22JUN91\n1:00\n"
          "CD2\nI\n22JUN91\n2:00\n"
          "\n" +  // the warning's pause
          std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  std::string history = History();
  ASSERT_EQ(history.size(), 2000u * 21);
  // Appending must leave the old bytes alone and put the new records behind them in the order of
  // entry.
  EXPECT_EQ(history.substr(0, 1998 * 21), OldHistory(1998));
  EXPECT_EQ(history.substr(1998 * 21, 21), HistoryBytes("EQ1  ", "AB1  ", k22Jun91, 'I', 1.0f));
  EXPECT_EQ(history.substr(1999 * 21, 21), HistoryBytes("EQ1  ", "CD2  ", k22Jun91, 'I', 2.0f));

  // Only the second ticket warns, after its man-hours, on a screen of its own.
  EXPECT_EQ(CountOf(run.out, "WARNING:"), 1u);
  std::vector<std::string> lines = run.Lines();
  auto warning = std::find(lines.begin(), lines.end(),
                           "WARNING: YOUR HISTORY FILE NOW CONTAINS  2000  RECORDS");
  ASSERT_NE(warning, lines.end()) << run.out;
  auto second_hours =
      std::find(lines.begin(), lines.end(),
                "ENTER # OF MANHOURS TO COMPLETE THE PM ACTIVITY AS 'HHH:MM' (3:2NR):? 2:00");
  // If the hours prompt were missing, second_hours would be the end of the lines and this
  // comparison would fail as well.
  EXPECT_LT(second_hours, warning);
  std::vector<std::string> expected = {
      "\f",
      "\a",
      "WARNING: YOUR HISTORY FILE NOW CONTAINS  2000  RECORDS",
      "YOU SHOULD COPY THE 'PM$HISTY.DAT' FILE TO A BACK-UP DISKETTE FOR FUTURE",
      "USE AND THEN DELETE THE CURRENT 'PM$HISTY.DAT' ON YOUR 'C' DRIVE",
      "***** IF THIS FILE IS NOT PURGED IT WILL CAUSE YOU TO RUN OUT OF DISK SPACE",
      "",
      "",
      "HIT 'ENTER' TO PROCEED?",
  };
  // The slice takes two lines before the warning, the warning itself and six after it, nine in
  // all, to match the expected list.
  ASSERT_GE(warning - lines.begin(), 2);
  std::vector<std::string> shown(warning - 2, std::min(lines.end(), warning + 7));
  EXPECT_EQ(shown, expected);
}

// The word KWAZ at the date prompt skips the checks and takes over whatever date was computed
// last, even one that was refused, and even across tickets and parts. The history below shows this
// as 0, 91174, 91174, 91166 and 91166.
TEST_F(WorkOrderEntryTest, KwazAtTheDateTakesTheLastComputedDate) {
  RunResult run =
      Run("AB1\nI\nKWAZ\n1:00\n"           // none computed yet: 0
          "AB1\nI\n23JUN91\nKWAZ\n1:00\n"  // refused as later than today
          "AB1\nI\n31FEB91\nKWAZ\n1:00\n"  // a day refusal computes nothing
          "AB1\nI\n15JUN91\n1:00\n"
          "CD2\nL\nKWAZ\n1:00\n" +
          std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The second record carries 23JUN91 although that date was refused, because the comparison with
  // today comes after the computation. 31FEB91 fails before it, so the third record still gets
  // 23JUN91.
  EXPECT_EQ(History(), HistoryBytes("EQ1  ", "AB1  ", 0, 'I', 1.0f) +
                           HistoryBytes("EQ1  ", "AB1  ", k23Jun91, 'I', 1.0f) +
                           HistoryBytes("EQ1  ", "AB1  ", k23Jun91, 'I', 1.0f) +
                           HistoryBytes("EQ1  ", "AB1  ", k15Jun91, 'I', 1.0f) +
                           HistoryBytes("EQ1  ", "CD2  ", k15Jun91, 'L', 1.0f));
  EXPECT_TRUE(
      run.Shows("DATE ENTERED IS GREATER THAN TODAY'S DATE ???\n"
                "\a\n"
                "DATE INPUT ERROR; PLEASE RE-ENTER\n"))
      << run.out;
  EXPECT_TRUE(run.Shows("INCORRECT DD DAY ENTERED\n"));
}

// Goes into the work order module, straight back out and in again, to show that the date typed at
// the start survives both hand-overs without being asked for a second time.
TEST_F(WorkOrderEntryTest, HandOverBothWaysKeepsTodaysDate) {
  RunResult run = RunProgram("zolmnu",
                             std::string(kToWorkOrders) + "\n" +  // back to the main menu
                                 "W\nAB1\nI\n23JUN91\n22JUN91\n0:30\n" + kLeaveAndQuit,
                             dir_.path());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // A single welcome proves that the return goes to the menu and does not start the system afresh.
  EXPECT_EQ(CountOf(run.out, "WELCOME TO THE"), 1u);
  EXPECT_EQ(CountOf(run.out, "LINKING TO WORKORDER UPDATE MODULE\n"), 2u);
  // The menu shows at the start, after the first empty part answer and after the second.
  EXPECT_EQ(CountOf(run.out, "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ?"), 3u);
  // Today came back from zolwot and went there again: 23JUN91 is still too late.
  EXPECT_TRUE(run.Shows("DATE ENTERED IS GREATER THAN TODAY'S DATE ???\n"));
  EXPECT_EQ(History(), HistoryBytes("EQ1  ", "AB1  ", k22Jun91, 'I', 0.5f));
  // The empty part answer clears the screen before the main menu comes back.
  EXPECT_TRUE(run.Shows("OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU?\n\f\n")) << run.out;
}

// Part identifiers are accepted in lower case, but this word works only in capitals. It ends the
// run with status 0 and without passing the main menu, so no Q or back-up answer follows it.
TEST_F(WorkOrderEntryTest, KwazAtThePartPromptEndsTheSystemAtOnce) {
  RunResult run = Run("kwaz\nKWAZ\n");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // Typed in lower case it is only an unknown part.
  EXPECT_TRUE(
      run.Shows("OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU? kwaz\n"
                "\aINVALID PART IDENTIFIER; PLEASE RE-ENTER\n"))
      << run.out;
  // No cleared screen and no main menu after it.
  std::vector<std::string> lines = run.Lines();
  ASSERT_FALSE(lines.empty());
  // The prompt with its echoed answer must be the very last output.
  EXPECT_EQ(lines.back(), "OTHERWISE HIT 'ENTER' TO RETURN TO THE MAIN MENU? KWAZ");
  EXPECT_EQ(CountOf(run.out, "TYPE MAIN MENU OPTION NOW"), 1u);
  ExpectNothingWritten();
}

// Three ways for a ticket to end early. The unknown part is asked again at once, while the other
// two wait for Enter first, hence the extra empty lines after XX3 and after R. BL4 stops at the
// type, before any date or hours are asked.
TEST_F(WorkOrderEntryTest, AbandonedTicketsWriteNothing) {
  RunResult run =
      Run("QQ7\n"         // no such part
          "XX3\n\n"       // its equipment is not in the index
          "BL4\nR\n\n" +  // replacements blocked out
          std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ExpectNothingWritten();
  EXPECT_TRUE(
      run.Shows("MAIN MENU? QQ7\n"
                "\aINVALID PART IDENTIFIER; PLEASE RE-ENTER\n"
                "\n"
                "\n"  // the full-width line of the prompt
                "ENTER AN EXISTING PART IDENTIFIER"))
      << run.out;
  EXPECT_TRUE(
      run.Shows("MAIN MENU? XX3\n"
                "\n"
                "\aTHIS PART RECORD HAS NOT BEEN UPDATED\n"
                "PART RECORD CONTAINS INVALID EQUIPMENT IDENTIFIER; HIT ENTER TO "
                "CONTINUE?\n"
                "\n"
                "ENTER AN EXISTING PART IDENTIFIER"))
      << run.out;
  EXPECT_TRUE(
      run.Shows("(1AR): ? R\n"
                "\n"
                "\aREPLACEMENT PM WAS BLOCKED OUT FOR THIS PART WHEN ADDED TO THE SYSTEM\n"
                "THIS PART HAS NOT BEEN UPDATED; HIT 'ENTER' TO PROCEED?\n"
                "\f\n"))
      << run.out;
}

// Each prompt repeats only itself after a bad answer, and the good answers before it are kept. The
// type takes three tries, the date three and the hours six.
TEST_F(WorkOrderEntryTest, RefusedAnswersAreAskedAgain) {
  RunResult run =
      Run("AB1\nX\nli\nr\n"
          "\n31APR91\n15JUN91\n"
          "230\n2:60\n2:-1\n1000:00\n-1:30\n1.5:30\n" +
          std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The accepted answer is 1.5:30. The hours are rounded to a whole number first, so 1.5 becomes
  // 2, and 30 minutes add 0.5 to give 2.5.
  EXPECT_EQ(History(), HistoryBytes("EQ1  ", "AB1  ", k15Jun91, 'R', 2.5f));
  EXPECT_EQ(CountOf(run.out, "\aMAINTENANCE TYPE UNACCEPTABLE; PLEASE RE-ENTER\n"), 2u);
  EXPECT_TRUE(run.Shows("(7AR)?\n\a\nDATE INPUT ERROR; PLEASE RE-ENTER\n\n\n\nENTER MAINTENANCE"))
      << run.out;
  EXPECT_TRUE(
      run.Shows("(7AR)? 31APR91\nINCORRECT DD DAY ENTERED\n\a\n"
                "DATE INPUT ERROR; PLEASE RE-ENTER\n"));
  EXPECT_TRUE(
      run.Shows("(3:2NR):? 230\n"
                "************** YOU DID NOT ENTER THE COLON **************\n\a\n\n"
                "HHH = HOURS EXPENDED\n"))
      << run.out;
  // The two refused minutes are 60 and -1; the two refused hours below are 1000 and -1.
  EXPECT_EQ(CountOf(run.out, "\aERROR IN MM MINUTES; NOTE THE PLACEMENT OF THE COLON\n"), 2u);
  EXPECT_EQ(CountOf(run.out, "\aERROR IN HHH HOURS; NOTE THE PLACEMENT OF THE COLON\n"), 2u);
  // The help text comes back with each question: once at first and once after each of the five
  // refusals.
  EXPECT_EQ(CountOf(run.out, "HHH = HOURS EXPENDED\n"), 6u);
}

// 1000 hours is merely refused, but 40000 does not fit a signed 16-bit number, whose limit is
// 32767. That raises error 6 before anything is written; Enter then leads back to the main menu,
// where q and no end the run.
TEST_F(WorkOrderEntryTest, HoursBeyondSixteenBitsStopTheRunThroughTheTrap) {
  RunResult run = Run("AB1\nR\n22JUN91\n40000:00\n\nq\nno\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ExpectNothingWritten();
  EXPECT_TRUE(
      run.Shows("(3:2NR):? 40000:00\n"
                "\n"
                "\n"
                "\a\a\a\a\aOVERFLOW\n"
                "\n"
                "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  6\n"
                "HIT THE ENTER KEY TO PROCEED?\n"))
      << run.out;
  // Once at the start and once after the trap, so the error ends the module but not the session.
  EXPECT_EQ(CountOf(run.out, "TYPE MAIN MENU OPTION NOW"), 2u);
}

// 32767 is the highest record count a signed 16-bit number can hold. The ticket is refused only
// after its hours are given, and the part must not be updated when its history record cannot be
// added.
TEST_F(WorkOrderEntryTest, FullHistoryRefusesTheTicket) {
  std::string full = OldHistory(32767);
  WriteFileBytes(File("PM$HISTY.DAT"), full);
  RunResult run = Run("AB1\nL\n22JUN91\n1:00\n" + std::string(kLeaveAndQuit));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReadFileBytes(File("PM$PARTS.DAT")), parts_);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, each 32767 x
  // 21 = 688107 bytes long.
  EXPECT_TRUE(History() == full) << "the history file changed";
  EXPECT_TRUE(
      run.Shows("(3:2NR):? 1:00\n"
                "\n"
                "\aTHE HISTORY FILE 'PM$HISTY.DAT' IS FULL: IT HOLDS 32767 RECORDS\n"
                "COPY IT TO A BACK-UP DISKETTE AND DELETE IT BEFORE ENTERING MORE "
                "TICKETS\n"
                "THIS PART RECORD HAS NOT BEEN UPDATED\n"
                "\n"
                "\n"
                "ENTER AN EXISTING PART IDENTIFIER"))
      << run.out;
  // The refusal takes the place of the back-up warning, although the count is far above 2000.
  EXPECT_EQ(CountOf(run.out, "WARNING:"), 0u);
}

// One record more than the counter can hold, so the module fails before it shows its title. The
// first empty answer therefore serves the trap's pause and not a part prompt.
TEST_F(WorkOrderEntryTest, HistoryTooLongToCountIsOverflowAtStart) {
  WriteFileBytes(File("PM$HISTY.DAT"), OldHistory(32768));
  RunResult run = Run("\nq\nno\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(
      run.Shows("OVERFLOW\n\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR "
                "CONDITION #  6\n"))
      << run.out;
  EXPECT_EQ(CountOf(run.out, "COMPLETED WORK ORDER TICKET DATA ENTRY MODULE"), 0u);
  EXPECT_EQ(ReadFileBytes(File("PM$PARTS.DAT")), parts_);
}

// The soft limit on the size of any file a process writes, for this test
// process and the programs it starts, put back at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, which is what allows an
    // ordinary process to raise the soft one again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  struct rlimit saved_;
};

// The first ticket fills the file to its limit and the second has no room. The error must leave
// the first ticket complete, in the history as well as in its part record, and return to the main
// menu.
TEST_F(WorkOrderEntryTest, DiskFullWhileAppendingShowsTheTrapAndKeepsEarlierRecords) {
  WriteFileBytes(File("PM$HISTY.DAT"), OldHistory(1000));
  RunResult run;
  {
    // The limit is 21021 bytes and applies to each file separately. The part file has 4 x 564 =
    // 2256 bytes, far below it, so among the data files only the history can reach it. The block
    // ends the limit as soon as the run is over.
    FileSizeLimit limit(1001 * 21);  // room for one more history record
    run =
        Run("AB1\nI\n15JUN91\n1:00\n"
            "CD2\nI\n22JUN91\n2:00\n"
            "\nq\nno\n");
  }
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  // The file ends exactly after record 1001, with no piece of the failed record behind it.
  EXPECT_EQ(History(), OldHistory(1000) + HistoryBytes("EQ1  ", "AB1  ", k15Jun91, 'I', 1.0f));
  std::string inspected = PartBytes("AB1  ", "EQ1  ");
  Put(&inspected, 514, SingleBytes(k15Jun91));
  Put(&inspected, 538, Int16Bytes(0));
  EXPECT_EQ(Part(1), inspected);
  EXPECT_TRUE(
      run.Shows("(3:2NR):? 2:00\n"
                "\n"
                "\n"
                "\a\a\a\a\a*************************  DISK FULL\n"
                "\n"
                "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"
                "HIT THE ENTER KEY TO PROCEED?\n"
                "\n"
                "\f\n"))
      << run.out;
  EXPECT_EQ(CountOf(run.out, "TYPE MAIN MENU OPTION NOW"), 2u);
  EXPECT_EQ(CountOf(run.out, "WELCOME TO THE"), 1u);
}

}  // namespace
}  // namespace testing
}  // namespace zol
