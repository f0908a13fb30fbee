// The PARTS MENU of zolmnu run as a whole program in line mode: parts
// added, changed, deleted and viewed, and the files checked byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/records.h"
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
const std::string kOne("\x00\x00\x80\x3F", 4);
const std::string kTwo("\x00\x00\x00\x40", 4);
const std::string kThirty("\x00\x00\xF0\x41", 4);
const std::string kThreeSixtyFiveAndAHalf("\x00\xC0\xB6\x43", 4);
const std::string k22Jun91("\x80\x12\xB2\x47", 4);  // day number 91173
const std::string k01Jan91("\x80\xBC\xB1\x47", 4);  // day number 91001

std::string Blanks(size_t n) { return std::string(n, ' '); }
std::string Padded(const std::string& text, size_t width) {
  return text + Blanks(width - text.size());
}
std::string Int16Bytes(int lo, int hi) {
  return std::string{static_cast<char>(lo), static_cast<char>(hi)};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The answers of one part add, from the identifier to the trade/craft.
struct NewPart {
  std::string id;
  std::string parent = "pumpa";
  std::string description = "Bearing";
  std::string inspection_date;
  std::string lubrication_date;
  std::string replacement_date;
  std::string cycles[3] = {"30", "0", "365.5"};
  std::string trade = "mech";
};

Lines AddAnswers(const NewPart& part) {
  Lines answers = {part.id, part.description, "", part.parent};
  for (int i = 0; i < 12; ++i) answers.push_back(i == 0 ? "Check play" : "");
  answers.insert(answers.end(), {part.inspection_date, part.lubrication_date,
                                 part.replacement_date, part.cycles[0], part.cycles[1],
                                 part.cycles[2], part.trade});
  return answers;
}

// Removes the bells, which line mode writes into the line they sound on.
std::string WithoutBells(std::string line) {
  line.erase(std::remove(line.begin(), line.end(), '\a'), line.end());
  return line;
}

// The data folder C of one test: equipment and parts written as records,
// with their identifiers in their own index slots.
class PartsTest : public ::testing::Test {
 protected:
  PartsTest() { std::filesystem::create_directories(dir_ / "C"); }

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

  void PutPart(int slot, const PartRecord& record) {
    Put("PM$PARTS.DAT", slot, PartRecord::kLength, record.Encode());
    SetIndex(slot, 0, record.part_id);
  }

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
    Lines all = Join({{"", "22JUN91", "C", "p"}, answers, {"", "q", "no"}});
    std::string input;
    for (const std::string& line : all) input += line + "\n";
    RunResult result = RunProgram("zolmnu", input, dir_.path());
    EXPECT_EQ(result.status, 0) << result.out;
    return result;
  }

  std::string File(const std::string& name) const { return ReadFileBytes(dir_ / ("C/" + name)); }
  std::string Record(const std::string& name, int n, size_t length) const {
    return File(name).substr((n - 1) * length, length);
  }
  std::string Part(int n) const { return Record("PM$PARTS.DAT", n, PartRecord::kLength); }
  std::string Equipment(int n) const { return Record("PM$EQUIP.DAT", n, EquipmentRecord::kLength); }
  std::string IndexSlot(int n) const { return Record("PM$INDEX.DAT", n, IndexRecord::kLength); }
  std::string PartsAttached(int n) const { return Equipment(n).substr(210, 4); }
  std::map<std::string, std::string> AllFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : {"PM$PARTS.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT"}) {
      files[name] = File(name);
    }
    return files;
  }

  TempDir dir_;

 private:
  void Put(const std::string& name, int slot, size_t length, const std::string& bytes) {
    std::string file = File(name);
    if (file.size() < slot * length) file.resize(slot * length, '\0');
    file.replace((slot - 1) * length, length, bytes);
    testing::WriteFileBytes(dir_ / ("C/" + name), file);
  }

  void SetIndex(int slot, size_t column_offset, const std::string& id) {
    std::string file = File("PM$INDEX.DAT");
    if (file.size() < slot * 15u) file.resize(slot * 15, ' ');
    file.replace((slot - 1) * 15 + column_offset, 5, Padded(id, 5));
    testing::WriteFileBytes(dir_ / "C/PM$INDEX.DAT", file);
  }
};

// --- Adding -----------------------------------------------------------------

TEST_F(PartsTest, AddedPartsHoldEveryFieldAndCountOnTheirParent) {
  PutEquipment(1, "PUMPA", 0);
  NewPart first{"brg01"};  // every date empty
  NewPart second{"SEAL2"};
  second.inspection_date = "01jan91";
  second.lubrication_date = "22JUN91";
  second.replacement_date = "01JAN91";
  second.trade = "elec";
  RunParts(Join({{"a"}, AddAnswers(first), AddAnswers(second), {""}}));

  std::string comments_then_blanks = Padded("Check play", 40) + Blanks(440);
  std::string first_expected =
      "PM$" "BRG01" + Padded("Bearing", 20) + "PUMPA" + comments_then_blanks + "D" +
      kZero + k22Jun91 + k22Jun91 +                       // inspection 0, the others today
      kThirty + kZero + kThreeSixtyFiveAndAHalf +         // cycles as typed
      Int16Bytes(1, 0) + Int16Bytes(0, 0) + Int16Bytes(0, 0) +  // inspection due at once
      Int16Bytes(0, 0) + kZero + " " + Int16Bytes(0, 0) + std::string(5, '\0') + "MECH  ";
  ASSERT_EQ(first_expected.size(), 564u);
  EXPECT_EQ(Part(1), first_expected);

  std::string second_part = Part(2);
  EXPECT_EQ(second_part.substr(0, 8), "PM$SEAL2");
  EXPECT_EQ(second_part.substr(514, 12), k01Jan91 + k22Jun91 + k01Jan91);
  EXPECT_EQ(second_part.substr(538, 2), Int16Bytes(0, 0));  // a date given: no inspection due
  EXPECT_EQ(second_part.substr(558, 6), "ELEC  ");
  EXPECT_EQ(File("PM$PARTS.DAT").size(), 2 * 564u);

  EXPECT_EQ(File("PM$INDEX.DAT"), "BRG01PUMPA     SEAL2          ");
  EXPECT_EQ(PartsAttached(1), kTwo);
}

TEST_F(PartsTest, ParentCreatedFromInsideThePartAdd) {
  NewPart part{"BRG01"};
  Lines answers = AddAnswers(part);
  // "yes" instead of the empty answer; the equipment add's answers replace
  // the parent identifier.
  answers[2] = "yes";
  answers.erase(answers.begin() + 3);
  answers.insert(answers.begin() + 3, {"mtr01", "MOTOR", "elec", "", "", "", "", ""});
  RunResult r = RunParts(Join({{"a"}, answers, {""}}));

  EXPECT_TRUE(r.Shows("NOTE: ********** NEW EQUIPMENT RECORD CREATED SUCCESSFULLY\n"
                      "      ********** CONTROL IS NOW RETURNED TO THE PARTS MENU\n"));
  EXPECT_EQ(File("PM$INDEX.DAT"), "BRG01MTR01     ");
  EXPECT_EQ(Equipment(1).substr(0, 8), "PM$MTR01");
  EXPECT_EQ(PartsAttached(1), kOne);
  EXPECT_EQ(Part(1).substr(28, 5), "MTR01");
}

TEST_F(PartsTest, DuplicateIdentifierIsRefusedAtOnce) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  auto before = AllFiles();
  RunResult r = RunParts({"a", "brg01", "", ""});

  Lines lines = r.Lines();
  auto answer = std::find(lines.begin(), lines.end(),
                          "OTHERWISE HIT 'ENTER' TO RETURN TO THE PARTS MENU: ? brg01");
  ASSERT_NE(answer, lines.end());
  ASSERT_GE(lines.end() - answer, 4);
  EXPECT_EQ(answer[1], "\a");
  EXPECT_EQ(answer[2], "THERE IS ALREADY A PARTS RECORD ON FILE WITH THIS IDENTIFIER");
  EXPECT_EQ(answer[3], "HIT 'ENTER' TO PROCEED?");
  EXPECT_FALSE(r.Shows("PART DESCRIPTION"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, IdentifierThatCountsAsNoneIsRefusedAfterEveryQuestion) {
  PutEquipment(1, "PUMPA", 0);
  auto before = AllFiles();
  RunResult r = RunParts(Join({{"a"}, AddAnswers(NewPart{"-AB12"}), {"", ""}}));

  EXPECT_TRUE(r.Shows("ENTER ASSIGNED TRADE/CRAFT FOR PART PM (6A): ? mech\n"
                      "\aTHIS PART HAS NOT BEEN ADDED TO THE FILE\n"
                      "ERROR WHILE ADDING RECORD; HIT 'ENTER'TO PROCEED?\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, UnknownParentThenEnterGivesThePartUp) {
  PutEquipment(1, "PUMPA", 0);
  auto before = AllFiles();
  // A typed answer asks for the parent again; Enter alone gives up.
  RunResult r = RunParts({"a", "BRG01", "Bearing", "", "nope", "again", "", "nope2", "", ""});
  EXPECT_TRUE(r.Shows("THERE IS NO MATCHING EQUIPMENT RECORD WITH THIS IDENTIFIER\n"
                      "HIT 'ENTER' TO PROCEED? again\n"));
  size_t notes = 0;
  for (const std::string& line : r.Lines()) {
    if (line == "NOTE: A 'PARENT' EQUIPMENT RECORD ASSOCIATED WITH THIS PART NUMBER") ++notes;
  }
  EXPECT_EQ(notes, 2u);
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, WrongMenuAnswerIsRefused) {
  RunResult r = RunParts({"x", ""});
  EXPECT_TRUE(r.Shows("TYPE PARTS MENU OPTION NOW; THEN HIT 'ENTER' KEY         ? x\n\n"
                      "OPTION INPUT ERROR; PLEASE ENTER AGAIN\n"
                      "\aHIT ENTER/RETURN KEY TO PROCEED: ?\n"));
}

// --- Changing ---------------------------------------------------------------

TEST_F(PartsTest, MovingAPartKeepsBothCountsRight) {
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
  EXPECT_EQ(PartsAttached(1), kZero);
  EXPECT_EQ(PartsAttached(2), kOne);
  EXPECT_EQ(Part(1).substr(28, 5), "PUMPB");
}

TEST_F(PartsTest, NegativeFlagIsRefusedAndShownInTheStatusRow) {
  PutEquipment(1, "PUMPA", 1);
  PartRecord part = SomePart("BRG01", "PUMPA");
  part.inspection_flag = 1;
  PutPart(1, part);
  RunResult r = RunParts({"g", "BRG01", "6", "-5", "1234", "0", "7", ""});

  const std::string status = "CURRENT INSPECTION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT: ";
  const std::string prompt = "NEW INSPECTION FLAG STATUS OF SEQ#(4N) OR ZERO(0): ? ";
  EXPECT_TRUE(r.Shows(status + " 1\n" + prompt + "-5\n"
                      "\aINPUT ERROR; PLEASE RE-ENTER VALID DATA\n\n" +
                      status + "-5\n" + prompt + "1234\n\n"
                      "CURRENT LUBRICATION FLAG STATUS [SEQ# = ON, 0 = OFF] IS NOW SET AT:  0\n"));
  EXPECT_EQ(Part(1).substr(538, 6), Int16Bytes(0xD2, 0x04) + Int16Bytes(0, 0) + Int16Bytes(7, 0));
}

TEST_F(PartsTest, FieldNumbersOutsideTheMenu) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  auto before = AllFiles();
  RunResult r = RunParts({"g", "BRG01", "7", "14", "19", "-1", "0"});

  const std::string prompt = "ENTER MENU OPTION NUMBER NOW; THEN HIT ENTER/RETURN KEY (2N): ? ";
  const std::string refusal = "\aFIELD NUMBER ENTERED IS GREATER THAN 19; PLEASE RE-ENTER\n";
  EXPECT_TRUE(r.Shows(prompt + "7\n" + prompt + "14\n" + prompt + "19\n" + refusal + prompt +
                      "-1\n" + refusal + prompt + "0\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, EditsOfDatesCyclesCommentsAndTrade) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  RunResult r = RunParts({"g", "BRG01", "8", "", "01jan91",        // an empty date is refused
                          "BRG01", "12", "30",                     //
                          "BRG01", "4", "Grease", "", "", "",      //
                          "BRG01", "18", "weld",                   //
                          "BRG01", "1", "New bearing", ""});
  EXPECT_TRUE(r.Shows("INPUT NEW LAST INSPECTION DATE IN DDMMMYY FORMAT (7A): ?\n"
                      "\aDATE INPUT ERROR; PLEASE RE-ENTER DATE\n\n"
                      "LAST INSPECTION DATE:  0 / 0 / 0\n"));
  std::string part = Part(1);
  EXPECT_EQ(part.substr(8, 20), Padded("New bearing", 20));
  EXPECT_EQ(part.substr(193, 160), Padded("Grease", 40) + Blanks(120));
  EXPECT_EQ(part.substr(514, 4), k01Jan91);
  EXPECT_EQ(part.substr(530, 4), kThirty);
  EXPECT_EQ(part.substr(558, 6), "WELD  ");
}

// --- Deleting ---------------------------------------------------------------

TEST_F(PartsTest, DeletingTheLastPartLetsTheEquipmentBeDeleted) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  RunParts({"d", "brg01", "yes", ""});

  std::string part = Part(1);
  EXPECT_EQ(part.substr(0, 8), "   BRG01");              // marker blanked, rest kept
  EXPECT_EQ(part.substr(551, 2), Int16Bytes(1, 0));     // deleted
  EXPECT_EQ(IndexSlot(1), "     PUMPA     ");
  EXPECT_EQ(PartsAttached(1), kZero);

  // The equipment delete now asks for "YES" and deletes it.
  Lines input = {"", "22JUN91", "C", "e", "d", "pumpa", "yes", "", "", "q", "no"};
  std::string text;
  for (const std::string& line : input) text += line + "\n";
  RunResult r = RunProgram("zolmnu", text, dir_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(IndexSlot(1), Blanks(15));
  EXPECT_EQ(Equipment(1).substr(0, 3), "   ");
}

TEST_F(PartsTest, DeleteNeedsYes) {
  PutEquipment(1, "PUMPA", 1);
  PutPart(1, SomePart("BRG01", "PUMPA"));
  auto before = AllFiles();
  RunResult r = RunParts({"d", "BRG01", "YES PLEASE", "", "nothere", "", ""});
  EXPECT_TRUE(r.Shows("THIS PARTS RECORD HAS NOT BEEN DELETED\n\aHIT ENTER TO PROCEED?\n"));
  EXPECT_TRUE(r.Shows("\aTHIS IS NOT A VALID PART IDENTIFIER\nHIT THE ENTER KEY TO PROCEED?\n"));
  EXPECT_EQ(AllFiles(), before);
}

TEST_F(PartsTest, DeletingAPartWhoseParentIsMissingSaysWhatHappened) {
  PutEquipment(1, "PUMPA", 3);
  PutPart(1, SomePart("BRG01", "GHOST"));
  std::string equipment_before = File("PM$EQUIP.DAT");
  RunResult r = RunParts({"d", "BRG01", "yes", "", ""});

  EXPECT_TRUE(r.Shows("DELETE EQUIPMENT RECORD ERROR\n\n"
                      "THIS PARTS RECORD HAS BEEN DELETED; ITS EQUIPMENT RECORD WAS NOT FOUND\n"
                      "NO EQUIPMENT RECORD PARTS COUNT HAS BEEN CHANGED\n"));
  EXPECT_FALSE(r.Shows("HAS NOT BEEN DELETED"));
  EXPECT_EQ(Part(1).substr(551, 2), Int16Bytes(1, 0));
  EXPECT_EQ(IndexSlot(1), "     PUMPA     ");
  EXPECT_EQ(File("PM$EQUIP.DAT"), equipment_before);
}

TEST_F(PartsTest, FreedPartSlotIsReused) {
  PutEquipment(1, "PUMPA", 2);
  PutPart(1, SomePart("OLD01", "PUMPA"));
  PutPart(2, SomePart("KEEP2", "PUMPA"));
  std::string kept = Part(2);
  RunParts(Join({{"d", "OLD01", "yes", "", "a"}, AddAnswers(NewPart{"NEW03"}), {""}}));

  EXPECT_EQ(IndexSlot(1), "NEW03PUMPA     ");
  EXPECT_EQ(Part(1).substr(0, 8), "PM$NEW03");
  EXPECT_EQ(Part(1).substr(551, 2), Int16Bytes(0, 0));
  EXPECT_EQ(Part(2), kept);
  EXPECT_EQ(File("PM$PARTS.DAT").size(), 2 * 564u);
  EXPECT_EQ(PartsAttached(1), kTwo);
}

// --- The counts and the index after a mixed run -----------------------------

TEST_F(PartsTest, CountsAndIndexStayTrueThroughAddsMovesAndDeletes) {
  PutEquipment(1, "EQA", 0);
  PutEquipment(2, "EQB", 0);
  PutEquipment(3, "EQC", 0);
  NewPart p1{"P1"}, p2{"P2"}, p3{"P3"}, p4{"P4"};
  p1.parent = p2.parent = p4.parent = "eqa";
  p3.parent = "eqb";
  RunParts(Join({{"a"}, AddAnswers(p1), AddAnswers(p2), AddAnswers(p3), {""},
                 {"g", "p1", "2", "eqc", "p3", "2", "eqb", ""},
                 {"d", "p2", "yes", ""},
                 {"a"}, AddAnswers(p4), {""},
                 {"d", "p1", "yes", ""}}));

  // By hand: P4 took P2's slot 2 under EQA, P3 stayed under EQB, EQC lost P1.
  EXPECT_EQ(File("PM$INDEX.DAT"), "     EQA       " "P4   EQB       " "P3   EQC       ");
  EXPECT_EQ(PartsAttached(1), kOne);
  EXPECT_EQ(PartsAttached(2), kOne);
  EXPECT_EQ(PartsAttached(3), kZero);

  // The same seen from the records: every active equipment counts the
  // active parts that name it, and every active record's identifier stands
  // in its own slot.
  std::string parts = File("PM$PARTS.DAT"), equipment = File("PM$EQUIP.DAT");
  std::string index = File("PM$INDEX.DAT");
  std::map<std::string, int> named;
  for (size_t k = 0; k * 564 < parts.size(); ++k) {
    PartRecord part = PartRecord::Decode(parts.substr(k * 564, 564));
    if (!part.IsActive()) continue;
    ++named[part.equipment_id];
    EXPECT_EQ(index.substr(k * 15, 5), part.part_id) << "part slot " << k + 1;
  }
  for (size_t k = 0; k * 214 < equipment.size(); ++k) {
    EquipmentRecord record = EquipmentRecord::Decode(equipment.substr(k * 214, 214));
    if (!record.IsActive()) continue;
    EXPECT_EQ(record.parts_attached, named[record.equipment_id]) << record.equipment_id;
    EXPECT_EQ(index.substr(k * 15 + 5, 5), record.equipment_id) << "equipment slot " << k + 1;
  }
}

// --- Viewing ----------------------------------------------------------------

// The lines from the one that starts with `first` on.
Lines LinesFrom(const RunResult& r, const std::string& first, size_t count) {
  Lines lines = r.Lines();
  auto at = std::find_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.rfind(first, 0) == 0; });
  Lines found;
  for (; at != lines.end() && found.size() < count; ++at) found.push_back(WithoutBells(*at));
  return found;
}

TEST_F(PartsTest, ScheduleAndCommentScreensShowEveryValueInItsColumn) {
  PutEquipment(1, "PUMPA", 2);
  PutPart(1, SomePart("OTHER", "PUMPA"));
  PartRecord part = SomePart("BRG01", "PUMPA");
  part.part_description = "MAIN BEARING";
  part.last_inspection_date = 0;
  part.last_lubrication_date = 91173;  // 22JUN91
  part.last_replacement_date = 90001;  // 01JAN90
  part.inspection_cycle = 30;
  part.lubrication_cycle = 0;
  part.replacement_cycle = 365.5f;
  part.inspection_flag = 1;
  part.lubrication_flag = 1234;
  part.replacement_flag = 0;
  part.inspection_comments = {"LOOK", "LISTEN", "", "FEEL"};
  part.lubrication_comments = {"GREASE", "", "", ""};
  part.replacement_comments = {"", "", "", "SWAP"};
  PutPart(2, part);
  RunResult r = RunParts({"v", "nothere", "brg01", "", "", ""});

  EXPECT_TRUE(r.Shows("\aINVALID PART IDENTIFIER; PLEASE RE-ENTER\n\n"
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
  PutEquipment(1, "PUMPA", 1);
  for (const Case& c : cases) {
    PartRecord part = SomePart("BRG01", "PUMPA");
    part.pm_basis = c.basis;
    PutPart(1, part);
    RunResult r = RunParts({"v", "BRG01", "", "", ""});
    Lines shown = LinesFrom(r, "DESCRIPTION: PART BRG01", 4);
    ASSERT_EQ(shown.size(), 4u) << c.basis;
    const std::string table_head = "                                    D A Y S        ACTIVE";
    Lines expected = c.row ? Lines{shown[0], "", c.row, ""} : Lines{shown[0], "", "", table_head};
    EXPECT_EQ(shown, expected) << "basis '" << c.basis << "'";
  }
}

}  // namespace
}  // namespace zol
