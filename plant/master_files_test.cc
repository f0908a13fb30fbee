// The adds, moves and deletes of equipment and parts, without a console, on
// a drive in memory: where each lands (the first free slot of its column),
// what it does to the parents' counts of attached parts, what it refuses
// with nothing written, and that each is one group, on the files whole or
// not at all wherever the program is stopped.
#include "plant/master_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/field_codec.h"
#include "base/records.h"
#include "storage/data_files.h"
#include "testing/memory_file_system.h"

namespace zol {
namespace {

constexpr const char* kFolder = "drive/C";

std::string On(const std::string& name) { return std::string(kFolder) + "/" + name; }

EquipmentRecord Equipment(const std::string& id, float parts_attached) {
  EquipmentRecord equipment;
  equipment.record_marker = "PM$";
  equipment.equipment_id = id;
  equipment.equipment_description = "EQUIPMENT " + id;
  equipment.department = "MAINT";
  equipment.parts_attached = parts_attached;
  return equipment;
}

PartRecord Part(const std::string& id, const std::string& parent) {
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

// The plant of every test: equipment PUMPA (1 part), MIXER (2 parts) and
// DRILL (no part) in slots 1 to 3; parts BRG01 of PUMPA, SEAL1 and SEAL2 of
// MIXER in slots 1, 2 and 4 (slot 3 of the part column is free).
class MasterFilesTest : public ::testing::Test {
 protected:
  MasterFilesTest() {
    ::setenv("ZOL_DRIVE_C", kFolder, 1);
    Lay(fs_);
  }
  ~MasterFilesTest() override { ::unsetenv("ZOL_DRIVE_C"); }

  static void Lay(MemoryFileSystem& fs) {
    fs.PutFile(On(kEquipmentFile), Equipment("PUMPA", 1).Encode() + Equipment("MIXER", 2).Encode() +
                                       Equipment("DRILL", 0).Encode());
    fs.PutFile(On(kPartsFile), Part("BRG01", "PUMPA").Encode() + Part("SEAL1", "MIXER").Encode() +
                                   std::string(PartRecord::kLength, '\0') +
                                   Part("SEAL2", "MIXER").Encode());
    fs.PutFile(On(kIndexFile), std::string("BRG01PUMPA     "
                                           "SEAL1MIXER     "
                                           "     DRILL     "
                                           "SEAL2          "));
  }

  // One run of a program on the drive: the files opened, `change` made,
  // the files synced and closed.
  static void Run(MemoryFileSystem& fs, const std::function<void(MasterFiles&)>& change) {
    DataFiles files('C', fs);
    files.Open({DataFile::kParts, DataFile::kEquipment, DataFile::kIndex});
    MasterFiles master(files);
    change(master);
    files.SyncAll();
    files.CloseAll();
  }
  void Run(const std::function<void(MasterFiles&)>& change) { Run(fs_, change); }

  std::string Bytes(const std::string& name, int n, size_t length) const {
    std::string file = fs_.Bytes(On(name));
    size_t at = static_cast<size_t>(n - 1) * length;
    return at < file.size() ? file.substr(at, length) : "";
  }
  EquipmentRecord EquipmentAt(int n) const {
    return EquipmentRecord::Decode(Bytes(kEquipmentFile, n, EquipmentRecord::kLength));
  }
  PartRecord PartAt(int n) const {
    return PartRecord::Decode(Bytes(kPartsFile, n, PartRecord::kLength));
  }
  std::string Slot(int n) const { return Bytes(kIndexFile, n, IndexRecord::kLength); }
  // The counts of PUMPA, MIXER and DRILL.
  std::vector<float> Counts() const {
    return {EquipmentAt(1).parts_attached, EquipmentAt(2).parts_attached,
            EquipmentAt(3).parts_attached};
  }

  MemoryFileSystem fs_;
};

TEST_F(MasterFilesTest, NewEquipmentTakesTheFirstFreeSlotActiveWithNoPartsAttached) {
  RecordNumber slot = 0;
  EquipmentRecord press = Equipment("press", 7);
  press.record_marker = "";
  press.deleted_flag = 1;
  Run([&](MasterFiles& master) { slot = master.AddEquipment(&press); });
  EXPECT_EQ(slot, 4) << "slots 1 to 3 of the equipment column are taken";
  EXPECT_EQ(Slot(4), "SEAL2PRESS     ") << "the part column of the slot stays";
  EquipmentRecord stored = EquipmentAt(4);
  EXPECT_EQ(stored.record_marker, "PM$");
  EXPECT_EQ(stored.equipment_id, "PRESS");
  EXPECT_EQ(stored.deleted_flag, 0);
  EXPECT_EQ(stored.parts_attached, 0);
  EXPECT_EQ(press.equipment_description, "EQUIPMENT press     ") << "the record as stored";
}

TEST_F(MasterFilesTest, AnEquipmentIdentifierOnFileOrBelowZeroIsRefusedWithNothingWritten) {
  const std::map<std::string, std::string> before = fs_.Files();
  for (const char* refused : {"pumpa", "MIXERX", "-EQ1", " DRIL", ""}) {
    std::string id = refused;
    RecordNumber chosen = -1, added = -1;
    EquipmentRecord record = Equipment(refused, 0);
    Run([&](MasterFiles& master) {
      chosen = master.ChooseEquipmentSlot(id);
      added = master.AddEquipment(&record);
    });
    EXPECT_EQ(chosen, 0) << refused;
    EXPECT_EQ(added, 0) << refused;
  }
  EXPECT_EQ(fs_.Files(), before);
}

TEST_F(MasterFilesTest, APartAddedCountsOnItsParentAndTakesTheFirstFreePartSlot) {
  RecordNumber first = 0, second = 0;
  Run([&](MasterFiles& master) {
    first = master.AddPart(Part("brg02", "DRILL"), 3);
    second = master.AddPart(Part("BRG03", "DRILL"), 3);
  });
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(Slot(3), "BRG02DRILL     ");
  EXPECT_EQ(Slot(5), "BRG03          ");
  EXPECT_EQ(PartAt(3).part_id, "BRG02") << "stored upper case";
  EXPECT_TRUE(PartAt(5).IsActive());
  EXPECT_EQ(Counts(), (std::vector<float>{1, 2, 2}));
}

TEST_F(MasterFilesTest, APartIdentifierOnFileOrBelowZeroIsRefusedWithNothingWritten) {
  const std::map<std::string, std::string> before = fs_.Files();
  for (const char* refused : {"seal1", "SEAL2X", "#1", ""}) {
    RecordNumber added = -1;
    Run([&](MasterFiles& master) { added = master.AddPart(Part(refused, "DRILL"), 3); });
    EXPECT_EQ(added, 0) << refused;
  }
  EXPECT_EQ(fs_.Files(), before);
}

// A move lowers the count of the part's parent and raises the new one's;
// it needs both on file, and changes nothing otherwise.
TEST_F(MasterFilesTest, AMoveChangesBothCountsOnlyWhenBothParentsAreOnFile) {
  struct Case {
    const char* name;
    std::string parent_on_file;  // what part 2 names before the move
    std::string new_parent;
    PartMove expected;
    std::vector<float> counts;
    std::string parent_after;
  } cases[] = {
      {"to other equipment", "MIXER", "drill", PartMove::kDone, {1, 1, 1}, "DRILL"},
      {"to its own equipment", "MIXER", "MIXER", PartMove::kDone, {1, 2, 0}, "MIXER"},
      {"to equipment not on file", "MIXER", "NONE1", PartMove::kNoNewParent, {1, 2, 0}, "MIXER"},
      {"from equipment not on file",
       "GONE1",
       "DRILL",
       PartMove::kNoCurrentParent,
       {1, 2, 0},
       "GONE1"},
  };
  for (const Case& c : cases) {
    Lay(fs_);
    std::string parts = fs_.Bytes(On(kPartsFile));
    parts.replace(PartRecord::kLength + 28, 5, c.parent_on_file);
    fs_.PutFile(On(kPartsFile), parts);
    PartMove checked = PartMove::kDone, moved = PartMove::kDone;
    Run([&](MasterFiles& master) {
      PartRecord part = master.ReadPart(2);
      checked = master.CheckMove(part, c.new_parent);
      moved = master.MovePart(2, &part, c.new_parent);
    });
    EXPECT_EQ(checked, c.expected) << c.name;
    EXPECT_EQ(moved, c.expected) << c.name;
    EXPECT_EQ(Counts(), c.counts) << c.name;
    EXPECT_EQ(PartAt(2).equipment_id, c.parent_after) << c.name;
  }
}

// A part written back with another parent (as an import replaces it) moves
// there; written back with its own parent it changes no count.
TEST_F(MasterFilesTest, APartWrittenBackWithAnotherParentMovesThere) {
  Run([&](MasterFiles& master) {
    PartRecord part = master.ReadPart(1);
    part.part_description = "NEW DESCRIPTION";
    EXPECT_EQ(master.ChangePart(1, &part), PartMove::kDone);
    PartRecord moved = master.ReadPart(4);
    moved.equipment_id = "pumpa";
    EXPECT_EQ(master.ChangePart(4, &moved), PartMove::kDone);
    PartRecord nowhere = master.ReadPart(2);
    nowhere.equipment_id = "NONE1";
    nowhere.part_description = "NOT WRITTEN";
    EXPECT_EQ(master.ChangePart(2, &nowhere), PartMove::kNoNewParent);
  });
  EXPECT_EQ(PartAt(1).part_description, "NEW DESCRIPTION     ");
  EXPECT_EQ(PartAt(4).equipment_id, "PUMPA");
  EXPECT_EQ(PartAt(2).part_description, "PART SEAL1          ");
  EXPECT_EQ(Counts(), (std::vector<float>{2, 1, 0}));
}

TEST_F(MasterFilesTest, ADeletedPartLeavesItsSlotAndItsParentsCount) {
  bool parent_found = false;
  Run([&](MasterFiles& master) {
    PartRecord part = master.ReadPart(1);
    parent_found = master.DeletePart(1, &part);
  });
  EXPECT_TRUE(parent_found);
  PartRecord deleted = PartAt(1);
  EXPECT_EQ(deleted.record_marker, "   ");
  EXPECT_EQ(deleted.deleted_flag, 1);
  EXPECT_EQ(deleted.part_description, "PART BRG01          ") << "every other field stays";
  EXPECT_EQ(Slot(1), "     PUMPA     ") << "only the part column is blanked";
  EXPECT_EQ(Counts(), (std::vector<float>{0, 2, 0}));
}

TEST_F(MasterFilesTest, APartWhoseParentIsGoneIsDeletedAndNoCountChanges) {
  bool parent_found = true;
  Run([&](MasterFiles& master) {
    PartRecord part = master.ReadPart(4);
    part.equipment_id = "GONE1";  // as a damaged record may name it
    parent_found = master.DeletePart(4, &part);
  });
  EXPECT_FALSE(parent_found);
  EXPECT_EQ(PartAt(4).deleted_flag, 1);
  EXPECT_EQ(Slot(4), std::string(15, ' '));
  EXPECT_EQ(Counts(), (std::vector<float>{1, 2, 0}));
}

TEST_F(MasterFilesTest, EquipmentWithPartsAttachedIsNotDeleted) {
  std::string equipment = fs_.Bytes(On(kEquipmentFile));
  FieldWriter negative(4);
  negative.Single(0, -1);
  equipment.replace(EquipmentRecord::kLength + 210, 4, negative.bytes());  // MIXER at -1
  fs_.PutFile(On(kEquipmentFile), equipment);
  const std::map<std::string, std::string> before = fs_.Files();
  Run([&](MasterFiles& master) {
    EXPECT_TRUE(MasterFiles::HasPartsAttached(master.ReadEquipment(1)));
    EXPECT_FALSE(master.DeleteEquipment(1));
    EXPECT_TRUE(MasterFiles::HasPartsAttached(master.ReadEquipment(2))) << "negative counts too";
    EXPECT_FALSE(master.DeleteEquipment(2));
  });
  EXPECT_EQ(fs_.Files(), before);
}

TEST_F(MasterFilesTest, DeletedEquipmentFreesItsSlotAndKeepsItsOtherBytes) {
  const std::string drill_before = Bytes(kEquipmentFile, 3, EquipmentRecord::kLength);
  bool deleted = false;
  Run([&](MasterFiles& master) { deleted = master.DeleteEquipment(3); });
  EXPECT_TRUE(deleted);
  EXPECT_EQ(Slot(3), std::string(15, ' '));
  std::string drill = Bytes(kEquipmentFile, 3, EquipmentRecord::kLength);
  EXPECT_EQ(drill.substr(0, 3), "   ");
  EXPECT_EQ(drill.substr(38, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(drill.substr(3, 35), drill_before.substr(3, 35));
  EXPECT_EQ(drill.substr(40), drill_before.substr(40));
  // The slot is the next add's.
  RecordNumber slot = 0;
  EquipmentRecord lathe = Equipment("LATHE", 0);
  Run([&](MasterFiles& master) { slot = master.AddEquipment(&lathe); });
  EXPECT_EQ(slot, 3);
}

TEST_F(MasterFilesTest, AChangedEquipmentKeepsItsCountOfAttachedParts) {
  Run([&](MasterFiles& master) {
    EquipmentRecord mixer = master.ReadEquipment(2);
    mixer.department = "PROD";
    mixer.parts_attached = 40;
    master.ChangeEquipment(2, mixer);
  });
  EXPECT_EQ(EquipmentAt(2).department, "PROD  ");
  EXPECT_EQ(EquipmentAt(2).parts_attached, 2);
}

// A part add, a move and a delete each stopped at every change they make on
// the disk: after the next open the drive holds all of the operation's
// records or none of them.
TEST_F(MasterFilesTest, EachOperationIsOnTheFilesWholeOrNotAtAll) {
  struct Operation {
    const char* name;
    std::function<void(MasterFiles&)> change;
  } operations[] = {
      {"add", [](MasterFiles& master) { master.AddPart(Part("BRG02", "DRILL"), 3); }},
      {"move",
       [](MasterFiles& master) {
         PartRecord part = master.ReadPart(2);
         master.MovePart(2, &part, "PUMPA");
       }},
      {"delete",
       [](MasterFiles& master) {
         PartRecord part = master.ReadPart(4);
         master.DeletePart(4, &part);
       }},
  };
  for (const Operation& operation : operations) {
    MemoryFileSystem whole_run;
    Lay(whole_run);
    const std::map<std::string, std::string> before = whole_run.Files();
    Run(whole_run, operation.change);
    const std::map<std::string, std::string> after = whole_run.Files();
    ASSERT_NE(after, before) << operation.name;
    const long changes = whole_run.changes();
    int none = 0;
    for (long at = 1; at <= changes; ++at) {
      MemoryFileSystem fs;
      Lay(fs);
      fs.KillAt(at, /*torn=*/true);
      EXPECT_THROW(Run(fs, operation.change), MemoryFileSystem::Killed);
      fs.Restart();
      Run(fs, [](MasterFiles&) {});
      std::map<std::string, std::string> files = fs.Files();
      EXPECT_TRUE(files == before || files == after) << operation.name << " killed at " << at;
      if (files == before) ++none;
    }
    EXPECT_GT(none, 0) << operation.name << ": a kill before the group is written leaves none";
    EXPECT_LT(none, changes) << operation.name << ": a kill after it is written leaves all";
  }
}

// The import's batch keeps the rules of the single adds and changes: slots,
// active records, counts that follow the parts; each count written once.
TEST_F(MasterFilesTest, ABatchAddsAndReplacesByTheRulesOfTheSingleOnes) {
  Run([](MasterFiles& master) {
    MasterBatch batch(master);
    EquipmentRecord press = Equipment("press", 7);
    press.record_marker = "";
    EXPECT_EQ(batch.AddEquipment(&press), 4);
    EquipmentRecord again = Equipment("PUMPA", 0);
    EXPECT_EQ(batch.AddEquipment(&again), 0) << "an identifier on file";
    PartRecord gear = Part("gear1", "press");
    EXPECT_EQ(batch.AddPart(&gear), 3) << "the free slot of the part column";
    PartRecord shaft = Part("SHAFT", "PRESS");
    EXPECT_EQ(batch.AddPart(&shaft), 5);
    PartRecord orphan = Part("ORPHN", "NOSUCH");
    EXPECT_EQ(batch.AddPart(&orphan), 0) << "no equipment of that identifier";
    // SEAL1 leaves MIXER for DRILL; BRG01 stays with PUMPA.
    batch.ReplacePart(2, Part("SEAL1", "DRILL"));
    PartRecord bearing = Part("BRG01", "PUMPA");
    bearing.part_description = "NEW BEARING";
    batch.ReplacePart(1, bearing);
    batch.Commit();
  });
  EXPECT_EQ(Counts(), (std::vector<float>{1, 1, 1}));
  EquipmentRecord press = EquipmentAt(4);
  EXPECT_EQ(press.equipment_id, "PRESS");
  EXPECT_EQ(press.record_marker, "PM$");
  EXPECT_EQ(press.parts_attached, 2) << "counted from 0, not from the 7 it was given";
  EXPECT_EQ(PartAt(3).part_id, "GEAR1");
  EXPECT_EQ(PartAt(3).equipment_id, "PRESS");
  EXPECT_EQ(PartAt(2).equipment_id, "DRILL");
  EXPECT_EQ(TrimField(PartAt(1).part_description), "NEW BEARING");
  EXPECT_EQ(Slot(3), "GEAR1DRILL     ");
  EXPECT_EQ(Slot(4), "SEAL2PRESS     ");
  EXPECT_EQ(Slot(5), "SHAFT          ");
}

// A part replaced while its parent is missing is still written, and the
// count of the equipment it joins goes up.
TEST_F(MasterFilesTest, ABatchReplacesAPartWhoseParentWentMissing) {
  Run([](MasterFiles& master) {
    MasterBatch batch(master);
    PartRecord lost = Part("SEAL2", "GONE1");
    batch.ReplacePart(4, lost);
    batch.Commit();
  });
  Run([](MasterFiles& master) {
    MasterBatch batch(master);
    batch.ReplacePart(4, Part("SEAL2", "DRILL"));
    batch.Commit();
  });
  EXPECT_EQ(PartAt(4).equipment_id, "DRILL");
  EXPECT_EQ(Counts(), (std::vector<float>{1, 1, 1})) << "MIXER lost SEAL2 first, DRILL got it";
}

}  // namespace
}  // namespace zol
