/*
 * Proves the check of a data folder by writing a small plant that breaks no rule, changing
 * something in it and comparing the lines reported. Most tests go from the changed plant through
 * encoded files in a temporary folder to the returned notes and problems. One table holds damage
 * that must be reported word for word, the other holds unusual values that must pass. The last
 * tests start zolcheck as a separate process and compare its exit status and output.
 */
#include "check/data_check.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/journal.h"
#include "common/records.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A small consistent plant: equipment EQ001 in slot 1 with two parts,
// PA001 in slot 1 and PA002 in slot 2, one history record, the control
// record after one issued order (1001, open in PA001's inspection flag).
struct Plant {
  // The values lean on each other: the count of 2 matches the two parts made in the loop, and
  // order 1001 stands both in the first part's flag and in the control record. A case that changes
  // one must often change its partner too.
  Plant() {
    EquipmentRecord eq;
    eq.record_marker = "PM$";
    eq.equipment_id = "EQ001";
    eq.equipment_description = "CONVEYOR";
    eq.department = "PLANT1";
    eq.parts_attached = 2;
    // Dates are the years since 1900 times 1000 plus the day of the year: 90001 is 1 January 1990,
    // and 91150 below is day 150 of 1991.
    eq.purchase_date = 90001;
    equipment = {eq};
    for (const char* id : {"PA001", "PA002"}) {
      PartRecord part;
      part.record_marker = "PM$";
      part.part_id = id;
      part.equipment_id = "EQ001";
      part.pm_basis = "D";
      part.inspection_cycle = 30;
      part.last_inspection_date = 91150;
      part.trade_craft = "MECH";
      parts.push_back(part);
    }
    parts[0].inspection_flag = 1001;
    // The place in this list is the slot number, and slot k answers to record k of both the parts
    // file and the equipment file. Slot 2 names no equipment because there is only one equipment
    // record.
    index = {{"PA001", "EQ001", ""}, {"PA002", "", ""}};
    HistoryRecord h;
    h.equipment_id = "EQ001";
    h.part_id = "PA001";
    h.pm_date = 91120;
    h.pm_type = "I";
    h.man_hours = 1.5f;
    history = {h};
    control.control_label = "PM CONTROL";
    control.last_work_order_number = 1001;
    control.initialised_flag = 1;
    control.ticket_layout = "T";
  }

  // Each file is its encoded records end to end, so the first in a list becomes record 1. A test
  // may change the plant and write it to the same folder again.
  void WriteTo(const TempDir& dir) const {
    std::string bytes;
    for (const auto& r : parts) bytes += r.Encode();
    WriteFileBytes(dir / kPartsFile, bytes + parts_tail);
    bytes.clear();
    for (const auto& r : equipment) bytes += r.Encode();
    WriteFileBytes(dir / kEquipmentFile, bytes);
    bytes.clear();
    for (const auto& r : index) bytes += r.Encode();
    WriteFileBytes(dir / kIndexFile, bytes);
    bytes.clear();
    for (const auto& r : history) bytes += r.Encode();
    WriteFileBytes(dir / kHistoryFile, bytes);
    WriteFileBytes(dir / kControlFile, control.Encode());
  }

  std::vector<PartRecord> parts;
  std::string parts_tail;  // bytes after the last whole part record
  std::vector<EquipmentRecord> equipment;
  std::vector<IndexRecord> index;
  std::vector<HistoryRecord> history;
  ControlRecord control;
};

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

// The problem must equal a whole reported line. Other lines may stand beside it, since one damage
// can break several rules at once.
bool Reports(const DataCheck& check, const std::string& problem) {
  for (const auto& p : check.problems) {
    if (p == problem) return true;
  }
  return false;
}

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

// NaN is unequal to every number and false in every ordering, so a test for below the minimum or
// above the maximum lets it through. The rows that use it prove that it is still caught.
float NaN() { return std::numeric_limits<float>::quiet_NaN(); }

// Several rows also adjust related values, so that the rule named is the one broken. The first row
// shows the arithmetic of a torn file: two records of 564 bytes and a tail of 10 make 1138 bytes.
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
         p.index.push_back({"PA003", "", ""});
       },
       "PM$INDEX.DAT slot 3: part PA003 has no active record 3 in PM$PARTS.DAT"},
      {"index names a deleted part",
       [](Plant& p) {
         p.parts[1].record_marker = "";
         p.parts[1].deleted_flag = 1;
         p.equipment[0].parts_attached = 1;
       },
       "PM$INDEX.DAT slot 2: part PA002 has no active record 2 in PM$PARTS.DAT"},
      {"index and record disagree", [](Plant& p) { p.index[1].part_id = "PA009"; },
       "PM$INDEX.DAT slot 2: part PA009 but PM$PARTS.DAT record 2 is part PA002"},
      {"identifier in two slots",
       [](Plant& p) {
         // Slot 3 needs an active record 3 behind it, or the row would show a missing record
         // instead of a double identifier. The copy's flag is cleared so that order 1001 stays
         // open on one record, and the count rises to 3 with the parts.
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
      {"order ahead of the counter", [](Plant& p) { p.parts[1].lubrication_flag = 1002; },
       "PM$PARTS.DAT record 2 (part PA002): lubrication flag holds order 1002, which is beyond the "
       "last work order number issued (1001)"},
      {"re-active order ahead of the counter", [](Plant& p) { p.parts[1].inspection_flag = -1500; },
       "PM$PARTS.DAT record 2 (part PA002): inspection flag holds order 1500, which is beyond the "
       "last work order number issued (1001)"},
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
         // 999 is one below the lowest number allowed. The part's order 1001 is cleared because it
         // would lie beyond a counter of 999 and break a second rule.
         p.control.last_work_order_number = 999;
         p.parts[0].inspection_flag = 0;
       },
       "PM$CNTRL.DAT: the last work order number 999 is outside 1000 to 9999"},
  };
  for (const BrokenCase& c : cases) {
    Plant plant;
    c.damage(plant);
    DataCheck check = CheckPlant(plant);
    EXPECT_TRUE(Reports(check, c.problem)) << c.name << "\n" << AllProblems(check);
  }
}

// These plants must give no problem line at all, so each row has to stay consistent across the
// files. With the counter at 1001, order 9990 passes as one issued before the wrap, while 1002 and
// 1500 are refused in the table above. Day 60 of 1992 is 29 February, as 31 + 29 = 60, and 2040 is
// a leap year, so it has a day 366.
TEST(DataCheck, WhatTheSystemHoldsLegitimatelyIsNoProblem) {
  const std::pair<const char*, std::function<void(Plant&)>> cases[] = {
      {"29 February of a leap year", [](Plant& p) { p.parts[0].last_inspection_date = 92060; }},
      {"day 366 of 2040", [](Plant& p) { p.parts[0].last_inspection_date = 140366; }},
      {"a date of 2000", [](Plant& p) { p.history[0].pm_date = 100001; }},
      {"no date in the history (a KWAZ ticket)", [](Plant& p) { p.history[0].pm_date = 0; }},
      {"an order issued before the counter wrapped",
       [](Plant& p) { p.parts[1].replacement_flag = 9990; }},
      {"the order just issued", [](Plant& p) { p.parts[1].lubrication_flag = 1001; }},
      {"a re-active order", [](Plant& p) { p.parts[1].inspection_flag = -1001; }},
      {"a number typed outside the sequence", [](Plant& p) { p.parts[1].inspection_flag = 5; }},
      {"a deleted part out of the index",
       [](Plant& p) {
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

// One folder is checked three times: without a journal, with a complete group that finishes the
// part add, and with that group cut short.
TEST(DataCheck, AWaitingJournalIsTakenAsWritten) {
  TempDir dir;
  Plant plant;
  plant.index.push_back({"PA003", "", ""});  // a part add stopped after its index write
  plant.WriteTo(dir);
  ASSERT_FALSE(CheckDataFolder(dir.path()).consistent());
  PartRecord part = plant.parts[1];
  part.part_id = "PA003";
  EquipmentRecord eq = plant.equipment[0];
  eq.parts_attached = 3;
  // The group repeats the index write that had already reached the file. Putting the same bytes in
  // slot 3 again changes nothing, so the whole group can be replayed. The equipment's count of 3
  // includes the new part, which was copied from PA002 and so belongs to EQ001.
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
  // One missing byte makes the group incomplete. None of it counts then, so slot 3 is again
  // without a part record and the data is inconsistent as before.
  WriteFileBytes(dir / kJournalFile, group.substr(0, group.size() - 1));
  check = CheckDataFolder(dir.path());
  EXPECT_FALSE(check.consistent()) << "a torn group is not taken";
  EXPECT_EQ(check.notes[0],
            "PM$REDO.DAT: holds no complete group of writes; the next start removes it");
}

// zolcheck itself, run with its argument.
struct CheckRun {
  // The program's exit status, or -1 when it ended in another way, such as by a signal.
  int status;
  std::string out;
};

// Standard output and error output go to one file, in the order written. It lies in a scratch
// folder of its own, so the capture adds nothing to the folder under test.
CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workdir) {
  TempDir scratch;
  pid_t pid = ::fork();
  // The child leaves by _exit when a step fails, so it does not run the test program's exit
  // handlers or flush its copied buffers. A status of 126 means workdir could not be entered, 127
  // that the program did not start.
  if (pid == 0) {
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    int out = ::open((scratch / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> argv;
    std::string path = testing::ProgramPath("zolcheck");
    argv.push_back(const_cast<char*>("zolcheck"));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(scratch / "out")};
}

TEST(ZolCheck, ExitsZeroOnlyOnConsistentDataAndChangesNothing) {
  TempDir work;
  ASSERT_EQ(::mkdir((work / "C").c_str(), 0755), 0);
  TempDir c_dir;
  Plant plant;
  plant.WriteTo(c_dir);
  std::string parts_before = ReadFileBytes(c_dir / kPartsFile);

  CheckRun good = RunCheck({c_dir.path()}, work.path());
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out, "CHECK OF THE PM FILES IN " + c_dir.path() + "\nNO PROBLEMS FOUND\n");

  plant.equipment[0].parts_attached = 1;
  plant.WriteTo(c_dir);
  ::setenv("ZOL_DRIVE_C", c_dir.path().c_str(), 1);
  // Lower case and the colon are accepted. The child inherits ZOL_DRIVE_C, which wins here over
  // the folder ./C that exists as well.
  CheckRun bad = RunCheck({"c:"}, work.path());
  ::unsetenv("ZOL_DRIVE_C");
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_EQ(bad.out, "CHECK OF THE PM FILES IN " + c_dir.path() +
                         "\nPROBLEM: PM$EQUIP.DAT record 1 (equipment EQ001): parts attached is 1 "
                         "but 2 active part(s) name it\n1 PROBLEM(S) FOUND\n");
  EXPECT_EQ(ReadFileBytes(c_dir / kPartsFile), parts_before);
  EXPECT_FALSE(FileExists(c_dir / "PM$LOCK"));

  EXPECT_EQ(RunCheck({"Q"}, work.path()).status, 2) << "no folder for drive Q";
  EXPECT_EQ(RunCheck({}, work.path()).status, 2);
  // With the variable unset again, C means the folder under the working directory, which has no
  // files and so passes.
  EXPECT_EQ(RunCheck({"C"}, work.path()).status, 0) << "./C, empty";
}

TEST(ZolCheck, ADriveInUseIsNotChecked) {
  TempDir dir;
  Plant().WriteTo(dir);
  // The lock is taken on the folder itself and lasts until this descriptor is closed. O_CLOEXEC
  // closes the copy the child gets from fork when zolcheck starts, so the program meets the lock
  // as one held by somebody else.
  int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  CheckRun busy = RunCheck({dir.path()}, dir.path());
  EXPECT_EQ(busy.status, 2);
  EXPECT_EQ(busy.out, "THE PM FILES IN " + dir.path() +
                          " ARE IN USE; CHECK THEM WHEN NO ONE WORKS ON THEM\n");
  ::close(fd);
  // The same data passes once the lock is gone, so the refusal came from the lock and not from the
  // files.
  EXPECT_EQ(RunCheck({dir.path()}, dir.path()).status, 0);
}

}  // namespace
}  // namespace zol
