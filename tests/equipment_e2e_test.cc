// The EQUIPMENT MENU of zolmnu and its add, change, delete and view, run as
// the whole program in line mode on a scratch drive; the data files are
// built and checked byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/record_bytes.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;
using Lines = std::vector<std::string>;

// An empty index column; IndexRecord falls back on it when a test gives no inventory part.
const std::string kBlank5(5, ' ');
// Second row of the identifier question, shared by add, change, delete and view. The tests append
// a blank and the typed answer; after an empty answer the row is the bare prompt.
const std::string kBackPrompt = "OTHERWISE HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU: ?";

using testing::Int16Bytes;
using testing::SingleBytes;
using testing::TextBytes;

// An equipment record of 214 bytes, laid out field by field.
struct Equipment {
  // PM$ marks a record in use; a deletion overwrites it with three blanks.
  std::string marker = "PM$";
  std::string id;
  std::string description;
  std::string department;
  float units_consumed = 0;
  // A deletion sets this to 1 together with the blank marker, so a test that builds a deleted
  // record has to set both.
  int16_t deleted_flag = 0;
  // Must hold four lines: Bytes writes 40 bytes per entry, and another count breaks the total of
  // 214.
  std::vector<std::string> comments{"", "", "", ""};
  // Year times 1000 plus the day of the year, kept as a single: 22JUN91 is 91173, since 31 + 28 +
  // 31 + 30 + 31 + 22 = 173. Zero means no date.
  float purchase_date = 0;
  int16_t warranty_days = 0;
  float warranty_units = 0;
  // View shows this count, and delete goes by it: a count of 3 is refused, and so is one of -1.
  float parts_attached = 0;

  // Joins the fields in file order with no gaps. The fields before the comments fill bytes 0 to 39
  // (3 + 5 + 20 + 6 + 4 + 2), the comments 40 to 199, so the purchase date starts at byte 200,
  // where two tests cut out its four bytes.
  std::string Bytes() const {
    std::string b = TextBytes(marker, 3) + TextBytes(id, 5) + TextBytes(description, 20) +
                    TextBytes(department, 6) + SingleBytes(units_consumed) +
                    Int16Bytes(deleted_flag);
    for (const std::string& line : comments) b += TextBytes(line, 40);
    b += SingleBytes(purchase_date) + Int16Bytes(warranty_days) + SingleBytes(warranty_units) +
         SingleBytes(parts_attached);
    // EXPECT does not stop the caller, so a slip in the layout is reported here and again in the
    // comparison that uses the bytes.
    EXPECT_EQ(b.size(), 214u);
    return b;
  }
};

// One index entry of 15 bytes with three independent columns. Entry n names equipment record n, so
// a seeded index and equipment file must be in the same order. A blank equipment column leaves
// that record's slot free for the next add.
std::string IndexRecord(const std::string& part, const std::string& equipment,
                        const std::string& inventory = kBlank5) {
  return TextBytes(part, 5) + TextBytes(equipment, 5) + TextBytes(inventory, 5);
}

// The screens of a run: the output cut at each screen clear.
std::vector<Lines> Screens(const RunResult& run) {
  // One empty screen to begin with, so that back() is valid before the first clear. Index 0 is
  // therefore whatever precedes the first clear, and n clears give n + 1 screens.
  std::vector<Lines> screens(1);
  for (const std::string& line : run.Lines()) {
    // A clear is recognised only when the form feed is alone on its line.
    if (line == "\f") {
      screens.emplace_back();
    } else {
      screens.back().push_back(line);
    }
  }
  return screens;
}

// The screens whose first line not empty is `first`.
std::vector<Lines> ScreensStartingWith(const RunResult& run, const std::string& first) {
  std::vector<Lines> found;
  for (const Lines& screen : Screens(run)) {
    // Leading empty rows are skipped for the search only; the screen returned still has them, so
    // an expected list must include them.
    auto it = std::find_if(screen.begin(), screen.end(),
                           [](const std::string& line) { return !line.empty(); });
    // The end test has to come first: a screen of empty rows only has no line to look at.
    if (it != screen.end() && *it == first) found.push_back(screen);
  }
  return found;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  // The search moves on by one character, so overlapping matches count too: "aa" is found twice in
  // "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The rows above the prompt, with the leading empty one. Prompt and answer share a row, which
// MenuScreenAnswered adds.
const Lines kMenuScreen = {
    "",
    "EQUIPMENT MENU  EQUIPMENT MENU   EQUIPMENT MENU   EQUIPMENT MENU  EQUIPMENT MENU",
    std::string(80, '_'),
    "",
    "",
    "             (A)DD NEW EQUIPMENT RECORD. . . . . . . . . . type A",
    "",
    "             (D)ELETE AN EQUIPMENT RECORD. . . . . . . . . type D",
    "",
    "             CHAN(G)E FIELDS WITHIN AN EQUIPMENT RECORD. . type G",
    "",
    "             GO TO (R)EPORTS MENU. . . . . . . . . . . . . type R",
    "",
    "             (V)IEW A CURRENT EQUIPMENT RECORD . . . . . . type V",
    "",
    "             (Q)UIT AND RETURN TO DOS. . . . . . . . . . . type Q",
    "",
    "",
    "",
    "PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE",
};
const std::string kMenuPrompt = "TYPE EQUIPMENT MENU OPTION NOW; THEN HIT 'ENTER' KEY     ?";

Lines MenuScreenAnswered(const std::string& answer) {
  Lines screen = kMenuScreen;
  // The blank belongs to the answer: "x" gives a row ending in "? x", while an empty answer leaves
  // it ending at the question mark.
  screen.push_back(kMenuPrompt + (answer.empty() ? "" : " " + answer));
  return screen;
}

// Seven rows above the identifier question of an add. The first is the mark by which the tests
// find add screens, and the number of rows puts kAddRow at index 7.
const Lines kLegend = {
    " ENTER DATA AS REQUESTED: NOTE MAXIMUM # OF CHARACTERS ALLOWED IN PARENTHESIS",
    "",
    " INPUT DATA LABELED WITH AN 'A' ALLOWS NUMBERS OR LETTERS",
    " INPUT DATA LABELED WITH AN 'N' ACCEPTS NUMERIC DIGITS ONLY",
    " INPUT DATA LABELED WITH AN 'R' IS REQUIRED FOR SYSTEM OPERATIONS",
    "",
    "",
};
const std::string kAddRow =
    "ENTER UNIQUE FIVE CHARACTER EQUIPMENT IDENTIFIER TO ADD A RECORD(5AR):";
// The bell character is sent in the same row as the text, so it is part of what the tests compare.
const std::string kDuplicate =
    "\aEQUIPMENT IDENTIFIER IS ALREADY ON THE MASTER FILE - NO DUPLICATES ALLOWED";
const std::string kChangeRow =
    "ENTER AN EXISTING EQUIPMENT IDENTIFIER TO CHANGE AN EQUIPMENT RECORD (5AR):";
const std::string kDeleteRow =
    "ENTER AN EXISTING EQUIPMENT IDENTIFIER TO DELETE AN EQUIPMENT RECORD (5AR):";
const std::string kViewRow = "ENTER AN EXISTING EQUIPMENT IDENTIFIER TO VIEW THE RECORD (5AR):";

// Today is 22JUN91 in every run.
class EquipmentE2eTest : public ::testing::Test {
 protected:
  // Drive C of the program is the folder C inside the scratch folder it runs in.
  std::string OnDrive(const std::string& name) const { return dir_ / ("C/" + name); }
  // Puts both files in place before a run. The result of mkdir is ignored, so a second call in one
  // test finds the folder there and just writes the files anew.
  void Seed(const std::string& index, const std::string& equipment) {
    ::mkdir((dir_ / "C").c_str(), 0755);
    WriteFileBytes(OnDrive("PM$INDEX.DAT"), index);
    WriteFileBytes(OnDrive("PM$EQUIP.DAT"), equipment);
  }
  // Start-up, E at the main menu, the answers, then Q at the EQUIPMENT MENU
  // and no back-up.
  RunResult Run(const std::string& answers) {
    // The empty line passes the welcome screen; the date, the drive and the main menu choice
    // follow. The answers must end at a menu that takes q, or the closing lines are read by some
    // other question.
    RunResult run = RunProgram("zolmnu", "\n22JUN91\nC\ne\n" + answers + "q\nno\n", dir_.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }
  std::string IndexBytes() const { return ReadFileBytes(OnDrive("PM$INDEX.DAT")); }
  std::string EquipmentBytes() const { return ReadFileBytes(OnDrive("PM$EQUIP.DAT")); }

  // New for each test but shared by the runs inside one, so a second run works on the files the
  // first one left.
  TempDir dir_;
};

TEST_F(EquipmentE2eTest, MenuRowsAndAnswers) {
  // x is refused, the first empty line confirms the error and the second answers the menu shown
  // again. That leads to the main menu, where the q added by Run is read.
  RunResult run = Run("x\n\n\n");
  std::vector<Lines> screens = Screens(run);
  // The menu, the wrong answer, the menu again, the empty answer: main menu.
  Lines wrong = MenuScreenAnswered("x");
  // The error rows stay on the screen of the wrong answer. The clear comes after the Enter, which
  // makes the repeated menu a screen of its own.
  wrong.insert(wrong.end(),
               {"", "OPTION INPUT ERROR:", "\aHIT ENTER/RETURN KEY AND RE-ENTER MENU CHOICE: ?"});
  // Screens 1 to 4: welcome, date, drive, main menu.
  ASSERT_GE(screens.size(), 8u);
  EXPECT_EQ(screens[5], wrong);
  EXPECT_EQ(screens[6], MenuScreenAnswered(""));
  EXPECT_EQ(screens[7][1],
            "MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU  MAIN MENU");
  // Q at the main menu then ends the run: "q" was answered there.
  EXPECT_TRUE(run.Shows("TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ? q\n"));
}

TEST_F(EquipmentE2eTest, QuitAndReportsAnswersLeaveTheMenu) {
  // Q: the back-up question of the shutdown follows the menu at once.
  RunResult quit = RunProgram("zolmnu", "\n22JUN91\nC\ne\nQ\nno\n", dir_.path());
  EXPECT_EQ(quit.status, 0);
  EXPECT_TRUE(quit.Shows(kMenuPrompt + " Q\n"));
  EXPECT_TRUE(quit.Shows("THANK YOU FOR WORKING WITH ME!"));
  // R: the hand-over to the reports program.
  RunResult reports = RunProgram("zolmnu", "\n22JUN91\nC\ne\nr\n", dir_.path());
  // The clear directly after the answer shows that no other question, such as the one about a
  // back-up, comes before the hand-over.
  EXPECT_TRUE(reports.Shows(kMenuPrompt + " r\n\f\nLINKING TO REPORTS SUB-SYSTEM\n"));
}

TEST_F(EquipmentE2eTest, AddWritesTheIndexEntryAndTheRecord) {
  // Answers in the order asked: identifier, description, department, four comment lines, a
  // purchase date until one is accepted, and an empty identifier to leave.
  RunResult run =
      Run("a\n"
          "eq001\n"
          "Pump station north side\n"  // 23 characters, 20 kept
          "maint\n"
          "line one\n\nline three\n\n"
          "23JUN91\n"  // later than today
          "22XYZ91\n"
          "01jan91\n"
          "\n");
  std::vector<Lines> adds = ScreensStartingWith(run, kLegend[0]);
  // Both elements are read below, so a wrong number has to stop the test here.
  ASSERT_EQ(adds.size(), 2u);
  Lines expected = kLegend;
  // The rows of x are rulers: 31 blanks is the width of "EQUIPMENT DESCRIPTION (20A): ? ", so the
  // 20 x stand over the 20 characters that are kept. The refused dates stay on this screen, with
  // the question repeated below them.
  expected.insert(expected.end(), {
                                      kAddRow,
                                      kBackPrompt + " eq001",
                                      "",
                                      std::string(31, ' ') + std::string(20, 'x'),
                                      "EQUIPMENT DESCRIPTION (20A): ? Pump station north side",
                                      "",
                                      std::string(18, ' ') + "xxxxxx",
                                      "DEPARTMENT (6A):? maint",
                                      "",
                                      "ENTER COMMENTS          " + std::string(40, 'x'),
                                      "COMMENT LINE 1 (40A): ? line one",
                                      "COMMENT LINE 2 (40A): ?",
                                      "COMMENT LINE 3 (40A): ? line three",
                                      "COMMENT LINE 4 (40A): ?",
                                      "",
                                      "",
                                      "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ? 23JUN91",
                                      "DATE ENTERED IS GREATER THAN TODAY'S DATE ???",
                                      "\aDATE INPUT ERROR; PLEASE RE-ENTER",
                                      "",
                                      "",
                                      "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ? 22XYZ91",
                                      "INCORRECT MM MONTH ENTERED",
                                      "\aDATE INPUT ERROR; PLEASE RE-ENTER",
                                      "",
                                      "",
                                      "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ? 01jan91",
                                  });
  EXPECT_EQ(adds[0], expected);
  // The next add starts on a cleared screen; its empty answer leads back.
  Lines next = kLegend;
  next.insert(next.end(), {kAddRow, kBackPrompt});
  EXPECT_EQ(adds[1], next);

  // The run began without data files, so this is the first entry. The identifier typed as eq001 is
  // stored in upper case; the part and inventory columns stay blank.
  EXPECT_EQ(IndexBytes(), IndexRecord("", "EQ001"));
  Equipment e;
  e.id = "EQ001";
  // Cut after 20 characters with its case kept. The department is turned to upper case, while the
  // comment lines stay as typed.
  e.description = "Pump station north s";
  e.department = "MAINT";
  e.comments = {"line one", "", "line three", ""};
  e.purchase_date = 91001;  // 01JAN91
  EXPECT_EQ(EquipmentBytes(), e.Bytes());
  // Literal bytes check the date without relying on SingleBytes. Low byte first they form
  // 0x47B1BC80: exponent 16, significand 0xB1BC80 = 11648128, and 11648128 / 128 = 91001.
  EXPECT_EQ(EquipmentBytes().substr(200, 4), "\x80\xBC\xB1\x47");
}

TEST_F(EquipmentE2eTest, AddRefusesDuplicateAndInvalidIdentifiers) {
  Equipment existing;
  existing.id = "EQ001";
  Seed(IndexRecord("PART1", "EQ001"), existing.Bytes());
  const std::string index_before = IndexBytes(), equipment_before = EquipmentBytes();
  // Lower case, six characters whose first five exist, a leading minus,
  // a leading number sign: each refused with the same message.
  RunResult run = Run("a\neq001\n\neq0019\n\n-ab\n\n#ab\n\n\n");
  // The text searched for runs from the message to the next question without a form feed, so the
  // question must return on the same screen. Four refused answers, each with its Enter, give four
  // matches; the last empty line leaves the add.
  EXPECT_EQ(Count(run.out, kDuplicate + "\nHIT 'ENTER' TO PROCEED?\n\n" + kAddRow + "\n"), 4u);
  Lines screen = ScreensStartingWith(run, kLegend[0]).at(0);
  // Rows 7 to 11, right below the legend: the question, the answer, the refusal, its prompt and an
  // empty row.
  Lines tail(screen.begin() + 7, screen.begin() + 12);
  EXPECT_EQ(tail,
            (Lines{kAddRow, kBackPrompt + " eq001", kDuplicate, "HIT 'ENTER' TO PROCEED?", ""}));
  EXPECT_EQ(IndexBytes(), index_before);
  EXPECT_EQ(EquipmentBytes(), equipment_before);
}

TEST_F(EquipmentE2eTest, AnAddCutOffByTheEndOfInputLeavesTheFilesAsTheyWere) {
  Equipment old;
  old.id = "OLD01";
  old.marker = "   ";
  old.deleted_flag = 1;  // a deleted record whose slot is free
  // Entry 1 has a blank equipment column and its record is marked deleted. An add would take this
  // slot, so anything written too early would alter these bytes.
  Seed(IndexRecord("PART1", ""), old.Bytes());
  const std::string index_before = IndexBytes(), equipment_before = EquipmentBytes();
  // The first input ends before the description, the second after the last comment line and just
  // before the purchase date. In both cases nothing may have been written yet.
  for (const char* answers : {"a\nnew01\n", "a\nnew01\nA DESCRIPTION\nDEPT\nC1\nC2\nC3\nC4\n"}) {
    SCOPED_TRACE(answers);
    // Run would not do here: the q and no it appends would be read as answers to the questions
    // still open.
    RunResult run = RunProgram("zolmnu", std::string("\n22JUN91\nC\ne\n") + answers, dir_.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(IndexBytes(), index_before);
    EXPECT_EQ(EquipmentBytes(), equipment_before);
  }
}

TEST_F(EquipmentE2eTest, AFullIndexEndsTheProgramBeforeTheContentsAreAsked) {
  std::string index;
  // The equipment column of all 32000 entries is taken, so there is no free slot to reuse and no
  // room for another entry. With the equipment file left empty, it is the index that brings on the
  // stop.
  for (int k = 0; k < 32000; ++k) index += IndexRecord("", "ZZZZZ");
  Seed(index, "");
  // The last line would become the description if the program went on, so the limit must be
  // checked right after the identifier.
  RunResult run = RunProgram("zolmnu", "\n22JUN91\nC\ne\na\nnew01\nNOT ASKED\n", dir_.path());
  EXPECT_TRUE(run.Shows(kBackPrompt +
                        " new01\n"
                        "\a\a\aALLOWABLE RECORD COUNT FOR THIS SYSTEM HAS BEEN EXCEEDED\n"
                        "CATASTROPHIC ERROR        PROCESSING HAS BEEN TERMINATED\n"
                        "CALL THE VENDOR HELP DESK FOR ASSISTANCE\n"));
  EXPECT_FALSE(run.Shows("EQUIPMENT DESCRIPTION"));
  EXPECT_FALSE(run.Shows("BACK-UP"));
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(IndexBytes(), index);
  EXPECT_EQ(EquipmentBytes(), "");
}

TEST_F(EquipmentE2eTest, ViewShowsTheRecordWithItsNumber) {
  std::string index;
  // Six entries ahead of EQ007 put it at position 7, the number its view has to show.
  for (int k = 1; k <= 6; ++k) index += IndexRecord("", "E" + std::to_string(k));
  index += IndexRecord("P7", "EQ007");
  std::string equipment;
  // Same order as the index; record 7 then begins at byte 6 * 214 = 1284.
  for (int k = 1; k <= 6; ++k) {
    Equipment other;
    other.id = "E" + std::to_string(k);
    equipment += other.Bytes();
  }
  Equipment e;
  e.id = "EQ007";
  e.description = "BOILER";
  e.department = "UTIL";
  e.comments = {"CHECK VALVES", "", "", "LAST LINE"};
  e.purchase_date = 91173;  // 22JUN91
  e.parts_attached = 12;
  equipment += e.Bytes();
  Equipment undated;  // no purchase date, no parts
  undated.id = "EQ008";
  Seed(index + IndexRecord("", "EQ008"), equipment + undated.Bytes());

  // -q7 is refused and asked again without an Enter, so it shares a screen with eq007. Each view
  // takes one Enter, and the empty identifier at the end leaves: three question screens in all.
  RunResult run = Run("v\n-q7\neq007\n\neq008x\n\n\n");
  std::vector<Lines> asks = ScreensStartingWith(run, kViewRow);
  ASSERT_EQ(asks.size(), 3u);
  EXPECT_EQ(asks[0], (Lines{kViewRow, kBackPrompt + " -q7",
                            "\aTHIS IS AN INVALID EQUIPMENT IDENTIFIER; PLEASE RE-ENTER", "",
                            kViewRow, kBackPrompt + " eq007"}));
  std::vector<Lines> views =
      ScreensStartingWith(run, "EQUIPMENT IDENTIFIER: EQ007    7    DESCRIPTION: BOILER");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0],
            (Lines{
                "",
                "EQUIPMENT IDENTIFIER: EQ007    7    DESCRIPTION: BOILER",
                "",
                "DEPARTMENT: UTIL",
                "",
                "COMMENTS 1: CHECK VALVES",
                "COMMENTS 2:",
                "COMMENTS 3:",
                "COMMENTS 4: LAST LINE",
                "",
                "EQUIPMENT PURCHASE DATE:  6 / 22 / 91",
                "",
                "NUMBER OF PARTS RECORDS ATTACHED TO THIS EQUIPMENT RECORD:  12",
                "",
                "HIT 'PRINT SCREEN' KEY FOR A PRINTED COPY; THEN HIT ENTER TO VIEW NEXT RECORD: ?",
                "",
            }));
  // The header shows the answer as typed; the look-up used its first five.
  std::vector<Lines> undated_views =
      ScreensStartingWith(run, "EQUIPMENT IDENTIFIER: EQ008X    8    DESCRIPTION:");
  ASSERT_EQ(undated_views.size(), 1u);
  // Rows 10 and 12 are the date and the count, as in the full screen above. A stored date of 0 is
  // shown as three zeros, not as a blank.
  EXPECT_EQ(undated_views[0][10], "EQUIPMENT PURCHASE DATE:  0 / 0 / 0");
  EXPECT_EQ(undated_views[0][12], "NUMBER OF PARTS RECORDS ATTACHED TO THIS EQUIPMENT RECORD:  0");
}

class EquipmentChangeTest : public EquipmentE2eTest {
 protected:
  // Runs before each test of this class. The units and warranty fields get values other than zero,
  // so losing them when a record is written back would show in the byte comparison.
  void SetUp() override {
    record_.id = "EQ001";
    record_.description = "PUMP STATION";
    record_.department = "MAINT";
    record_.units_consumed = 12.5;  // never asked; must stay
    record_.warranty_days = 30;
    record_.warranty_units = 100;
    record_.comments = {"LINE ONE", "LINE TWO", "", "LINE FOUR"};
    record_.purchase_date = 91001;
    record_.parts_attached = 2;
    Seed(IndexRecord("PART1", "EQ001"), record_.Bytes());
  }
  // The record as seeded. Tests copy it, alter only the fields they expect to change and compare
  // all 214 bytes.
  Equipment record_;
};

// The first row is empty, so the tests look for the row at index 1. Field 4 is not offered here,
// yet the program takes it, as the test of the single fields shows.
const Lines kFieldMenu = {
    "",
    "EQUIPMENT IDENTIFIER: EQ001     DESCRIPTION: PUMP STATION",
    "",
    "TO CHANGE THE FIELD DESCRIBED BELOW TYPE THE FIELD # AS INDICATED",
    "",
    "",
    "     RETURN TO EQUIPMENT MENU . . . . . type 0",
    "",
    "     EQUIPMENT DESCRIPTION. . . . . . . type 1",
    "",
    "     EQUIPMENT DEPARTMENT . . . . . . . type 2",
    "",
    "     EQUIPMENT COMMENTS . . . . . . . . type 3",
    "",
    "     EQUIPMENT PURCHASE DATE. . . . . . type 5",
    "",
    "",
};
const std::string kFieldPrompt = "ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (1N): ?";
const std::string kFieldError = "\aFIELD NUMBER IS GREATER THAN 7; PLEASE RE-ENTER OPTION";

TEST_F(EquipmentChangeTest, FieldNumbersOutsideTheMenuAreRefused) {
  // A refused number is asked again without a clear, so one menu screen holds all four answers; 0
  // ends it.
  RunResult run = Run("g\neq001\n6\n7\n-1\n0\n");
  Lines expected = kFieldMenu;
  for (const char* answer : {"6", "7", "-1"}) {
    expected.push_back(kFieldPrompt + " " + answer);
    expected.push_back(kFieldError);
    expected.push_back("");
  }
  expected.push_back(kFieldPrompt + " 0");
  std::vector<Lines> menus = ScreensStartingWith(run, kFieldMenu[1]);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], expected);
  // 0 leads to the EQUIPMENT MENU; nothing written.
  EXPECT_TRUE(run.Shows(kFieldPrompt + " 0\n\f\n\nEQUIPMENT MENU  EQUIPMENT MENU"));
  EXPECT_EQ(EquipmentBytes(), record_.Bytes());
}

TEST_F(EquipmentChangeTest, EachFieldIsChangedOnItsOwnScreen) {
  // After 1, 2, 3, 5 and 4 the program asks for the next identifier; an empty number goes back to
  // the menu. zz9 and the first eq001 share a screen, which makes six question screens.
  RunResult run =
      Run("g\n"
          "zz9\n"  // not found: asked again on the same screen
          "eq001\n1\nNew pump house roof line\n"
          "EQ001\n2\nops\n"
          "eq001\n3\nfirst\n\nthird\nfourth\n"
          "eq001\n5\n23JUN91\n15MAR90\n"
          "eq001\n4\n"
          "eq001\n\n");  // the empty field number counts as 0
  std::vector<Lines> asks = ScreensStartingWith(run, kChangeRow);
  ASSERT_EQ(asks.size(), 6u);
  EXPECT_EQ(asks[0], (Lines{kChangeRow, kBackPrompt + " zz9",
                            "\aINVALID FIVE CHARACTER EQUIPMENT IDENTIFIER; PLEASE RE-ENTER", "",
                            kChangeRow, kBackPrompt + " eq001"}));
  // The change screens are found by their ruler, indented by the width of the input prompt: "INPUT
  // NEW DATA (20A):        ? " is 31 characters long.
  EXPECT_EQ(ScreensStartingWith(run, std::string(31, ' ') + std::string(20, 'x')).at(0),
            (Lines{std::string(31, ' ') + std::string(20, 'x'),
                   "CURRENT EQUIPMENT DESCRIPTION: PUMP STATION",
                   "INPUT NEW DATA (20A):        ? New pump house roof line"}));
  EXPECT_EQ(ScreensStartingWith(run, std::string(23, ' ') + "xxxxxx").at(0),
            (Lines{std::string(23, ' ') + "xxxxxx", "CURRENT DEPARTMENT:    MAINT",
                   "ENTER NEW DATA (6A): ? ops"}));
  EXPECT_EQ(ScreensStartingWith(run, std::string(27, ' ') + std::string(40, 'x')).at(0),
            (Lines{std::string(27, ' ') + std::string(40, 'x'),
                   "EQUIPMENT COMMENTS LINE 1: LINE ONE", "ENTER NEW DATA (40A):    ? first", "",
                   "EQUIPMENT COMMENTS LINE 2: LINE TWO", "ENTER NEW DATA (40A):    ?", "",
                   "EQUIPMENT COMMENTS LINE 3:", "ENTER NEW DATA (40A):    ? third", "",
                   "EQUIPMENT COMMENTS LINE 4: LINE FOUR", "ENTER NEW DATA (40A):    ? fourth"}));
  EXPECT_EQ(
      ScreensStartingWith(run, "CURRENT EQUIPMENT PURCHASE DATE:               1 / 1 / 91").at(0),
      (Lines{"", "CURRENT EQUIPMENT PURCHASE DATE:               1 / 1 / 91",
             "NEW EQUIPMENT PURCHASE DATE AS DDMMMYY (7A): ? 23JUN91",
             "DATE ENTERED IS GREATER THAN TODAY'S DATE ???", "\aDATE INPUT ERROR; PLEASE RE-ENTER",
             "", "NEW EQUIPMENT PURCHASE DATE AS DDMMMYY (7A): ? 15MAR90"}));
  // Each change after the first shows the record as the one before left it.
  EXPECT_TRUE(run.Shows("EQUIPMENT IDENTIFIER: EQ001     DESCRIPTION: New pump house roof\n"));
  // 4 writes the record back and asks for the next identifier.
  EXPECT_TRUE(run.Shows(kFieldPrompt + " 4\n\f\n" + kChangeRow + "\n"));
  EXPECT_TRUE(run.Shows(kFieldPrompt + "\n\f\n\nEQUIPMENT MENU  EQUIPMENT MENU"));

  Equipment changed = record_;
  // The twentieth character kept is the blank before "line", which cannot be told from padding, so
  // the text ends at "roof".
  changed.description = "New pump house roof";
  changed.department = "OPS";
  changed.comments = {"first", "", "third", "fourth"};
  changed.purchase_date = 90074;  // 15MAR90: 31 + 28 + 15
  EXPECT_EQ(EquipmentBytes(), changed.Bytes());
  // The first byte is zero, so the length must be given; without it the string would end there and
  // be empty. The value is 0x47AFED00, and 0xAFED00 / 128 = 90074.
  EXPECT_EQ(EquipmentBytes().substr(200, 4), std::string("\x00\xED\xAF\x47", 4));
  // The identifier is not among the fields offered, so a change has to leave the index as it was.
  EXPECT_EQ(IndexBytes(), IndexRecord("PART1", "EQ001"));
}

TEST_F(EquipmentChangeTest, AnEmptyPurchaseDateClearsTheDate) {
  // The empty line after 5 is accepted at once as no date; the next one is an empty identifier and
  // leaves.
  RunResult run = Run("g\neq001\n5\n\n\n");
  Equipment changed = record_;
  changed.purchase_date = 0;
  EXPECT_EQ(EquipmentBytes(), changed.Bytes());
}

// A count in the record and the row that must show it. The number has a place for its sign: 3 is
// preceded by a blank, while -1 fills the place with its minus, hence "STILL-1".
struct RefusalCase {
  float parts_attached;
  const char* shown;
};

TEST_F(EquipmentE2eTest, DeleteIsRefusedWhilePartsAreAttached) {
  for (RefusalCase c : {RefusalCase{3, "THERE ARE STILL 3 PARTS RECORD(S) ON THE SYSTEM"},
                        RefusalCase{-1, "THERE ARE STILL-1 PARTS RECORD(S) ON THE SYSTEM"}}) {
    SCOPED_TRACE(c.shown);
    Equipment e;
    e.id = "EQ001";
    e.description = "PUMP";
    e.parts_attached = c.parts_attached;
    Seed(IndexRecord("PART1", "EQ001"), e.Bytes());
    // The empty line answers the prompt below the refusal, which leads to the menu and not to
    // another identifier question.
    RunResult run = Run("d\neq001\n\n");
    Lines expected = {kDeleteRow,
                      kBackPrompt + " eq001",
                      "\a",
                      "",
                      "THIS EQUIPMENT RECORD CAN NOT BE DELETED",
                      c.shown,
                      "THAT REQUIRE THE PRESENCE OF THIS EQUIPMENT RECORD",
                      "",
                      "ALL PARTS RECORDS BELONGING TO THIS PIECE OF EQUIPMENT MUST BE",
                      "DELETED BEFORE THIS EQUIPMENT RECORD CAN BE DELETED",
                      "",
                      "HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU?"};
    std::vector<Lines> screens = ScreensStartingWith(run, kDeleteRow);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0], expected);
    // Then the EQUIPMENT MENU, answered with q.
    EXPECT_TRUE(run.Shows("HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU?\n\f\n\nEQUIPMENT MENU"));
    EXPECT_EQ(IndexBytes(), IndexRecord("PART1", "EQ001"));
    EXPECT_EQ(EquipmentBytes(), e.Bytes());
  }
}

TEST_F(EquipmentE2eTest, DeleteWithYesFreesTheSlotForTheNextAdd) {
  Equipment first, second;
  first.id = "EQ001";
  first.description = "PUMP";
  first.department = "MAINT";
  first.comments = {"KEEP THIS", "", "", ""};
  first.purchase_date = 91001;
  first.warranty_days = 30;
  second.id = "EQ002";
  // All three columns of entry 1 are filled, so a deletion that cleared more than the equipment
  // column would show.
  Seed(IndexRecord("PART1", "EQ001", "INV01") + IndexRecord("", "EQ002"),
       first.Bytes() + second.Bytes());

  // The first three attempts each lead to a new identifier screen, and the empty answer on the
  // fourth leaves. nope and y need an extra Enter after their message; yes does not.
  RunResult run =
      Run("d\n"
          "nope\n\n"      // not an identifier on file
          "eq001\ny\n\n"  // a lone Y is not YES
          "eq001\nyes\n"
          "\n");
  std::vector<Lines> screens = ScreensStartingWith(run, kDeleteRow);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0], (Lines{kDeleteRow, kBackPrompt + " nope", "",
                               "\aTHIS IS NOT A VALID FIVE CHARACTER EQUIPMENT IDENTIFIER",
                               "HIT THE ENTER KEY TO PROCEED?"}));
  EXPECT_EQ(screens[1],
            (Lines{kDeleteRow, kBackPrompt + " eq001", "", "EQUIPMENT IDENTIFIER: EQ001    PUMP",
                   "", "TYPE 'YES' IF YOU REALLY WANT TO DELETE THIS VITAL RECORD (3AR):? y", "",
                   "\aTHIS EQUIPMENT RECORD HAS NOT BEEN DELETED", "HIT ENTER TO PROCEED?"}));
  // The answer is the last row of its screen: no message follows an accepted yes, which may be in
  // lower case.
  EXPECT_EQ(screens[2].back(),
            "TYPE 'YES' IF YOU REALLY WANT TO DELETE THIS VITAL RECORD (3AR):? yes");
  EXPECT_EQ(screens[3], (Lines{kDeleteRow, kBackPrompt}));

  // Only the equipment column is blanked; the record keeps every other byte.
  EXPECT_EQ(IndexBytes(), IndexRecord("PART1", "", "INV01") + IndexRecord("", "EQ002"));
  // Marker and flag are the only bytes that differ; identifier, comments and date stay in the file
  // until the slot is used again.
  Equipment deleted = first;
  deleted.marker = "   ";
  deleted.deleted_flag = 1;
  EXPECT_EQ(EquipmentBytes(), deleted.Bytes() + second.Bytes());

  // The next add takes record 1 again and overwrites it completely.
  Run("a\nnew01\nNEW ONE\n\n\n\n\n\n\n\n");
  // NEW01 lands between PART1 and INV01: the other two columns of the entry survive both the
  // deletion and the reuse.
  EXPECT_EQ(IndexBytes(), IndexRecord("PART1", "NEW01", "INV01") + IndexRecord("", "EQ002"));
  // Everything not set here is blank or zero, so the old comment, purchase date and 30 warranty
  // days must be gone.
  Equipment added;
  added.id = "NEW01";
  added.description = "NEW ONE";
  EXPECT_EQ(EquipmentBytes(), added.Bytes() + second.Bytes());
}

TEST_F(EquipmentE2eTest, IdentifiersBelowZeroAreNeverFound) {
  Equipment e;
  e.id = "EQ001";
  // -AB is on the index, at entry 1 with a record behind it, so the refusals come from the leading
  // minus and not from a missing entry.
  Seed(IndexRecord("", "-AB  ") + IndexRecord("", "EQ001"), e.Bytes() + e.Bytes());
  // Change and view ask again at once, so one empty line leaves them; delete first waits for Enter
  // and needs two.
  RunResult run = Run("g\n-ab\n\nd\n-ab\n\n\nv\n-ab\n\n");
  EXPECT_TRUE(run.Shows("\aINVALID FIVE CHARACTER EQUIPMENT IDENTIFIER; PLEASE RE-ENTER\n"));
  EXPECT_TRUE(run.Shows("\aTHIS IS NOT A VALID FIVE CHARACTER EQUIPMENT IDENTIFIER\n"));
  EXPECT_TRUE(run.Shows("\aTHIS IS AN INVALID EQUIPMENT IDENTIFIER; PLEASE RE-ENTER\n"));
}

}  // namespace
}  // namespace zol
