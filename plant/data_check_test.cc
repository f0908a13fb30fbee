/*
 * Holds the data check to its rules through its public calls, CheckDataFolder and CheckDataFiles.
 * The usual path is to take a fresh Plant, which is consistent as built, change one thing in it,
 * write its files to a temporary folder, run the check there and compare the lines it gives. What
 * a change to the Plant cannot express, such as a torn journal, a pipe or the orders of the last
 * run, is put into the folder after WriteTo. The expected lines are compared whole, so a new
 * wording in the rules needs the same change here.
 */
#include "plant/data_check.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "base/records.h"
#include "storage/journal_format.h"
#include "tests/small_plant.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::Plant;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

DataCheck CheckPlant(const Plant& plant) {
  TempDir dir;
  plant.WriteTo(dir);
  return CheckDataFolder(dir.path());
}

std::string AllProblems(const DataCheck& check) {
  std::string all;
  for (const auto& p : check.problems) all += p + "\n";
  return all;
}

// Asks for one whole line and lets others stand beside it, as one damage can break several rules.
// A part marked active but flagged deleted, for instance, no longer counts as active, so its index
// slot and the parts attached of EQ001 are reported too.
bool Reports(const DataCheck& check, const std::string& problem) {
  for (const auto& p : check.problems) {
    if (p == problem) return true;
  }
  return false;
}

// A folder without files has no torn or broken record, and its empty control file is only a note,
// so it is consistent. The number of notes is asserted before the first is read, since there must
// be one to read.
TEST(DataCheck, AConsistentPlantAndAnEmptyFolderPass) {
  DataCheck check = CheckPlant(Plant());
  EXPECT_TRUE(check.consistent()) << AllProblems(check);
  TempDir empty;
  DataCheck fresh = CheckDataFolder(empty.path());
  EXPECT_TRUE(fresh.consistent()) << AllProblems(fresh);
  ASSERT_EQ(fresh.notes.size(), 1u);
  EXPECT_EQ(fresh.notes[0], "PM$CNTRL.DAT: empty; the next start of zolmnu initialises it");
}

struct BrokenCase {
  const char* name;
  std::function<void(Plant&)> damage;
  std::string problem;  // one of the lines reported
};

// NaN is unequal to everything, itself included, which is why a stored count of NaN fails the
// comparison with the parts counted.
float NaN() { return std::numeric_limits<float>::quiet_NaN(); }

// The torn tail adds 10 bytes to two records of 564, hence 1138. Day numbers are the years since
// 1900 times 1000 plus the day of the year: 91366 asks for day 366 of 1991, which had 365.
TEST(DataCheck, EveryBrokenRuleIsToldInPlainWords) {
  const BrokenCase cases[] = {
      {"torn part record", [](Plant& p) { p.parts_tail = std::string(10, 'x'); },
       "PM$PARTS.DAT: 1138 bytes is not a whole number of 564-byte records; the last record is "
       "torn (10 bytes)"},
      {"count off by one", [](Plant& p) { p.equipment[0].parts_attached = 1; },
       "PM$EQUIP.DAT record 1 (equipment EQ001): parts attached is 1 but 2 active part(s) name it"},
      {"count not a number", [](Plant& p) { p.equipment[0].parts_attached = NaN(); },
       "PM$EQUIP.DAT record 1 (equipment EQ001): parts attached is NaN but 2 active part(s) name it"},
      {"active part not in the index", [](Plant& p) { p.index[1].part_id = ""; },
       "PM$PARTS.DAT record 2 (part PA002): active, but index slot 2 holds no part identifier"},
      {"index slot past the end of the parts file",
       [](Plant& p) {
         // Slot 3 belongs to record 3 by position alone, and the parts file ends at record 2.
         p.index.push_back({"PA003", "", ""});
       },
       "PM$INDEX.DAT slot 3: part PA003 has no active record 3 in PM$PARTS.DAT"},
      {"index names a deleted part",
       [](Plant& p) {
         // Deletes PA002 with a blank marker and the flag at 1, and lowers the count to match, so
         // that the index slot still naming it is the one thing left wrong.
         p.parts[1].record_marker = "";
         p.parts[1].deleted_flag = 1;
         p.equipment[0].parts_attached = 1;
       },
       "PM$INDEX.DAT slot 2: part PA002 has no active record 2 in PM$PARTS.DAT"},
      {"index and record disagree", [](Plant& p) { p.index[1].part_id = "PA009"; },
       "PM$INDEX.DAT slot 2: part PA009 but PM$PARTS.DAT record 2 is part PA002"},
      {"identifier in two slots",
       [](Plant& p) {
         // The new slot 3 and record 3 agree with each other and the count goes up to 3, so
         // nothing but the repeated identifier is wrong.
         p.index.push_back({"PA001", "", ""});
         p.parts.push_back(p.parts[0]);
         p.parts[2].inspection_flag = 0;
         p.equipment[0].parts_attached = 3;
       },
       "PM$INDEX.DAT slot 3: part PA001 stands in slot 1 already"},
      {"equipment not in the index", [](Plant& p) { p.index[0].equipment_id = " "; },
       "PM$EQUIP.DAT record 1 (equipment EQ001): active, but index slot 1 holds no equipment "
       "identifier"},
      {"part of missing equipment",
       [](Plant& p) {
         // PA002 no longer counts for EQ001, so the count goes down to 1; left at 2 it would be
         // reported as well.
         p.parts[1].equipment_id = "EQ009";
         p.equipment[0].parts_attached = 1;
       },
       "PM$PARTS.DAT record 2 (part PA002): its equipment EQ009 has no active record"},
      {"day 366 of a common year", [](Plant& p) { p.parts[0].last_inspection_date = 91366; },
       "PM$PARTS.DAT record 1 (part PA001): last inspection date 91366 is not a date"},
      {"day 0", [](Plant& p) { p.parts[1].last_replacement_date = 91000; },
       "PM$PARTS.DAT record 2 (part PA002): last replacement date 91000 is not a date"},
      {"a year after 2040", [](Plant& p) { p.equipment[0].purchase_date = 141001; },
       "PM$EQUIP.DAT record 1 (equipment EQ001): purchase date 141001 is not a date"},
      {"a part of a day", [](Plant& p) { p.history[0].pm_date = 91120.5f; },
       "PM$HISTY.DAT record 1 (part PA001): PM date 91120.5 is not a date"},
      {"NaN date", [](Plant& p) { p.parts[0].last_lubrication_date = NaN(); },
       "PM$PARTS.DAT record 1 (part PA001): last lubrication date NaN is not a date"},
      {"infinite cycle",
       [](Plant& p) { p.parts[0].replacement_cycle = std::numeric_limits<float>::infinity(); },
       "PM$PARTS.DAT record 1 (part PA001): replacement cycle is infinity"},
      {"re-active number below the sequence", [](Plant& p) { p.parts[1].inspection_flag = -999; },
       "PM$PARTS.DAT record 2 (part PA002): inspection flag -999 holds no re-active order (its "
       "number is outside 1000 to 9999)"},
      {"re-active number above the sequence", [](Plant& p) { p.parts[1].inspection_flag = -10000; },
       "PM$PARTS.DAT record 2 (part PA002): inspection flag -10000 holds no re-active order (its "
       "number is outside 1000 to 9999)"},
      {"re-active number in another flag", [](Plant& p) { p.parts[1].replacement_flag = -1001; },
       "PM$PARTS.DAT record 2 (part PA002): replacement flag -1001 is negative; only the "
       "inspection flag holds re-active orders"},
      {"marked active and flagged deleted", [](Plant& p) { p.parts[1].deleted_flag = 1; },
       "PM$PARTS.DAT record 2 (part PA002): neither active nor deleted (marker \"PM$\", deleted "
       "flag 1)"},
      {"a record of zero bytes", [](Plant& p) { p.parts_tail = std::string(564, '\0'); },
       "PM$PARTS.DAT record 3 (part ): all zero bytes, no record was ever written there"},
      {"unknown PM type", [](Plant& p) { p.history[0].pm_type = "X"; },
       "PM$HISTY.DAT record 1 (part PA001): PM type \"X\" is none of I, L and R"},
      {"man-hours not a number", [](Plant& p) { p.history[0].man_hours = NaN(); },
       "PM$HISTY.DAT record 1 (part PA001): man-hours is NaN"},
      {"control record not initialised", [](Plant& p) { p.control.initialised_flag = 0; },
       "PM$CNTRL.DAT: the initialised flag is 0, not 1"},
      {"counter out of range",
       [](Plant& p) {
         p.control.last_work_order_number = 999;
         p.parts[0].inspection_flag = 0;
       },
       "PM$CNTRL.DAT: the last work order number 999 is outside 1000 to 9999"},
  };
  // The plant is built anew for each case, or the damage of one would show in the next.
  for (const BrokenCase& c : cases) {
    Plant plant;
    c.damage(plant);
    DataCheck check = CheckPlant(plant);
    EXPECT_TRUE(Reports(check, c.problem)) << c.name << "\n" << AllProblems(check);
  }
}

// The counterpart of the broken cases: values at a limit, or odd at first sight, that must bring
// no problem. 92060 is day 60 of 1992, after 31 days of January the 29th of February; 140366 is
// the last day number accepted, 2040 being a leap year. Notes are not judged here.
TEST(DataCheck, WhatTheSystemHoldsLegitimatelyIsNoProblem) {
  const std::pair<const char*, std::function<void(Plant&)>> cases[] = {
      {"29 February of a leap year", [](Plant& p) { p.parts[0].last_inspection_date = 92060; }},
      {"day 366 of 2040", [](Plant& p) { p.parts[0].last_inspection_date = 140366; }},
      {"a date of 2000", [](Plant& p) { p.history[0].pm_date = 100001; }},
      {"no date in the history (a KWAZ ticket)", [](Plant& p) { p.history[0].pm_date = 0; }},
      {"an order issued before the counter wrapped",
       [](Plant& p) { p.parts[1].replacement_flag = 9990; }},
      {"the order just issued", [](Plant& p) { p.parts[1].lubrication_flag = 1001; }},
      {"an order ahead of the counter (issued before it went round)",
       [](Plant& p) { p.parts[1].lubrication_flag = 1002; }},
      {"a re-active order ahead of the counter",
       [](Plant& p) { p.parts[1].inspection_flag = -1500; }},
      {"a re-active order", [](Plant& p) { p.parts[1].inspection_flag = -1001; }},
      {"a number typed outside the sequence", [](Plant& p) { p.parts[1].inspection_flag = 5; }},
      {"a deleted part out of the index",
       [](Plant& p) {
         // A deletion takes four changes together: the blank marker, the deleted flag, the freed
         // index slot and the lower count. With one of them left out the check would report a
         // problem.
         p.parts[1].record_marker = "";
         p.parts[1].deleted_flag = 1;
         p.index[1].part_id = "";
         p.equipment[0].parts_attached = 1;
       }},
      {"a cycle blocked out", [](Plant& p) { p.parts[1].inspection_cycle = -1; }},
  };
  for (const auto& [name, change] : cases) {
    Plant plant;
    change(plant);
    DataCheck check = CheckPlant(plant);
    EXPECT_TRUE(check.consistent()) << name << "\n" << AllProblems(check);
  }
}

// A cycle of 0 or less blocks its PM type out, as the ticket entry and
// report 11 take it: an open order of that type can never be completed.
TEST(DataCheck, AnOpenOrderOfABlockedOutTypeIsNoted) {
  // The note gives the order without its sign, so the re-active -1001 appears as order 1001. Flags
  // 0 and 1 hold no order and a cycle of 30 blocks nothing out, so those cases expect no note.
  const struct {
    float cycle;
    int16_t flag;
    const char* note;  // "" for none
  } cases[] = {
      {-5, 1001,
       "PM$PARTS.DAT record 1 (part PA001): inspection flag holds order 1001, but the inspection "
       "cycle -5 blocks that PM out: the ticket entry cannot complete the order"},
      {0, -1001,
       "PM$PARTS.DAT record 1 (part PA001): inspection flag holds order 1001, but the inspection "
       "cycle 0 blocks that PM out: the ticket entry cannot complete the order"},
      {30, 1001, ""},
      {-5, 0, ""},
      {-5, 1, ""},  // due, no order yet: report 11 issues none
  };
  for (const auto& c : cases) {
    Plant plant;
    plant.parts[0].inspection_cycle = c.cycle;
    plant.parts[0].inspection_flag = c.flag;
    DataCheck check = CheckPlant(plant);
    EXPECT_TRUE(check.consistent()) << AllProblems(check);
    // The whole list is compared, so a case without a note also proves that no other note slips
    // in.
    std::vector<std::string> expected;
    if (*c.note) expected.push_back(c.note);
    EXPECT_EQ(check.notes, expected) << c.cycle << " " << c.flag;
  }
}

// PM$REPRT.DAT holding inspection orders of PA001 with the numbers given
// (the flag of the kind holds the number, as report 11 writes it).
std::string OrdersNumbered(const std::vector<int>& numbers) {
  // The records are laid end to end, so the first number becomes record 1. All orders may name the
  // same part, because the check compares a number only with the one before and with the order's
  // own flags.
  std::string bytes;
  for (int number : numbers) {
    WorkOrderRecord order;
    order.part_id = "PA001";
    order.equipment_id = "EQ001";
    order.sequence_number = static_cast<int16_t>(number);
    order.inspection_flag = static_cast<int16_t>(number);
    bytes += order.Encode();
  }
  return bytes;
}

// `count` order numbers from `first` on, going round from 9999 to 1000.
std::vector<int> NumbersFrom(int first, int count) {
  // NumbersFrom(9998, 3) gives 9998, 9999 and 1000; a count of 0 gives an empty list.
  std::vector<int> numbers;
  for (int n = first; static_cast<int>(numbers.size()) < count; n = n == 9999 ? 1000 : n + 1)
    numbers.push_back(n);
  return numbers;
}

// Order numbers go round from 9999 to 1000 and the files keep no sign of
// how often: any open number from 1000 to 9999 may have been issued, before
// or after the counter's last one, also when PM$REPRT.DAT is empty (a second
// run of report 11 that issued nothing). The last run's own numbers follow
// one another, and each order holds its number in the flag of its kind.
TEST(DataCheck, OrderNumbersGoRoundFrom9999To1000) {
  // The counter, the last run and one open flag are set apart so that they can disagree. That
  // alone is no problem; only the run's own numbers break a rule in these cases.
  struct Case {
    const char* name;
    int counter;
    std::vector<int> run;  // PM$REPRT.DAT
    int lubrication_flag;  // of PA002
    std::string problem;   // empty: consistent
  };
  // The sequence has 9000 numbers. Starting at 1002, 9000 of them pass 9999 and end at 1001, where
  // the counter stands. Starting at 1001, 22000 of them go round twice (18000) and 4000 further,
  // and end at 5000, again the counter.
  const Case cases[] = {
      {"a run that went round", 1000, {9998, 9999, 1000}, 9999, ""},
      {"a run of more than the cycle: every number issued", 1001, NumbersFrom(1002, 9000), 1500,
       ""},
      {"a run that went round twice", 5000, NumbersFrom(1001, 22000), 5600, ""},
      {"ahead of the counter, not in the last run", 1001, {1001}, 1500, ""},
      {"just ahead of the counter, the last run empty", 1001, {}, 1002, ""},
      {"ahead of the counter by 999, the last run empty", 1001, {}, 2000, ""},
      {"a run ahead of the counter (the counter went round since)", 1001, {1001, 1002}, 0, ""},
      {"a run with a gap",
       1003,
       {1001, 1003},
       0,
       "PM$REPRT.DAT record 2 (part PA001): order 1003 does not follow order 1001 of the record "
       "before"},
      {"an order number out of the sequence",
       1001,
       {999},
       0,
       "PM$REPRT.DAT record 1 (part PA001): order number 999 is outside 1000 to 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Plant plant;
    plant.control.last_work_order_number = static_cast<int16_t>(c.counter);
    // PA001 carries the last number of the run, as a part does once its order is issued. An empty
    // run has no last element to read, hence the 0.
    plant.parts[0].inspection_flag = static_cast<int16_t>(c.run.empty() ? 0 : c.run.back());
    plant.parts[1].lubrication_flag = static_cast<int16_t>(c.lubrication_flag);
    plant.WriteTo(dir);
    WriteFileBytes(dir / kWorkOrderFile, OrdersNumbered(c.run));
    DataCheck check = CheckDataFolder(dir.path());
    if (c.problem.empty()) {
      EXPECT_TRUE(check.consistent()) << AllProblems(check);
    } else {
      EXPECT_TRUE(Reports(check, c.problem)) << AllProblems(check);
    }
  }
}

// An order of PM$REPRT.DAT holds its part's flags as they stood after its
// issue: the flag of its kind is its number.
TEST(DataCheck, AnOrderWhoseFlagsDoNotHoldItsNumberHasNoKind) {
  // Flags are compared with their sign, so -1001 does not count as order 1001. A re-active number
  // such as -1000 may stand in the inspection flag as long as another flag holds the order's own
  // number.
  struct Case {
    const char* name;
    int16_t inspection, lubrication, replacement;
    bool consistent;
  };
  const Case cases[] = {
      {"an inspection", 1001, 0, 0, true},
      {"a lubrication", 0, 1001, 0, true},
      {"a replacement over a re-active inspection", -1000, 0, 1001, true},
      {"no flag", 0, 0, 0, false},
      {"another order's number", 1000, 0, 0, false},
      {"minus its number", -1001, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Plant plant;
    plant.parts[0].inspection_flag = 0;
    plant.WriteTo(dir);
    WorkOrderRecord order;
    order.part_id = "PA001";
    order.equipment_id = "EQ001";
    order.sequence_number = 1001;
    order.inspection_flag = c.inspection;
    order.lubrication_flag = c.lubrication;
    order.replacement_flag = c.replacement;
    WriteFileBytes(dir / kWorkOrderFile, order.Encode());
    DataCheck check = CheckDataFolder(dir.path());
    if (c.consistent) {
      EXPECT_TRUE(check.consistent()) << AllProblems(check);
    } else {
      EXPECT_TRUE(Reports(check,
                          "PM$REPRT.DAT record 1 (part PA001): order 1001 is in none of its flags, "
                          "so it has no kind"))
          << AllProblems(check);
    }
  }
}

// A data file's name taken by a folder, a link or a FIFO: the system opens
// none of them, the check reads none of them (a FIFO would never end) and
// names each.
TEST(DataCheck, ADataFileNameThatIsNoRegularFileIsNamed) {
  // Each function puts something other than a regular file at the path. An ASSERT that fails in
  // one leaves only that function, and the loop goes on to the check.
  const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
      {kJournalFile, [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
      {kPartsFile, [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {kHistoryFile,
       [](const std::string& path) {
         // The link leads to a good history file moved aside, so the refusal can come only from
         // the link itself and not from what it points to.
         ASSERT_EQ(::rename(path.c_str(), (path + ".real").c_str()), 0);
         ASSERT_EQ(::symlink((path + ".real").c_str(), path.c_str()), 0);
       }},
  };
  for (const auto& [name, make] : cases) {
    TempDir dir;
    Plant().WriteTo(dir);
    ::unlink((dir / name).c_str());
    // The unlink above has removed the history file, and the rename of its case needs one to move.
    // The other two cases need the name free, as mkdir and mkfifo fail on a name that exists.
    if (std::string(name) == kHistoryFile) Plant().WriteTo(dir);  // the link's target
    make(dir / name);
    DataCheck check = CheckDataFolder(dir.path());
    EXPECT_TRUE(Reports(
        check,
        std::string(name) + ": cannot be read (not a regular file, refused: " + (dir / name) + ")"))
        << AllProblems(check);
  }
}

TEST(DataCheck, ABackUpLogThatIsNoRegularFileIsNamed) {
  const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
      {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a link",
       [](const std::string& path) { ASSERT_EQ(::symlink("/etc/hostname", path.c_str()), 0); }},
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
  };
  for (const auto& [what, make] : cases) {
    TempDir dir;
    Plant().WriteTo(dir);
    make(dir / "BACKUP.LOG");
    DataCheck check = CheckDataFolder(dir.path());
    EXPECT_TRUE(Reports(check, "BACKUP.LOG: not a regular file, refused: " + (dir / "BACKUP.LOG") +
                                   " (remove it; the next back-up writes the log anew)"))
        << what << ": " << AllProblems(check);
  }
  // The same name as an ordinary text file brings no problem, so the cases above are refused for
  // their kind and not for being there.
  TempDir plain;
  Plant().WriteTo(plain);
  WriteFileBytes(plain / "BACKUP.LOG", "BACK-UP 01 SEP 1991\n");
  EXPECT_TRUE(CheckDataFolder(plain.path()).consistent());
}

TEST(DataCheck, AWaitingJournalIsTakenAsWritten) {
  TempDir dir;
  Plant plant;
  plant.index.push_back({"PA003", "", ""});  // a part add stopped after its index write
  plant.WriteTo(dir);
  // Slot 3 names PA003 with no record 3 behind it, so the folder is inconsistent before the
  // journal is added. Without this step the pass further down would not prove that the journal was
  // taken.
  ASSERT_FALSE(CheckDataFolder(dir.path()).consistent());
  PartRecord part = plant.parts[1];
  part.part_id = "PA003";
  EquipmentRecord eq = plant.equipment[0];
  eq.parts_attached = 3;
  // The group holds all three writes of the part add, the index one included although it is on the
  // file already: writing the same bytes to slot 3 again must change nothing.
  std::string group =
      EncodeJournalGroup({{kIndexFile, 3, IndexRecord{"PA003", "", ""}.Encode(), false},
                          {kPartsFile, 3, part.Encode(), false},
                          {kEquipmentFile, 1, eq.Encode(), false}});
  WriteFileBytes(dir / kJournalFile, group);
  DataCheck check = CheckDataFolder(dir.path());
  EXPECT_TRUE(check.consistent()) << AllProblems(check);
  ASSERT_EQ(check.notes.size(), 1u);
  EXPECT_EQ(check.notes[0],
            "PM$REDO.DAT: 1 group(s) of writes wait to be written at the next start; the files are "
            "checked as they will then be");
  // One byte short, the group must be left out as a whole. The files are then judged as they
  // stand, with slot 3 again lacking its record.
  WriteFileBytes(dir / kJournalFile, group.substr(0, group.size() - 1));
  check = CheckDataFolder(dir.path());
  EXPECT_FALSE(check.consistent()) << "a torn group is not taken";
  EXPECT_EQ(check.notes[0],
            "PM$REDO.DAT: holds no complete group of writes; the next start removes it");
}

// The files of a set held in memory are judged as the same files in a folder.
TEST(DataCheck, FilesInMemoryAreCheckedAsTheSameFilesInAFolder) {
  // The name decides what is expected: the loop takes the case called "consistent" to pass and the
  // others to fail, so renaming that case changes the test.
  const std::pair<const char*, std::function<void(Plant&)>> cases[] = {
      {"consistent", [](Plant&) {}},
      {"torn part record", [](Plant& p) { p.parts_tail = std::string(10, 'x'); }},
      {"count off by one", [](Plant& p) { p.equipment[0].parts_attached = 1; }},
      {"active part not in the index", [](Plant& p) { p.index[1].part_id = ""; }},
  };
  for (const auto& [what, damage] : cases) {
    Plant plant;
    damage(plant);
    TempDir dir;
    plant.WriteTo(dir);
    std::map<std::string, std::string> files;
    for (const char* name : {kPartsFile, kEquipmentFile, kIndexFile, kHistoryFile, kControlFile}) {
      files[name] = ReadFileBytes(dir / name);
    }
    DataCheck in_folder = CheckDataFolder(dir.path());
    DataCheck in_memory = CheckDataFiles(files);
    EXPECT_EQ(in_memory.problems, in_folder.problems) << what;
    EXPECT_EQ(in_memory.consistent(), std::string(what) == "consistent") << what;
  }
  // A part add whose index write is on the file, the rest still in the journal.
  Plant plant;
  plant.index.push_back({"PA003", "", ""});
  TempDir dir;
  plant.WriteTo(dir);
  std::map<std::string, std::string> files;
  for (const char* name : {kPartsFile, kEquipmentFile, kIndexFile, kHistoryFile, kControlFile}) {
    files[name] = ReadFileBytes(dir / name);
  }
  EXPECT_FALSE(CheckDataFiles(files).consistent());
  PartRecord part = plant.parts[1];
  part.part_id = "PA003";
  EquipmentRecord eq = plant.equipment[0];
  eq.parts_attached = 3;
  // The journal is one more entry of the map, found by its file name. Once its two writes are
  // taken, slot 3 has its record 3, and the count of 3 matches PA001, PA002 and PA003.
  files[kJournalFile] = EncodeJournalGroup(
      {{kPartsFile, 3, part.Encode(), false}, {kEquipmentFile, 1, eq.Encode(), false}});
  DataCheck with_journal = CheckDataFiles(files);
  EXPECT_TRUE(with_journal.consistent()) << AllProblems(with_journal);
}

}  // namespace
}  // namespace zol
