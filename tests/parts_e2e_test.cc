// The PARTS MENU of zolmnu run as a whole program in line mode: parts
// added, changed, deleted and viewed, and the files checked byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/records.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using Lines = std::vector<std::string>;

// Singles as the files hold them (IEEE binary32, little-endian).
const std::string kZero(4, '\0');
// The length 4 must be given: these literals contain zero bytes, and without it the string would
// end at the first one, here at once. Read from the last byte back, 3F800000 is 1.0.
const std::string kOne("\x00\x00\x80\x3F", 4);
const std::string kTwo("\x00\x00\x00\x40", 4);
const std::string kThirty("\x00\x00\xF0\x41", 4);
// 43B6C000 has the exponent 8 and the fraction 1.427734375, and 256 times that is 365.5. The half
// is held exactly, so the bytes can be compared.
const std::string kThreeSixtyFiveAndAHalf("\x00\xC0\xB6\x43", 4);
// A date is stored as year times 1000 plus day of the year. Whole numbers of this size fit a
// single without rounding, so a date has just one byte pattern.
const std::string k22Jun91("\x80\x12\xB2\x47", 4);  // day number 91173
const std::string k01Jan91("\x80\xBC\xB1\x47", 4);  // day number 91001

std::string Blanks(size_t n) { return std::string(n, ' '); }
// The text must not be longer than the width: the unsigned difference would wrap round to a huge
// count and the string constructor would throw.
std::string Padded(const std::string& text, size_t width) {
  return text + Blanks(width - text.size());
}
// The low byte comes first, so the value is lo + 256 * hi: 0xD2 and 0x04 give 210 + 1024 = 1234.
std::string Int16Bytes(int lo, int hi) {
  return std::string{static_cast<char>(lo), static_cast<char>(hi)};
}

// Puts a session together from pieces, in the order given; the tests use it to set menu choices
// around the answers of a whole part add.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The answers of one part add, from the identifier to the trade/craft.
struct NewPart {
  // Only the identifier has to be given. The other answers have defaults that a part add accepts
  // as long as equipment PUMPA exists, so a test sets only what it is about.
  explicit NewPart(std::string part_id) : id(std::move(part_id)) {}
  std::string id;
  std::string parent = "pumpa";
  std::string description = "Bearing";
  std::string inspection_date;
  std::string lubrication_date;
  std::string replacement_date;
  // In the order of the prompts: inspection, lubrication, replacement. The 0 blocks one kind, and
  // the 365.5 checks that a fraction is kept.
  std::string cycles[3] = {"30", "0", "365.5"};
  std::string trade = "mech";
};

// Gives 23 answers: four up to the parent, twelve comment lines, three dates, three cycles and the
// trade. The empty third answer declines to enter new equipment. The menu's "a" and the empty
// identifier that ends the adding are left to the caller, because the program asks for the next
// part after each one and several adds can follow one another.
Lines AddAnswers(const NewPart& part) {
  Lines answers = {part.id, part.description, "", part.parent};
  // Four lines each for inspection, lubrication and replacement; only the first is filled, so a
  // comment stored in the wrong place shows up in the record.
  for (int i = 0; i < 12; ++i) answers.push_back(i == 0 ? "Check play" : "");
  answers.insert(answers.end(), {part.inspection_date, part.lubrication_date, part.replacement_date,
                                 part.cycles[0], part.cycles[1], part.cycles[2], part.trade});
  return answers;
}

// Removes the bells, which line mode writes into the line they sound on.
std::string WithoutBells(std::string line) {
  // remove only moves the kept characters forward; the erase then cuts off what is left at the
  // end.
  line.erase(std::remove(line.begin(), line.end(), '\a'), line.end());
  return line;
}

// The `count` lines shown after the first line that reads `line` exactly,
// bells kept where line mode writes them.
Lines LinesAfter(const RunResult& r, const std::string& line, size_t count) {
  // The search takes the first exact match, prompt and typed answer together. When there is none,
  // the one-line result names the line that was looked for, so the caller's comparison fails with
  // a readable reason. Fewer than count lines come back when the output ends early.
  Lines lines = r.Lines();
  auto at = std::find(lines.begin(), lines.end(), line);
  if (at == lines.end()) return {"(no line \"" + line + "\")"};
  Lines found;
  for (++at; at != lines.end() && found.size() < count; ++at) found.push_back(*at);
  return found;
}

Lines Repeated(size_t n, const std::string& line) { return Lines(n, line); }

// The data folder C of one test: equipment and parts written as records,
// with their identifiers in their own index slots.
class PartsTest : public ::testing::Test {
 protected:
  // Every test has its own fixture and so its own temporary folder, and starts without data files;
  // a test puts in only the records it needs.
  PartsTest() { std::filesystem::create_directories(dir_ / "C"); }

  // Slots count from 1. The parts count is written as given and not worked out from the parts on
  // file, so the test must make it match the parts it adds, or may choose another number on
  // purpose.
  void PutEquipment(int slot, const std::string& id, float parts_attached) {
    EquipmentRecord record;
    record.record_marker = "PM$";
    record.equipment_id = id;
    record.equipment_description = "EQUIPMENT " + id;
    record.department = "MAINT";
    record.parts_attached = parts_attached;
    Put("PM$EQUIP.DAT", slot, EquipmentRecord::kLength, record.Encode());
    SetIndex(slot, 5, id);
  }

  // Writes the part and its index column only. The parent's count is not touched and the parent
  // need not exist, which the tests with GHOST make use of.
  void PutPart(int slot, const PartRecord& record) {
    Put("PM$PARTS.DAT", slot, PartRecord::kLength, record.Encode());
    SetIndex(slot, 0, record.part_id);
  }

  // An active part with no dates, cycles, flags or comments of its own. Tests change the fields
  // they care about before handing it to PutPart.
  static PartRecord SomePart(const std::string& id, const std::string& parent) {
    PartRecord part;
    part.record_marker = "PM$";
    part.part_id = id;
    part.part_description = "PART " + id;
    part.equipment_id = parent;
    part.pm_basis = "D";
    part.reserved_code = " ";
    part.trade_craft = "MECH";
    return part;
  }

  // Runs zolmnu from its start into the PARTS MENU, gives the answers,
  // then leaves through the main menu without a back-up.
  RunResult RunParts(const Lines& answers) {
    // The answers must end back at the PARTS MENU, because the empty line that follows is meant to
    // leave it. One answer too few or too many shifts every later line onto the wrong prompt.
    Lines all = Join({{"", "22JUN91", "C", "p"}, answers, {"", "q", "no"}});
    std::string input;
    for (const std::string& line : all) input += line + "\n";
    RunResult result = RunProgram("zolmnu", input, dir_.path());
    // An expectation and not an assertion, so that the caller still gets the screen output to
    // compare when the program ends badly.
    EXPECT_EQ(result.status, 0) << result.out;
    return result;
  }

  std::string File(const std::string& name) const { return ReadFileBytes(dir_ / ("C/" + name)); }
  // Record n starts at (n - 1) * length: the second part starts at byte 564. If the file ends
  // before that point, substr throws and the test fails.
  std::string Record(const std::string& name, int n, size_t length) const {
    return File(name).substr((n - 1) * length, length);
  }
  std::string Part(int n) const { return Record("PM$PARTS.DAT", n, PartRecord::kLength); }
  std::string Equipment(int n) const { return Record("PM$EQUIP.DAT", n, EquipmentRecord::kLength); }
  std::string IndexSlot(int n) const { return Record("PM$INDEX.DAT", n, IndexRecord::kLength); }
  // The count is the last four bytes of the 214-byte equipment record, compared as a raw single
  // such as kOne.
  std::string PartsAttached(int n) const { return Equipment(n).substr(210, 4); }
  // Taken before and after a run, this proves that a refused or abandoned action left all three
  // files as they were, byte for byte.
  std::map<std::string, std::string> AllFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"PM$PARTS.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT"}) {
      files[name] = File(name);
    }
    return files;
  }

  TempDir dir_;

 private:
  // Reads the file, changes one record and writes the whole file back. A short file is first
  // filled up with zero bytes, so slot 2 can be put in before slot 1: for parts the file grows to
  // 1128 bytes and bytes 564 to 1127 are replaced. The bytes passed in must be exactly one record
  // long, or the records behind them would shift.
  void Put(const std::string& name, int slot, size_t length, const std::string& bytes) {
    std::string file = File(name);
    if (file.size() < slot * length) file.resize(slot * length, '\0');
    file.replace((slot - 1) * length, length, bytes);
    testing::WriteFileBytes(dir_ / ("C/" + name), file);
  }

  // An index slot has three columns of five characters, with the part at 0 and the equipment at 5.
  // Only one column is replaced, so the part and the equipment that share a slot do not wipe each
  // other out: slot 2 for equipment changes bytes 20 to 24. New room is filled with blanks, since
  // a blank column means that no identifier stands there.
  void SetIndex(int slot, size_t column_offset, const std::string& id) {
    std::string file = File("PM$INDEX.DAT");
    if (file.size() < slot * 15u) file.resize(slot * 15, ' ');
    file.replace((slot - 1) * 15 + column_offset, 5, Padded(id, 5));
    testing::WriteFileBytes(dir_ / "C/PM$INDEX.DAT", file);
  }
};

// --- Adding -----------------------------------------------------------------

TEST_F(PartsTest, AddedPartsHoldEveryFieldAndCountOnTheirParent) {
  // Starts with a count of 0, so the 2 expected at the end can come only from the two adds.
  PutEquipment(1, "PUMPA", 0);
  NewPart first{"brg01"};  // every date empty
  NewPart second{"SEAL2"};
  second.inspection_date = "01jan91";
  second.lubrication_date = "22JUN91";
  second.replacement_date = "01JAN91";
  second.trade = "elec";
  // Both parts are entered after a single "a", which also checks that nothing from the first add
  // is carried over into the second.
  RunParts(Join({{"a"}, AddAnswers(first), AddAnswers(second), {""}}));

  // Twelve lines of 40 make 480 characters: the one filled line of 40 and 440 blanks.
  std::string comments_then_blanks = Padded("Check play", 40) + Blanks(440);
  std::string first_expected =
      "PM$"
      "BRG01" +
      Padded("Bearing", 20) + "PUMPA" + comments_then_blanks + "D" + kZero + k22Jun91 +
      k22Jun91 +                                                // inspection 0, the others today
      kThirty + kZero + kThreeSixtyFiveAndAHalf +               // cycles as typed
      Int16Bytes(1, 0) + Int16Bytes(0, 0) + Int16Bytes(0, 0) +  // inspection due at once
      Int16Bytes(0, 0) + kZero + " " + Int16Bytes(0, 0) + std::string(5, '\0') + "MECH  ";
  // Checks the hand-built expectation itself before it is used. The identifiers, description,
  // comments and basis take 514 bytes, then come dates to 526, cycles to 538, flags to 544,
  // smaller fields to 558 and the trade to 564.
  ASSERT_EQ(first_expected.size(), 564u);
  EXPECT_EQ(Part(1), first_expected);

  std::string second_part = Part(2);
  EXPECT_EQ(second_part.substr(0, 8), "PM$SEAL2");
  // The three dates stand side by side: inspection, lubrication, replacement. Two of them are
  // equal, so the odd one in the middle shows a swap with either neighbour.
  EXPECT_EQ(second_part.substr(514, 12), k01Jan91 + k22Jun91 + k01Jan91);
  EXPECT_EQ(second_part.substr(538, 2), Int16Bytes(0, 0));  // a date given: no inspection due
  EXPECT_EQ(second_part.substr(558, 6), "ELEC  ");
  EXPECT_EQ(File("PM$PARTS.DAT").size(), 2 * 564u);

  // Both parts hang on the one machine in slot 1, so slot 2 has a part identifier and a blank
  // equipment column: parts and equipment fill their columns independently.
  EXPECT_EQ(File("PM$INDEX.DAT"), "BRG01PUMPA     SEAL2          ");
  EXPECT_EQ(PartsAttached(1), kTwo);
}

// One add with a parent that exists, line by line as line mode shows it:
// each ruler's first mark where the next answer begins, the empty lines,
// the refused dates (the conversion's reason, the message, then the beep).
TEST_F(PartsTest, AddShowsEveryRowAndPromptInOrder) {
  PutEquipment(1, "PUMPA", 0);
  // The eleven empty answers added next complete the twelve comment lines. The date answers that
  // follow include two refused ones, so this list is longer than the one AddAnswers makes.
  Lines answers = {"a", "brg01", "Bearing", "", "pumpa", "Check play"};
  for (int i = 0; i < 11; ++i) answers.push_back("");
  answers.insert(answers.end(), {"23jun91", "01jan91",  // a day after today, then accepted
                                 "31apr91", "",         // no such day, then today
                                 "01jan91", "30", "0", "365.5", "mech", ""});
  RunResult r = RunParts(answers);

  // 36 blanks are the width of a comment prompt with its "? ", so the first x stands above the
  // first character typed.
  const std::string ruler_40 = Blanks(36) + std::string(40, 'x');
  Lines expected = Join({
      {"\f",
       " ENTER DATA AS REQUESTED: NOTE MAXIMUM # OF CHARACTERS ALLOWED IN PARENTHESIS",
       "",
       " INPUT DATA LABELED WITH AN 'A' WILL ALLOW NUMBERS OR LETTERS",
       " INPUT DATA LABELED WITH AN 'N' ACCEPTS NUMERIC DIGITS ONLY",
       " INPUT DATA LABELED WITH AN 'R' IS REQUIRED FOR SYSTEM OPERATIONS",
       "",
       "",
       "ENTER UNIQUE FIVE CHARACTER PART IDENTIFIER TO ADD A NEW PARTS RECORD (5AR):",
       "OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU: ? brg01",
       "",
       Blanks(25) + std::string(20, 'x'),
       "PART DESCRIPTION (20A):? Bearing",
       "",
       "NOTE: A 'PARENT' EQUIPMENT RECORD ASSOCIATED WITH THIS PART NUMBER",
       "      MUST HAVE BEEN PREVIOUSLY LOADED ONTO THE SYSTEM",
       "",
       "TYPE 'YES' IF YOU WISH TO ENTER A NEW EQUIPMENT RECORD NOW (3AR): ?",
       "",
       "OTHERWISE ENTER THE ASSOCIATED EQUIPMENT RECORD IDENTIFIER NOW (5AR): ? pumpa",
       "",
       "",
       "ENTER PARTS COMMENTS" + Blanks(16) + std::string(40, 'x'),
       "COMMENT LINE1 FOR INSPECT (40A):  ? Check play",
       "COMMENT LINE2 FOR INSPECT (40A):  ?",
       "COMMENT LINE3 FOR INSPECT (40A):  ?",
       "COMMENT LINE4 FOR INSPECT (40A):  ?",
       "",
       ruler_40,
       "COMMENT LINE1 FOR LUB (40A):      ?",
       "COMMENT LINE2 FOR LUB (40A):      ?",
       "COMMENT LINE3 FOR LUB (40A):      ?",
       "COMMENT LINE4 FOR LUB (40A):      ?",
       "",
       ruler_40,
       "COMMENT LINE1 FOR REPLACE (40A):  ?",
       "COMMENT LINE2 FOR REPLACE (40A):  ?",
       "COMMENT LINE3 FOR REPLACE (40A):  ?",
       "COMMENT LINE4 FOR REPLACE (40A):  ?",
       "",
       "",
       "LAST INSPECTION DATE AS DDMMMYY (7A):",
       "OTHERWISE HIT 'ENTER' TO INITIATE AN IMMEDIATE INSPECTION ? 23jun91",
       "DATE ENTERED IS GREATER THAN TODAY'S DATE ???",
       "INPUT DATE ERROR; PLEASE RE-ENTER",
       "\a",  // the beep, on the empty line that starts the next try
       "LAST INSPECTION DATE AS DDMMMYY (7A):",
       "OTHERWISE HIT 'ENTER' TO INITIATE AN IMMEDIATE INSPECTION ? 01jan91",
       "",
       "LAST LUBRICATION DATE AS DDMMMYY (7A):",
       "OTHERWISE HIT 'ENTER' TO PLUG IN TODAY'S DATE? 31apr91",
       "INCORRECT DD DAY ENTERED",
       "INPUT DATE ERROR; PLEASE RE-ENTER",
       "\aLAST LUBRICATION DATE AS DDMMMYY (7A):",
       "OTHERWISE HIT 'ENTER' TO PLUG IN TODAY'S DATE?",
       "",
       "LAST REPLACEMENT DATE AS DDMMMYY (7A):",
       "OTHERWISE HIT 'ENTER' TO PLUG IN TODAY'S DATE? 01jan91"},
      Repeated(3, ""),
      {"NUMBER OF DAYS UNTIL NEXT INSPECTION (6N):",
       "OTHERWISE ENTER ZERO TO BLOCK OUT INSPECTIONS ? 30", "",
       "NUMBER OF DAYS UNTIL NEXT LUBRICATION (6N):",
       "OTHERWISE ENTER ZERO TO BLOCK OUT LUBRICATIONS ? 0", "",
       "NUMBER OF DAYS UNTIL NEXT REPLACEMENT (6N):",
       "OTHERWISE ENTER ZERO TO BLOCK OUT REPLACEMENTS ? 365.5", "", "", Blanks(47) + "xxxxxx",
       "ENTER ASSIGNED TRADE/CRAFT FOR PART PM (6A): ? mech", "\f"},
  });
  // The comparison starts right after the menu line with its answer "a", which leaves the opening
  // screens out, and its length is taken from the expected list.
  EXPECT_EQ(LinesAfter(r, "TYPE PARTS MENU OPTION NOW; THEN HIT 'ENTER' KEY         ? a",
                       expected.size()),
            expected);
  // 01JAN91 for the inspection (none due), today for the lubrication.
  EXPECT_EQ(Part(1).substr(514, 12), k01Jan91 + k22Jun91 + k01Jan91);
  EXPECT_EQ(Part(1).substr(538, 2), Int16Bytes(0, 0));
  // The refused dates must not make the part count twice.
  EXPECT_EQ(PartsAttached(1), kOne);
}

// No equipment is put on file first, so the only way this part can get a parent is the equipment
// add that is called from within the part add.
TEST_F(PartsTest, ParentCreatedFromInsideThePartAdd) {
  NewPart part{"BRG01"};
  Lines answers = AddAnswers(part);
  // "yes" instead of the empty answer; the equipment add's answers replace
  // the parent identifier.
  answers[2] = "yes";
  // The parent's identifier goes out and eight answers for the equipment add come in at the same
  // place. The comments, dates, cycles and trade behind them stay in order and are asked for once
  // control is back in the part add.
  answers.erase(answers.begin() + 3);
  answers.insert(answers.begin() + 3, {"mtr01", "MOTOR", "elec", "", "", "", "", ""});
  RunResult r = RunParts(Join({{"a"}, answers, {""}}));

  // The equipment add clears the screen when done; the part add goes on
  // with an empty line and clears it again for the two notes.
  Lines expected = {"\f",
                    "",
                    "\f",
                    "NOTE: ********** NEW EQUIPMENT RECORD CREATED SUCCESSFULLY",
                    "      ********** CONTROL IS NOW RETURNED TO THE PARTS MENU",
                    "",
                    "",
                    "ENTER PARTS COMMENTS" + Blanks(16) + std::string(40, 'x')};
  EXPECT_EQ(LinesAfter(r, "EQUIPMENT PURCHASE DATE DDMMMYY FORMAT (7A): ?", expected.size()),
            expected);
  // Both files were empty, so the part and its new parent each take slot 1 and share one index
  // slot.
  EXPECT_EQ(File("PM$INDEX.DAT"), "BRG01MTR01     ");
  EXPECT_EQ(Equipment(1).substr(0, 8), "PM$MTR01");
  EXPECT_EQ(PartsAttached(1), kOne);
  // The parent's identifier starts at byte 28, after the marker (3), the part identifier (5) and
  // the description (20). It must be the one just created, although it was never typed at the
  // parent prompt.
  EXPECT_EQ(Part(1).substr(28, 5), "MTR01");
}

TEST_F(PartsTest, DuplicateIdentifierIsRefusedAtOnce) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  // The snapshot is taken once the records are in place, so it is the state that the refusal must
  // leave alone.
  auto before = AllFiles();
  RunResult r = RunParts({"a", "brg01", "", ""});

  Lines lines = r.Lines();
  auto answer = std::find(lines.begin(), lines.end(),
                          "OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU: ? brg01");
  ASSERT_NE(answer, lines.end());
  // Makes sure that the three lines behind the found one exist before they are read through the
  // iterator.
  ASSERT_GE(lines.end() - answer, 4);
  EXPECT_EQ(answer[1], "\a");
  EXPECT_EQ(answer[2], "THERE IS ALREADY A PARTS RECORD ON FILE WITH THIS IDENTIFIER");
  EXPECT_EQ(answer[3], "HIT 'ENTER' TO PROCEED?");
  // The refusal must come before any other question is asked, so the next prompt of the add may
  // not appear anywhere in the run.
  EXPECT_FALSE(r.Shows("PART DESCRIPTION"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, IdentifierThatCountsAsNoneIsRefusedAfterEveryQuestion) {
  PutEquipment(1, "PUMPA", 0);
  auto before = AllFiles();
  // Unlike a duplicate, this identifier passes the first prompt and is turned down only after the
  // trade is answered. The two empty answers then acknowledge the error and leave the add.
  RunResult r = RunParts(Join({{"a"}, AddAnswers(NewPart{"-AB12"}), {"", ""}}));

  EXPECT_TRUE(
      r.Shows("ENTER ASSIGNED TRADE/CRAFT FOR PART PM (6A): ? mech\n"
              "\aTHIS PART HAS NOT BEEN ADDED TO THE FILE\n"
              "ERROR WHILE ADDING RECORD; HIT 'ENTER'TO PROCEED?\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, UnknownParentThenEnterGivesThePartUp) {
  PutEquipment(1, "PUMPA", 0);
  auto before = AllFiles();
  // A typed answer asks for the parent again; Enter alone gives up.
  RunResult r = RunParts({"a", "BRG01", "Bearing", "", "nope", "again", "", "nope2", "", ""});
  EXPECT_TRUE(
      r.Shows("THERE IS NO MATCHING EQUIPMENT RECORD WITH THIS IDENTIFIER\n"
              "HIT 'ENTER' TO PROCEED? again\n"));
  size_t notes = 0;
  for (const std::string& line : r.Lines()) {
    if (line == "NOTE: A 'PARENT' EQUIPMENT RECORD ASSOCIATED WITH THIS PART NUMBER") ++notes;
  }
  // The note is printed each time the parent is asked for: once at first and once after "again". A
  // third would mean that Enter alone had not given up.
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, WrongMenuAnswerIsRefused) {
  // The empty answer acknowledges the error. The menu must then be shown again, or the closing
  // answers that RunParts adds would not end the program properly.
  RunResult r = RunParts({"x", ""});
  EXPECT_TRUE(
      r.Shows("TYPE PARTS MENU OPTION NOW; THEN HIT 'ENTER' KEY         ? x\n\n"
              "OPTION INPUT ERROR; PLEASE ENTER AGAIN\n"
              "\aHIT ENTER/RETURN KEY TO PROCEED: ?\n"));
}

// --- Changing ---------------------------------------------------------------

TEST_F(PartsTest, MovingAPartKeepsBothCountsRight) {
  // The counts start out true, one part on PUMPA and none on PUMPB, so each step can be checked as
  // a change of exactly one or of nothing.
  PutEquipment(1, "PUMPA", 1);
  PutEquipment(2, "PUMPB", 0);
  PutPart(1, SomePart("BRG01", "PUMPA"));

  // To its own parent: nothing changes.
  RunParts({"g", "brg01", "2", "pumpa", ""});
  EXPECT_EQ(PartsAttached(1), kOne);
  EXPECT_EQ(PartsAttached(2), kZero);
  EXPECT_EQ(Part(1).substr(28, 5), "PUMPA");

  // To a parent that does not exist, then Enter: nothing changes either.
  RunResult r = RunParts({"g", "brg01", "2", "ghost", "", ""});
  EXPECT_TRUE(
      r.Shows("GHOST   THERE IS NO EQUIPMENT RECORD WITH THIS IDENTIFIER; PLEASE RE-ENTER\n"));
  EXPECT_EQ(PartsAttached(1), kOne);
  EXPECT_EQ(PartsAttached(2), kZero);

  RunParts({"g", "brg01", "2", "pumpb", ""});
  // Both sides of the move are checked along with the parent named in the part, since the three
  // stand in different records and must agree.
  EXPECT_EQ(PartsAttached(1), kZero);
  EXPECT_EQ(PartsAttached(2), kOne);
  EXPECT_EQ(Part(1).substr(28, 5), "PUMPB");
}

// The field menu, then each edit's screen as line mode shows it, up to the
// next part identifier prompt: the write-back clears the screen before the
// change starts again on a cleared screen; the parent edit left with Enter
// writes nothing and clears once.
TEST_F(PartsTest, ChangeScreensShowEveryRowRulerAndPrompt) {
  PutEquipment(1, "PUMPA", 1);
  PartRecord part = SomePart("BRG01", "PUMPA");
  part.inspection_comments = {"LOOK", "", "", ""};
  part.lubrication_comments = {"GREASE", "", "", ""};
  part.replacement_comments = {"SWAP", "", "", ""};
  part.last_lubrication_date = 91173;  // 22JUN91
  part.inspection_cycle = 30;
  part.replacement_cycle = 365.5f;
  PutPart(1, part);

  const std::string field_prompt =
      "ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (2N): ? ";
  const std::string next_part = "ENTER AN EXISTING PART IDENTIFIER TO CHANGE A PARTS RECORD (5AR):";
  // The ending shared by the edits that store something; comparing it each time shows that the
  // program is ready for another part.
  const Lines written_back = {"\f", "\f", next_part};
  // Builds the screen of one comment edit: four pairs of label and prompt with an empty line
  // between them but none after the last. Only the first pair has a current text and an answer,
  // "a"; the other three are left with Enter. ruler_blanks is the prompt's length plus 2 for "? ":
  // 30 + 2 = 32 for inspections and 31 + 2 = 33 for the other two, whose prompt has one blank
  // more.
  auto comment_edit = [&](const std::string& kind, size_t ruler_blanks, const std::string& first,
                          const std::string& prompt) {
    Lines lines = {"\f", Blanks(ruler_blanks) + std::string(40, 'x')};
    const char* ordinals[4] = {"1ST", "2ND", "3RD", "4TH"};
    for (int i = 0; i < 4; ++i) {
      std::string label = kind + " COMMENTS - " + ordinals[i] + " LINE:";
      lines.push_back(i == 0 ? label + " " + first : label);
      lines.push_back(prompt + (i == 0 ? "? a" : "?"));
      if (i < 3) lines.push_back("");
    }
    return Join({lines, written_back});
  };
  struct Case {
    std::string field;
    Lines answers;
    Lines shown;
  };
  // Each case gives the field number, the answers that the edit asks for, and the lines up to the
  // next part prompt. The numbers missing here are handled in other tests: 6 asks for flags, and 8
  // is tried with an empty date.
  const Case cases[] = {
      {"1",
       {"New"},
       Join({{"\f", "CURRENT PART DESCRIPTION:   PART BRG01", Blanks(28) + std::string(20, 'x'),
              "ENTER NEW DATA (20A):     ? New"},
             written_back})},
      {"2",
       {""},
       {"\f", "", "CURRENT EQUIPMENT IDENTIFIER" + Blanks(27) + "PUMPA",
        "ENTER NEW FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):",
        "OTHERWISE HIT 'ENTER' TO RETURN TO CHANGE MENU       ?", "\f", next_part}},
      {"3",
       {"a", "", "", ""},
       comment_edit("INSPECTION", 32, "LOOK", "ENTER NEW DATA (40A):         ")},
      {"4",
       {"a", "", "", ""},
       comment_edit("LUBRICATION", 33, "GREASE", "ENTER NEW DATA (40A):          ")},
      {"5",
       {"a", "", "", ""},
       comment_edit("REPLACEMENT", 33, "SWAP", "ENTER NEW DATA (40A):          ")},
      {"9",
       {"01jan91"},
       Join({{"\f", "LAST LUBRICATION DATE:  6 / 22 / 91",
              "INPUT NEW LAST LUBRICATION DATE IN DDMMMYY FORMAT (7A): ? 01jan91"},
             written_back})},
      {"10",
       {"01jan91"},
       Join({{"\f", "LAST REPLACEMENT DATE:  0 / 0 / 0",
              "INPUT NEW LAST REPLACEMENT DATE IN DDMMMYY FORMAT (7A): ? 01jan91"},
             written_back})},
      {"11",
       {"45"},
       Join({{"\f", "CURRENT NUMBER OF INSPECTION CYCLE QUANTITIES:   30",
              "        NEW DATA AS NUMERICS (6NR):            ? 45"},
             written_back})},
      {"12",
       {"45"},
       Join({{"\f", "CURRENT NUMBER OF LUBRICATION CYCLE QUANTITIES:   0",
              "        NEW DATA AS NUMERICS (6NR):             ? 45"},
             written_back})},
      {"13",
       {"45"},
       Join({{"\f", "CURRENT NUMBER OF REPLACEMENT CYCLE QUANTITIES:   365.5",
              "        NEW DATA AS NUMERICS (6NR):             ? 45"},
             written_back})},
      {"18",
       {"weld"},
       Join({{"\f", "", "CURRENT ASSIGNED TRADE/CRAFT:     MECH", Blanks(34) + "XXXXXX",
              "NEW DATA AS ALPHANUMERICS (6A): ? weld"},
             written_back})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field " + c.field);
    // Puts the same record back before every case, since the edit before may have changed it and
    // the screens show current values. Without this, the cases would depend on their order.
    PutPart(1, part);
    // The last empty answer goes to the part prompt that follows the edit, and returns to the
    // PARTS MENU.
    RunResult r = RunParts(Join({{"g", "brg01", c.field}, c.answers, {""}}));
    EXPECT_EQ(LinesAfter(r, field_prompt + c.field, c.shown.size()), c.shown);
  }

  // The field menu itself, for the identifier as typed (upper case).
  RunResult r = RunParts({"g", "brg01", "0"});
  Lines menu = {"\f", "", "PART IDENTIFIER:BRG01      DESCRIPTION: PART BRG01",
                "TO CHANGE THE FIELD DESCRIBED BELOW TYPE THE FIELD # AS INDICATED", ""};
  for (const char* row : {"RETURN TO PARTS MENU. . . . . . . . . type  0",
                          "PART DESCRIPTION. . . . . . . . . . . type  1",
                          "EQUIPMENT IDENTIFIER  . . . . . . . . type  2",
                          "PART INSPECTION COMMENTS. . . . . . . type  3",
                          "PART LUBRICATION COMMENTS . . . . . . type  4",
                          "PART REPLACEMENT COMMENTS . . . . . . type  5",
                          "PART PM MAINTENANCE FLAGS . . . . . . type  6",
                          "PART LAST INSPECTION DATE . . . . . . type  8",
                          "PART LAST LUBRICATION DATE. . . . . . type  9",
                          "PART LAST REPLACEMENT DATE. . . . . . type 10",
                          "PART INSPECTION CYCLE QUANTITIES. . . type 11",
                          "PART LUBRICATION CYCLE QUANTITIES . . type 12",
                          "PART REPLACEMENT CYCLE QUANTITIES . . type 13",
                          "PART ASSIGNED TRADE/CRAFT . . . . . . type 18"}) {
    menu.push_back(Blanks(5) + row);
  }
  menu.insert(menu.end(),
              {"", field_prompt + "0", "\f", "", "PARTS MENU" + Blanks(4) + "PARTS MENU"});
  Lines shown =
      LinesAfter(r, "OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU? brg01", menu.size());
  // Only the first 24 characters of the menu's title row are compared: two titles of 10 with 4
  // blanks between them. The cut is made only when all lines are there, because otherwise the last
  // line would be a different one.
  if (shown.size() == menu.size()) shown.back() = shown.back().substr(0, 24);
  EXPECT_EQ(shown, menu);
}

// A part whose parent is gone cannot be moved: the current identifier is
// refused before the new one is looked at, and no count changes.
TEST_F(PartsTest, PartWhoseParentIsMissingCannotBeMoved) {
  // PUMPA exists and would be a valid target, so a refusal that names GHOST shows that it is the
  // old parent that failed the lookup.
  PutEquipment(1, "PUMPA", 0);
  PutPart(1, SomePart("BRG01", "GHOST"));
  auto before = AllFiles();
  // The first empty answer leaves the parent edit, the second the part prompt.
  RunResult r = RunParts({"g", "brg01", "2", "pumpa", "", ""});

  const std::string current = "CURRENT EQUIPMENT IDENTIFIER" + Blanks(27) + "GHOST";
  Lines expected = {"",
                    "GHOST   THERE IS NO EQUIPMENT RECORD WITH THIS IDENTIFIER; PLEASE RE-ENTER",
                    "\a",
                    current,
                    "ENTER NEW FIVE CHARACTER EQUIPMENT IDENTIFIER (5AR):",
                    "OTHERWISE HIT 'ENTER' TO RETURN TO CHANGE MENU       ?",
                    "\f"};
  EXPECT_EQ(LinesAfter(r, "OTHERWISE HIT 'ENTER' TO RETURN TO CHANGE MENU       ? pumpa",
                       expected.size()),
            expected);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, NegativeFlagIsRefusedAndShownInTheStatusRow) {
  PutEquipment(1, "PUMPA", 1);
  PartRecord part = SomePart("BRG01", "PUMPA");
  // Starts at 1 so that the screen shows three different values in turn: the stored 1, the refused
  // -5, and the new 1234 in the record.
  part.inspection_flag = 1;
  PutPart(1, part);
  RunResult r = RunParts({"g", "BRG01", "6", "-5", "1234", "0", "7", ""});

  // Positive values are shown with a blank in the sign position, a negative one with its minus
  // there; that is why the expected text adds " 1" but "-5" to the same label.
  const std::string status = "CURRENT INSPECTION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT: ";
  const std::string prompt = "NEW INSPECTION FLAG STATUS OF SEQ#(4N) OR ZERO(0): ? ";
  EXPECT_TRUE(r.Shows(status + " 1\n" + prompt +
                      "-5\n"
                      "\aINPUT ERROR; PLEASE RE-ENTER VALID DATA\n\n" +
                      status + "-5\n" + prompt +
                      "1234\n\n"
                      "CURRENT LUBRICATION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT:  0\n"));
  // The three flags are two-byte numbers from byte 538 on. 1234 is 0x04D2 and is stored as D2 04,
  // followed by the 0 and the 7. The refused -5 must not be stored.
  EXPECT_EQ(Part(1).substr(538, 6), Int16Bytes(0xD2, 0x04) + Int16Bytes(0, 0) + Int16Bytes(7, 0));
}

TEST_F(PartsTest, FieldNumbersOutsideTheMenu) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  auto before = AllFiles();
  // Two kinds of answer are covered: 7 and 14 bring the prompt back without a message, while 19
  // and -1 get the beep and the refusal first. The 0 then leaves without an edit.
  RunResult r = RunParts({"g", "BRG01", "7", "14", "19", "-1", "0"});

  const std::string prompt = "ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (2N): ? ";
  const std::string refusal = "\aFIELD NUMBER ENTERED IS GREATER THAN 19; PLEASE RE-ENTER\n";
  EXPECT_TRUE(r.Shows(prompt + "7\n" + prompt + "14\n" + prompt + "19\n" + refusal + prompt +
                      "-1\n" + refusal + prompt + "0\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, EditsOfDatesCyclesCommentsAndTrade) {
  // Five edits in one run, each followed by the next part identifier, so later edits have to read
  // back the record as the earlier ones wrote it.
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  RunResult r =
      RunParts({"g",     "BRG01", "8",           "", "01jan91",      // an empty date is refused
                "BRG01", "12",    "30",                              //
                "BRG01", "4",     "Grease",      "", "",        "",  //
                "BRG01", "18",    "weld",                            //
                "BRG01", "1",     "New bearing", ""});
  EXPECT_TRUE(
      r.Shows("INPUT NEW LAST INSPECTION DATE IN DDMMMYY FORMAT (7A): ?\n"
              "\aDATE INPUT ERROR; PLEASE RE-ENTER DATE\n\n"
              "LAST INSPECTION DATE:  0 / 0 / 0\n"));
  // Read once after all the edits, so it also shows that no edit undid an earlier one.
  std::string part = Part(1);
  EXPECT_EQ(part.substr(8, 20), Padded("New bearing", 20));
  // The lubrication comments start at byte 193, after 33 bytes of identifiers and description and
  // the 160 bytes of inspection comments.
  EXPECT_EQ(part.substr(193, 160), Padded("Grease", 40) + Blanks(120));
  EXPECT_EQ(part.substr(514, 4), k01Jan91);
  // The cycles start at 526 with the inspection, so the lubrication cycle is at 530.
  EXPECT_EQ(part.substr(530, 4), kThirty);
  EXPECT_EQ(part.substr(558, 6), "WELD  ");
}

// --- Deleting ---------------------------------------------------------------

TEST_F(PartsTest, DeletingTheLastPartLetsTheEquipmentBeDeleted) {
  // The count of 1 matches the single part, so deleting the part must bring it to zero, which is
  // what lets the equipment go in the second run.
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  RunParts({"d", "brg01", "yes", ""});

  std::string part = Part(1);
  EXPECT_EQ(part.substr(0, 8), "   BRG01");          // marker blanked, rest kept
  EXPECT_EQ(part.substr(551, 2), Int16Bytes(1, 0));  // deleted
  // Only the part column is cleared. The equipment in the same slot is a record of its own and
  // must still be found.
  EXPECT_EQ(IndexSlot(1), "     PUMPA     ");
  EXPECT_EQ(PartsAttached(1), kZero);

  // The equipment delete now asks for "YES" and deletes it.
  Lines input = {"", "22JUN91", "C", "e", "d", "pumpa", "yes", "", "", "q", "no"};
  std::string text;
  for (const std::string& line : input) text += line + "\n";
  RunResult r = RunProgram("zolmnu", text, dir_.path());
  EXPECT_EQ(r.status, 0);
  // With the part gone before, clearing the equipment column leaves the whole slot blank.
  EXPECT_EQ(IndexSlot(1), Blanks(15));
  EXPECT_EQ(Equipment(1).substr(0, 3), "   ");
}

TEST_F(PartsTest, DeleteNeedsYes) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  auto before = AllFiles();
  // An answer that merely starts with YES does not count as one. The unknown identifier after it
  // tests the other way a delete can end without a change.
  RunResult r = RunParts({"d", "BRG01", "YES PLEASE", "", "nothere", "", ""});
  EXPECT_TRUE(r.Shows("THIS PARTS RECORD HAS NOT BEEN DELETED\n\aHIT ENTER TO PROCEED?\n"));
  EXPECT_TRUE(r.Shows("\aTHIS IS NOT A VALID PART IDENTIFIER\nHIT THE ENTER KEY TO PROCEED?\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, DeletingAPartWhoseParentIsMissingSaysWhatHappened) {
  // The count of 3 belongs to no part here. It is simply a number that would show if the delete
  // took one off the wrong equipment.
  PutEquipment(1, "PUMPA", 3);
  PutPart(1, SomePart("BRG01", "GHOST"));
  std::string equipment_before = File("PM$EQUIP.DAT");
  RunResult r = RunParts({"d", "BRG01", "yes", "", ""});

  EXPECT_TRUE(
      r.Shows("DELETE EQUIPMENT RECORD ERROR\n\n"
              "THIS PARTS RECORD HAS BEEN DELETED; ITS EQUIPMENT RECORD WAS NOT FOUND\n"
              "NO EQUIPMENT RECORD PARTS COUNT HAS BEEN CHANGED\n"));
  // The delete itself succeeded, so the message for a part that was kept must not appear as well.
  EXPECT_FALSE(r.Shows("HAS NOT BEEN DELETED"));
  EXPECT_EQ(Part(1).substr(551, 2), Int16Bytes(1, 0));
  EXPECT_EQ(IndexSlot(1), "     PUMPA     ");
  // Compares the whole equipment file, since no record in it is the parent of the deleted part.
  EXPECT_EQ(File("PM$EQUIP.DAT"), equipment_before);
}

TEST_F(PartsTest, FreedPartSlotIsReused) {
  // PUMPA's count runs from 2 down to 1 with the delete and up to 3 with the two adds, which is
  // the value checked at the end.
  PutEquipment(1, "PUMPA", 2);
  PutPart(1, SomePart("OLD01", "PUMPA"));
  PutPart(2, SomePart("KEEP2", "PUMPA"));
  // Kept as raw bytes to show that reusing the slot beside it does not spill over into this
  // record.
  std::string kept = Part(2);
  // The deleted identifier itself can be added again; it takes the next
  // free slot, past the end of the index, whose other columns are blank.
  RunParts(Join({{"d", "OLD01", "yes", "", "a"},
                 AddAnswers(NewPart{"NEW03"}),
                 AddAnswers(NewPart{"old01"}),
                 {""}}));

  EXPECT_EQ(IndexSlot(1), "NEW03PUMPA     ");
  EXPECT_EQ(Part(1).substr(0, 8), "PM$NEW03");
  // The deleted mark of the old record must be gone too, otherwise the new part would count as
  // deleted in the slot it took over.
  EXPECT_EQ(Part(1).substr(551, 2), Int16Bytes(0, 0));
  EXPECT_EQ(Part(2), kept);
  EXPECT_EQ(IndexSlot(3), "OLD01" + Blanks(10));
  EXPECT_EQ(Part(3).substr(0, 8), "PM$OLD01");
  // Three records for four parts ever stored: the first slot was used twice.
  EXPECT_EQ(File("PM$PARTS.DAT").size(), 3 * 564u);
  EXPECT_EQ(PartsAttached(1), std::string("\x00\x00\x40\x40", 4));  // 3
}

// --- The counts and the index after a mixed run -----------------------------

TEST_F(PartsTest, CountsAndIndexStayTrueThroughAddsMovesAndDeletes) {
  // The counts go like this: three adds give EQA 2 and EQB 1; moving P1 makes it EQA 1 and EQC 1;
  // moving P3 to its own parent changes nothing; deleting P2 leaves EQA 0; adding P4 brings it to
  // 1; deleting P1 takes EQC to 0. The end is 1, 1, 0.
  PutEquipment(1, "EQA", 0);
  PutEquipment(2, "EQB", 0);
  PutEquipment(3, "EQC", 0);
  NewPart p1{"P1"}, p2{"P2"}, p3{"P3"}, p4{"P4"};
  p1.parent = p2.parent = p4.parent = "eqa";
  p3.parent = "eqb";
  RunParts(Join({{"a"},
                 AddAnswers(p1),
                 AddAnswers(p2),
                 AddAnswers(p3),
                 {""},
                 {"g", "p1", "2", "eqc", "p3", "2", "eqb", ""},
                 {"d", "p2", "yes", ""},
                 {"a"},
                 AddAnswers(p4),
                 {""},
                 {"d", "p1", "yes", ""}}));

  // By hand: P4 took P2's slot 2 under EQA, P3 stayed under EQB, EQC lost P1.
  EXPECT_EQ(File("PM$INDEX.DAT"),
            "     EQA       "
            "P4   EQB       "
            "P3   EQC       ");
  EXPECT_EQ(PartsAttached(1), kOne);
  EXPECT_EQ(PartsAttached(2), kOne);
  EXPECT_EQ(PartsAttached(3), kZero);

  // The same seen from the records: every active equipment counts the
  // active parts that name it, and every active record's identifier stands
  // in its own slot.
  std::string parts = File("PM$PARTS.DAT"), equipment = File("PM$EQUIP.DAT");
  std::string index = File("PM$INDEX.DAT");
  // Worked out from the parts alone, so the stored counts are checked against a second source and
  // not just against the numbers above.
  std::map<std::string, int> named;
  for (size_t k = 0; k * 564 < parts.size(); ++k) {
    PartRecord part = PartRecord::Decode(parts.substr(k * 564, 564));
    // Deleted parts stay in the file with their old parent's name, so they must be left out or the
    // parent would seem to have too many.
    if (!part.IsActive()) continue;
    ++named[part.equipment_id];
    // Slot k holds part k, so the identifier in the record and the one in the index have to match
    // at the same position.
    EXPECT_EQ(index.substr(k * 15, 5), part.part_id) << "part slot " << k + 1;
  }
  for (size_t k = 0; k * 214 < equipment.size(); ++k) {
    EquipmentRecord record = EquipmentRecord::Decode(equipment.substr(k * 214, 214));
    if (!record.IsActive()) continue;
    // The lookup gives 0 for equipment that no part names, which is right for EQC at the end of
    // this run.
    EXPECT_EQ(record.parts_attached, named[record.equipment_id]) << record.equipment_id;
    EXPECT_EQ(index.substr(k * 15 + 5, 5), record.equipment_id) << "equipment slot " << k + 1;
  }
}

// --- Viewing ----------------------------------------------------------------

// The lines from the one that starts with `first` on.
Lines LinesFrom(const RunResult& r, const std::string& first, size_t count) {
  // Differs from LinesAfter in three ways: the start of the line is enough for a match, the
  // matching line itself is included, and bells are taken out. With no match the result is empty,
  // so the caller's comparison fails.
  Lines lines = r.Lines();
  auto at = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(first, 0) == 0; });
  Lines found;
  for (; at != lines.end() && found.size() < count; ++at) found.push_back(WithoutBells(*at));
  return found;
}

TEST_F(PartsTest, ScheduleAndCommentScreensShowEveryValueInItsColumn) {
  PutEquipment(1, "PUMPA", 2);
  // Fills slot 1 so that the part to be viewed stands in slot 2. The first row shown ends in 2,
  // which the test could not tell from a fixed 1 otherwise.
  PutPart(1, SomePart("OTHER", "PUMPA"));
  PartRecord part = SomePart("BRG01", "PUMPA");
  part.part_description = "MAIN BEARING";
  // With no date, the row must show zeros for month, day and year. The other two dates check the
  // conversion: day 173 of 1991 is 22 June, day 1 of 1990 is 1 January.
  part.last_inspection_date = 0;
  part.last_lubrication_date = 91173;  // 22JUN91
  part.last_replacement_date = 90001;  // 01JAN90
  part.inspection_cycle = 30;
  part.lubrication_cycle = 0;
  part.replacement_cycle = 365.5f;
  part.inspection_flag = 1;
  part.lubrication_flag = 1234;
  part.replacement_flag = 0;
  // The gap in the third line is deliberate: FEEL must stay on the fourth row, so empty comments
  // may not be skipped. The last group has the same check with only its fourth line filled.
  part.inspection_comments = {"LOOK", "LISTEN", "", "FEEL"};
  part.lubrication_comments = {"GREASE", "", "", ""};
  part.replacement_comments = {"", "", "", "SWAP"};
  PutPart(2, part);
  // After the refused identifier the part is asked for again. The empty answers then go from the
  // schedule to the comments, on to the next part, and back to the menu.
  RunResult r = RunParts({"v", "nothere", "brg01", "", "", ""});

  EXPECT_TRUE(
      r.Shows("\aINVALID PART IDENTIFIER; PLEASE RE-ENTER\n\n"
              "ENTER AN EXISTING PART IDENTIFIER TO VIEW A PARTS RECORD (5AR)\n"));
  // Columns: month from 15, "/" at 19 and 24, cycle from 36, flag from 52;
  // each number has its sign position first and a blank after it.
  Lines expected = {
      "FIVE CHARACTER PART IDENTIFIER: BRG01" + Blanks(16) + " 2",
      "",
      "DESCRIPTION: MAIN BEARING" + Blanks(8) + "   TRADE/CRAFT ASSIGNED: MECH",
      "",
      "PM TYPE IS BASED ON:    DAYS",
      "",
      "                                    D A Y S        ACTIVE",
      "              DATE OF LAST PM   BEFORE NEXT PM   WORKORDER#",
      "              ---------------   --------------   ----------",
      "INSPECTION:    0  / 0  / 0" + Blanks(10) + "30" + Blanks(14) + "1",
      "LUBRICATION:   6  / 22 / 91" + Blanks(9) + "0" + Blanks(15) + "1234",
      "REPLACEMENT:   1  / 1  / 90" + Blanks(9) + "365.5" + Blanks(11) + "0",
      "",
      "",
      "FIVE CHARACTER EQUIPMENT IDENTIFIER:  PUMPA",
      "",
      "",
      "",
      "HIT 'PRINT SCREEN' KEY FOR PRINTED COPY; THEN HIT ENTER TO VIEW COMMENTS: ?",
      "\f",
      "",
      "PART IDENTIFIER: BRG01   EQUIPMENT IDENTIFIER: PUMPA",
      "",
      "DESCRIPTION: MAIN BEARING",
      "",
      "",
      "INSPECTION   LOOK",
      "COMMENTS     LISTEN",
      "",
      "             FEEL",
      "",
      "LUBRICATION  GREASE",
      "COMMENTS",
      "",
      "",
      "",
      "REPLACEMENT",
      "COMMENTS",
      "",
      "             SWAP",
      "",
      "",
      "",
      "HIT 'PRINT SCREEN' KEY FOR A PRINTED COPY; THEN HIT ENTER TO VIEW NEXT PART: ?",
  };
  EXPECT_EQ(LinesFrom(r, "FIVE CHARACTER PART IDENTIFIER: ", expected.size()), expected);
}

TEST_F(PartsTest, BasisRowFollowsTheBasisCode) {
  struct Case {
    const char* basis;
    const char* row;  // nullptr: no basis row, the table one row higher
  };
  const Case cases[] = {
      {"D", "PM TYPE IS BASED ON:    DAYS"},
      {"U", "PM TYPE IS BASED ON:    UNITS PRODUCED OR CONSUMED"},
      {"W", "PM TYPE IS BASED ON:    PERCENT WEAR"},
      {" ", nullptr},
      {"d", nullptr},
  };
  // One machine serves every case, and the part in slot 1 is written anew for each basis code.
  PutEquipment(1, "PUMPA", 1);
  for (const Case& c : cases) {
    PartRecord part = SomePart("BRG01", "PUMPA");
    part.pm_basis = c.basis;
    PutPart(1, part);
    RunResult r = RunParts({"v", "BRG01", "", "", ""});
    // Four lines from the description are enough to tell the layouts apart: with a basis row the
    // third line holds it, without one the table heading already stands on the fourth.
    Lines shown = LinesFrom(r, "DESCRIPTION: PART BRG01", 4);
    // Both expected lists below read shown[0], so the test stops if the description row was not
    // found.
    ASSERT_EQ(shown.size(), 4u) << c.basis;
    const std::string table_head = "                                    D A Y S        ACTIVE";
    // The description row is taken from the output itself and so is not checked here. The
    // lower-case "d" must behave like a blank code, which shows that the match depends on case.
    Lines expected = c.row ? Lines{shown[0], "", c.row, ""} : Lines{shown[0], "", "", table_head};
    EXPECT_EQ(shown, expected) << "basis '" << c.basis << "'";
  }
}

}  // namespace
}  // namespace zol
