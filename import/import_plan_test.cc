/*
 * Runs small CSV texts through ReadImportTable and PlanImport against a small plant held in
 * memory, and compares the refusal lines or the planned records. The Refusals helpers join both
 * steps and return the lines in the order they arose, so most tests state only the input and what
 * is expected. Planned equipment and parts are held as encoded bytes, so the tests decode them
 * before looking at fields. Nothing is written to a data file here; the plan itself is the result.
 */
#include "import/import_plan.h"

#include <gtest/gtest.h>

#include "base/field_codec.h"
#include "import/import_apply.h"
#include "tests/small_plant.h"

namespace zol {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Dates are numbers of the form year times 1000 plus day of the year: 22 June is day 151 + 22 =
// 173 of 1991, so 91 * 1000 + 173. A float holds whole numbers of this size exactly, which lets
// the tests compare with EXPECT_EQ.
constexpr float kToday = 91173;  // 22JUN91

// The plan of an import of `files` into the small plant (equipment EQ001
// with parts PA001 and PA002, one history record, no trades), and every
// refusal as its line.
std::vector<std::string> Refusals(const Files& files, ImportPlan* plan, const CurrentData& current,
                                  bool replace = false) {
  std::vector<ImportTable> tables;
  std::vector<Refusal> refusals;
  for (const auto& [name, text] : files) {
    ImportTable table;
    // A table that cannot be read is left out of the planning, but its refusals stay in the list.
    // The other tables are still checked, so one call can show faults of both steps.
    if (ReadImportTable(name, text, &table, &refusals)) tables.push_back(std::move(table));
  }
  ImportOptions options;
  options.today = kToday;
  options.replace = replace;
  std::vector<Refusal> checked = PlanImport(tables, current, options, plan);
  // Refusals of the reading come first, then those of the planning; the expected lists below
  // depend on that order.
  refusals.insert(refusals.end(), checked.begin(), checked.end());
  std::vector<std::string> lines;
  for (const Refusal& r : refusals) lines.push_back(r.Text());
  return lines;
}

// Built by the same CurrentDataOf that serves a real import, so the index, the records and the
// history count agree with each other. Each call gives a fresh copy that a test may change.
CurrentData SmallPlant() { return CurrentDataOf(testing::Plant().Files()); }

// For tests that look only at the refusals: the plan is thrown away.
std::vector<std::string> Refusals(const Files& files, bool replace = false) {
  ImportPlan plan;
  return Refusals(files, &plan, SmallPlant(), replace);
}

// Two columns, so a row under this header needs exactly two fields; a blank line counts as a row
// of one field and is refused.
const std::string kEquipmentHeader = "equipment_id,description\r\n";

TEST(ImportPlanTest, EveryRowBreakingARuleIsRefusedWithItsLine) {
  // Far beyond the 20 characters of a description, to show that a huge field gets the same short
  // refusal as one of 21 characters, without its text being repeated in the message.
  const std::string long_text(100000, 'x');
  struct {
    const char* name;
    Files files;
    std::vector<std::string> refusals;
  } cases[] = {
      {"an identifier of six characters",
       {{"equipment.csv", kEquipmentHeader + "EQ0001,PUMP\r\n"}},
       {"equipment.csv:2: equipment_id EQ0001 is longer than five characters"}},
      {"an identifier that sorts before 0",
       {{"equipment.csv", kEquipmentHeader + "-EQ01,PUMP\r\n"}},
       {"equipment.csv:2: equipment_id -EQ01 is no identifier: it starts with a blank or a "
        "character that sorts before 0"}},
      {"a missing identifier",
       {{"equipment.csv", kEquipmentHeader + ",PUMP\r\n"}},
       {"equipment.csv:2: equipment_id is missing"}},
      {"a description of 21 characters",
       {{"equipment.csv", kEquipmentHeader + "EQ002,ABCDEFGHIJKLMNOPQRSTU\r\n"}},
       {"equipment.csv:2: description is longer than 20 characters"}},
      {"a field of 100 000 characters",
       {{"equipment.csv", kEquipmentHeader + "EQ002," + long_text + "\r\n"}},
       {"equipment.csv:2: description is longer than 20 characters"}},
      {"a comma in a quoted text",
       {{"equipment.csv", kEquipmentHeader + "EQ002,\"PUMP, BIG\"\r\n"}},
       {"equipment.csv:2: description holds a comma, which the system never accepts"}},
      {"a line end in a quoted text",
       {{"equipment.csv", kEquipmentHeader + "EQ002,\"PUMP\r\nBIG\"\r\nEQ003,FAN\r\n"}},
       {"equipment.csv:2: description holds the character U+000D, which code page 437 does not "
        "have"}},
      {"a character code page 437 does not have",
       {{"equipment.csv", kEquipmentHeader + "EQ002,10 \xE2\x82\xAC PUMP\r\n"}},
       {"equipment.csv:2: description holds the character U+20AC, which code page 437 does not "
        "have"}},
      {"invalid UTF-8",
       {{"equipment.csv", kEquipmentHeader + "EQ002,CAF\xC9\r\n"}},
       {"equipment.csv:2: description is not valid UTF-8"}},
      {"a department of seven characters",
       {{"equipment.csv", "equipment_id,department\r\nEQ002,PLANT12\r\n"}},
       {"equipment.csv:2: department is longer than 6 characters"}},
      {"a comment line of 41 characters",
       {{"equipment.csv", "equipment_id,comment_3\r\nEQ002," + std::string(41, 'c') + "\r\n"}},
       {"equipment.csv:2: comment_3 is longer than 40 characters"}},
      {"a date later than today",
       {{"equipment.csv", "equipment_id,purchase_date\r\nEQ002,1991-06-23\r\n"}},
       {"equipment.csv:2: purchase_date 1991-06-23 is later than today"}},
      {"a day February 1991 does not have",
       {{"equipment.csv", "equipment_id,purchase_date\r\nEQ002,1991-02-29\r\nEQ003,29FEB91\r\n"}},
       {"equipment.csv:2: purchase_date 1991-02-29 is no date (YYYY-MM-DD or DDMMMYY, 1941 to "
        "2040)",
        "equipment.csv:3: purchase_date 29FEB91 is no date (YYYY-MM-DD or DDMMMYY, 1941 to 2040)"}},
      {"whole numbers beyond 16 bits, a number that is none",
       {{"equipment.csv",
         "equipment_id,warranty_days,warranty_units\r\nEQ002,40000,1\r\nEQ003,2.5,abc\r\n"}},
       {"equipment.csv:2: warranty_days 40000 is outside -32768 to 32767",
        "equipment.csv:3: warranty_days 2.5 is no whole number",
        "equipment.csv:3: warranty_units abc is no number"}},
      {"the same identifier twice in a file",
       {{"equipment.csv", kEquipmentHeader + "EQ002,PUMP\r\neq002,FAN\r\n"}},
       {"equipment.csv:3: equipment EQ002 stands already on line 2"}},
      {"the same identifier in two files",
       {{"a.csv", kEquipmentHeader + "EQ002,PUMP\r\n"},
        {"b.csv", kEquipmentHeader + "\r\nEQ002,FAN\r\n"}},
       {"b.csv:2: 1 field where the header has 2",
        "b.csv:3: equipment EQ002 stands already on line 2 of a.csv"}},
      {"an identifier already on the files",
       {{"equipment.csv", kEquipmentHeader + "EQ001,PUMP\r\n"},
        {"parts.csv", "part_id,equipment_id\r\nPA002,EQ001\r\n"}},
       {"equipment.csv:2: equipment EQ001 is already on the files (--replace changes its record)",
        "parts.csv:2: part PA002 is already on the files (--replace changes its record)"}},
      {"a part of equipment neither on the files nor in the import",
       {{"parts.csv", "part_id,equipment_id\r\nPB001,EQ009\r\nPB002,\r\n"}},
       {"parts.csv:2: equipment EQ009 of this part is neither on the files nor in this import",
        "parts.csv:3: equipment_id is missing"}},
      {"a part file without the equipment column",
       {{"parts.csv", "part_id,description\r\nPB001,BEARING\r\n"}},
       {"parts.csv:2: equipment_id is missing"}},
      {"bad PM types, man-hours and dates of history",
       {{"history.csv",
         "equipment_id,part_id,pm_date,pm_type,man_hours,hours_minutes\r\n"
         "EQ001,PA001,1991-06-01,X,1,\r\n"
         "EQ001,PA001,1991-06-01,I,1000,\r\n"
         "EQ001,PA001,1991-06-01,I,,2:60\r\n"
         "EQ001,PA001,,I,1,\r\n"
         "EQ001,PA001,1991-06-01,I,-0.5,\r\n"}},
       {"history.csv:2: pm_type X is not I, L or R",
        "history.csv:3: man_hours 1000 is outside 0 to 999:59",
        "history.csv:4: hours_minutes 2:60 is no man-hours from 0:00 to 999:59",
        "history.csv:5: pm_date is missing",
        "history.csv:6: man_hours -0.5 is outside 0 to 999:59"}},
      {"a trade twice, a trade without its code",
       {{"trades.csv", "trade,hourly_rate\r\nELEC,12.5\r\nelec,13\r\n,4\r\n"}},
       {"trades.csv:3: trade ELEC stands already on line 2", "trades.csv:4: trade is missing"}},
      {"a header of no file the import takes",
       {{"work_orders.csv", "sequence_number,part_id\r\n1001,PA001\r\n"}},
       {"work_orders.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; nearest is parts.csv: unexpected column(s) sequence_number"}},
      {"a column misspelt",
       {{"equipment.csv", "equipment_id,desciption\r\nEQ002,PUMP\r\n"}},
       {"equipment.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; nearest is equipment.csv: unexpected column(s) desciption"}},
      {"a history header with a column misnamed that every row needs",
       {{"in.csv", "equipment_id,part_id,pm_date,type\r\nEQ001,PA001,1991-06-01,I\r\n"}},
       {"in.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; nearest is history.csv: unexpected column(s) type; missing column(s) "
        "pm_type"}},
      {"no column known at all",
       {{"in.csv", "name,size\r\nA,1\r\n"}},
       {"in.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; none of its columns (name, size) is one of theirs"}},
      {"fields separated by semicolons, as some spreadsheets save them",
       {{"equipment.csv", "equipment_id;description\r\nEQ002;PUMP\r\n"}},
       {"equipment.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; its fields seem to be separated by ';': zolimport reads commas"}},
      {"fields separated by tabs",
       {{"equipment.csv", "equipment_id\tdescription\r\nEQ002\tPUMP\r\n"}},
       {"equipment.csv:1: the header is that of none of equipment.csv, parts.csv, history.csv "
        "or trades.csv; its fields seem to be separated by tabs: zolimport reads commas"}},
      {"a NUL and other control characters, which no record holds",
       {{"equipment.csv", kEquipmentHeader + std::string("EQ002,A\0B\r\n", 11) +
                              "EQ003,A\x01"
                              "B\r\nEQ\x7F"
                              "4,C\r\n"}},
       {"equipment.csv:2: description holds the character U+0000, which code page 437 does not "
        "have",
        "equipment.csv:3: description holds the character U+0001, which code page 437 does not "
        "have",
        "equipment.csv:4: equipment_id holds the character U+007F, which code page 437 does not "
        "have"}},
      {"a column twice in the header",
       {{"equipment.csv", "equipment_id,description,equipment_id\r\nEQ002,A,EQ002\r\n"}},
       {"equipment.csv:1: the column equipment_id stands twice in the header"}},
      {"too many and too few fields",
       {{"equipment.csv", kEquipmentHeader + "EQ002,PUMP,EXTRA\r\nEQ003\r\n"}},
       {"equipment.csv:2: 3 fields where the header has 2",
        "equipment.csv:3: 1 field where the header has 2"}},
      {"a quote never closed",
       {{"equipment.csv", kEquipmentHeader + "EQ002,\"PUMP\r\nEQ003,FAN\r\n"}},
       {"equipment.csv:2: a quoted field is never closed"}},
      {"an empty file",
       {{"equipment.csv", ""}},
       {"equipment.csv:1: the file is empty: it has no header line"}},
  };
  // The whole list is compared, so a refusal too many fails as surely as one too few. EXPECT lets
  // the remaining cases run after a failure, and the name tells which one it was.
  for (const auto& c : cases) EXPECT_EQ(Refusals(c.files), c.refusals) << c.name;
}

// Follows accepted rows of the four kinds into the plan and checks the values filled in for empty
// fields and absent columns. The history row names EQ9 and GONE, which are not in the plant, and
// is still taken: history is not looked up in the index.
TEST(ImportPlanTest, RowsTakenAsTheAddDialoguesStoreThem) {
  ImportPlan plan;
  // The parts come first on the command line; their equipment is taken first.
  std::vector<std::string> refusals = Refusals(
      {{"parts.csv",
        "part_id,equipment_id,inspection_last,lubrication_last,trade\r\n"
        "pb001,eq002,,1991-06-01,mech\r\n"
        "PB002,EQ001,01JUN91,,\r\n"},
       {"equipment.csv", "equipment_id,description\r\neq002,Pump \xE2\x94\x80 2\r\n"},
       {"history.csv",
        "equipment_id,part_id,pm_date,pm_type,hours_minutes\r\nEQ9,GONE,22JUN91,r,2:30\r\n"},
       {"trades.csv", "trade,hourly_rate\r\nelec,12.5\r\n"}},
      &plan, SmallPlant());
  // Has to hold before the plan is indexed below; a refused row would leave its list short.
  ASSERT_EQ(refusals, std::vector<std::string>{});
  // The counts are of added records, and the words do not change with the number, hence "1
  // trades". No second line follows, because nothing is changed in place.
  EXPECT_EQ(PlanSummary(plan), "1 equipment, 2 parts, 1 trades, 1 history records added");
  ASSERT_EQ(plan.new_equipment.size(), 1u);
  EXPECT_EQ(plan.new_equipment[0].id, "EQ002");
  EquipmentRecord equipment = EquipmentRecord::Decode(plan.new_equipment[0].bytes);
  EXPECT_EQ(equipment.equipment_id, "EQ002");
  // The identifier was put in capitals, but the description keeps its small letters. The three
  // UTF-8 bytes of U+2500 become the single byte C4 of code page 437.
  EXPECT_EQ(TrimField(equipment.equipment_description), "Pump \xC4 2");  // as typed
  // The planner leaves the count at zero although PB001 hangs on this equipment; the count belongs
  // to the writing, and counting here too would give the part twice.
  EXPECT_EQ(equipment.parts_attached, 0) << "counted when the parts are written";
  ASSERT_EQ(plan.new_parts.size(), 2u);
  // EQ002 is not in the index of the plant. The part is accepted because the equipment pass ran
  // first and remembered it, although parts.csv stands first in the list.
  EXPECT_EQ(plan.new_parts[0].equipment_id, "EQ002");
  PartRecord first = PartRecord::Decode(plan.new_parts[0].bytes);
  EXPECT_EQ(first.part_id, "PB001");
  EXPECT_EQ(first.equipment_id, "EQ002");
  EXPECT_EQ(TrimField(first.trade_craft), "MECH");
  EXPECT_EQ(first.reserved_code, " ");
  EXPECT_EQ(first.reserved_text, std::string(5, '\0'));
  EXPECT_EQ(first.pm_basis, "D");
  // An empty inspection_last is stored as 0, no date at all, unlike an empty lubrication_last,
  // which becomes today. The flag checked next goes with that zero.
  EXPECT_EQ(first.last_inspection_date, 0);
  EXPECT_EQ(first.inspection_flag, 1) << "no last inspection: an inspection due at once";
  // 1991-06-01 is day 151 + 1 = 152 of the year. PB002 gives the same day as 01JUN91 in another
  // column and must come to the same number.
  EXPECT_EQ(first.last_lubrication_date, 91152);
  EXPECT_EQ(first.last_replacement_date, kToday) << "a missing column: today, as the dialogue";
  PartRecord second = PartRecord::Decode(plan.new_parts[1].bytes);
  EXPECT_EQ(second.last_inspection_date, 91152);
  // Here a last inspection was given, so the flag stays 0, the counterpart of the 1 that PB001
  // has.
  EXPECT_EQ(second.inspection_flag, 0);
  EXPECT_EQ(second.last_lubrication_date, kToday) << "an empty field: today, as the dialogue";
  ASSERT_EQ(plan.history.size(), 1u);
  EXPECT_EQ(plan.history[0].pm_type, "R");
  // The date of the row is today itself, which is accepted: only a later date is refused.
  EXPECT_EQ(plan.history[0].pm_date, kToday);
  // 2:30 is 2 + 30 / 60 = 2.5 hours, a value a float holds exactly, so no tolerance is needed.
  EXPECT_EQ(plan.history[0].man_hours, 2.5f);
  ASSERT_EQ(plan.trades.size(), 1u);
  EXPECT_EQ(plan.trades[0].trade_craft, "ELEC");
}

// Each table names the identifier and one other column. The rest of the record has to come from
// the file, so the checks look at one changed field and at several that the tables never mention.
TEST(ImportPlanTest, ReplaceChangesOnlyTheColumnsGiven) {
  ImportPlan plan;
  std::vector<std::string> refusals =
      Refusals({{"equipment.csv", "equipment_id,department\r\nEQ001,SHOP2\r\n"},
                {"parts.csv", "part_id,inspection_cycle\r\nPA001,45\r\n"}},
               &plan, SmallPlant(), /*replace=*/true);
  ASSERT_EQ(refusals, std::vector<std::string>{});
  // Replaced records are not counted as added, so the first line shows only zeros and the second
  // line carries the result.
  EXPECT_EQ(PlanSummary(plan),
            "0 equipment, 0 parts, 0 trades, 0 history records added\n"
            "1 equipment, 1 parts changed in place");
  ASSERT_EQ(plan.changed_equipment.size(), 1u);
  // EQ001 stands in the first slot of the index, so it is record 1, counted from 1; a new record
  // would carry 0 here.
  EXPECT_EQ(plan.changed_equipment[0].record, 1);
  EquipmentRecord e = EquipmentRecord::Decode(plan.changed_equipment[0].bytes);
  EXPECT_EQ(TrimField(e.department), "SHOP2");
  // The count of attached parts survives because the row is read over the record from the file.
  // Starting from an empty record would set it back to zero while PA001 and PA002 are still
  // attached.
  EXPECT_EQ(e.parts_attached, 2) << "as on the file";
  EXPECT_EQ(e.equipment_description.substr(0, 8), "CONVEYOR");
  EXPECT_EQ(e.purchase_date, 90001);
  ASSERT_EQ(plan.changed_parts.size(), 1u);
  // parts.csv has no equipment_id column here. For a part already on the files that is allowed,
  // and its parent is neither read nor checked again.
  PartRecord part = PartRecord::Decode(plan.changed_parts[0].bytes);
  EXPECT_EQ(part.inspection_cycle, 45);
  EXPECT_EQ(part.inspection_flag, 1001) << "kept";
}

// Brings the index to its limit and the history to one below it, so that one row of equipment and
// the second of two history rows are refused.
TEST(ImportPlanTest, NoRoomInTheIndexOrTheHistory) {
  CurrentData full = SmallPlant();
  full.index.resize(32000);
  // Slot 1 keeps EQ001 from the plant, this loop fills slots 3 to 32000 and the line after it
  // fills slot 2, which leaves 32000 - 32000 = 0 free. What counts is the slots in use, not how
  // many different identifiers they hold.
  for (int k = 2; k < 32000; ++k)
    full.index[static_cast<size_t>(k)].equipment_id = "E" + std::to_string(k);
  full.index[1].equipment_id = "E1";
  full.history_count = 32766;
  ImportPlan plan;
  std::vector<std::string> refusals =
      Refusals({{"equipment.csv", kEquipmentHeader + "EQ002,PUMP\r\n"},
                {"history.csv",
                 "equipment_id,part_id,pm_date,pm_type\r\nEQ001,PA001,1991-06-01,I\r\n"
                 "EQ001,PA001,1991-06-02,I\r\n"}},
               &plan, full);
  EXPECT_EQ(refusals,
            (std::vector<std::string>{
                "equipment.csv:2: no room for equipment EQ002: the index holds at most 32000",
                "history.csv:3: no room: the history file holds at most 32767 records"}));
}

// The export puts one ' before a text a spreadsheet would take as a formula
// (and before a text that begins with '); the import takes exactly one off
// texts and identifiers, never off numbers, unless it runs raw.
TEST(ImportPlanTest, OneLeadingQuoteComesOffEachTextUnlessRaw) {
  struct {
    bool raw;
    // The raw case needs another identifier: with its quote left on, '=EQ2 would begin with a
    // character that sorts before 0 and be refused. Without the quote it begins with =, which
    // sorts after 9 and is accepted.
    std::string id_field;
    const char *id, *description, *department, *comment;
  } cases[] = {
      {false, "'=EQ2", "=EQ2", "=1+2", "@SHOP", "'QUOTED"},
      {true, "EQ002", "EQ002", "'=1+2", "'@SHOP", "''QUOTED"},
  };
  for (const auto& c : cases) {
    // Calls the reader and the planner directly, because the Refusals helper has no way to set
    // options.raw.
    std::vector<ImportTable> tables(1);
    std::vector<Refusal> refusals;
    ASSERT_TRUE(ReadImportTable("equipment.csv",
                                "equipment_id,description,department,comment_1,warranty_days\r\n" +
                                    c.id_field + ",'=1+2,'@SHOP,''QUOTED,-5\r\n",
                                &tables[0], &refusals));
    ImportOptions options;
    options.today = kToday;
    options.raw = c.raw;
    ImportPlan plan;
    std::vector<Refusal> checked = PlanImport(tables, SmallPlant(), options, &plan);
    // Stops the test at a refusal, since the plan would then have no record to decode; the message
    // is built only on failure, when checked[0] exists.
    ASSERT_TRUE(checked.empty()) << checked[0].Text();
    ASSERT_EQ(plan.new_equipment.size(), 1u);
    EquipmentRecord e = EquipmentRecord::Decode(plan.new_equipment[0].bytes);
    EXPECT_EQ(TrimField(e.equipment_id), c.id) << c.raw;
    EXPECT_EQ(TrimField(e.equipment_description), c.description) << c.raw;
    EXPECT_EQ(TrimField(e.department), c.department) << c.raw;
    // The field was written with two quotes. One comes off in the plain run, leaving 'QUOTED, and
    // both stay in the raw run, which shows that the taking off is not repeated.
    EXPECT_EQ(TrimField(e.equipment_comments[0]), c.comment) << c.raw;
    // The same in both runs: -5 carries no quote in the file, although it begins with a sign, and
    // reads as a plain negative whole number.
    EXPECT_EQ(e.warranty_days, -5) << "a number is never unguarded";
  }
}

}  // namespace
}  // namespace zol
