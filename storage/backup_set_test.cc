#include "storage/backup_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "base/condition.h"
#include "base/records.h"
#include "plant/data_check.h"
#include "testing/memory_file_system.h"
#include "tests/small_plant.h"

namespace zol {
namespace {

using testing::Plant;

constexpr const char* kOldDate = "2026-12-23 17:00:00";
constexpr const char* kNewDate = "2026-12-24 10:15:03";

// The set of yesterday: the small plant and a trade table.
SetFiles OldSet() {
  SetFiles files = Plant().Files();
  files[kTradeFile] = std::string("MECH  ") + std::string(4, '\0');
  return files;
}

// The set of today: a part deleted since (PA002 blanked in the index and
// marked deleted, EQ001 down to one part), no trade table any more.
SetFiles NewSet() {
  Plant plant;
  plant.parts[1].record_marker = "   ";
  plant.parts[1].deleted_flag = 1;
  plant.index[1].part_id = "";
  plant.equipment[0].parts_attached = 1;
  return plant.Files();
}

// The files a second set, kept by an earlier restore, holds.
SetFiles EarlierSet() {
  Plant plant;
  plant.history.clear();
  return plant.Files();
}

// The "disk" after a kill, as the next process finds it.
std::unique_ptr<MemoryFileSystem> Restarted(const MemoryFileSystem& fs) {
  auto next = std::make_unique<MemoryFileSystem>();
  for (const auto& [path, bytes] : fs.Files()) next->PutFile(path, bytes);
  return next;
}

// Which whole set a folder holds with its manifest: "old", "new",
// "earlier" or what is wrong with it.
std::string WholeSetIn(FileSystem& fs, const std::string& folder,
                       const std::set<std::string>& others = {}) {
  std::string bytes, why;
  SetManifest manifest;
  if (!fs.ReadWhole(folder + "/" + kManifestFile, &bytes)) return "no manifest";
  if (!DecodeManifest(bytes, &manifest, &why)) return "manifest " + why;
  SetFiles files = ReadSetFiles(fs, folder);
  if (!CompareWithManifest(manifest, files).empty()) return "files differ from the manifest";
  if (files.size() != manifest.files.size()) return "files the manifest does not name";
  std::set<std::string> names(others);
  names.insert(kManifestFile);
  for (const auto& file : files) names.insert(file.first);
  std::vector<std::string> listed = fs.ListFolder(folder);
  if (std::set<std::string>(listed.begin(), listed.end()) != names) return "other names";
  if (!CheckDataFiles(files).consistent()) return "zolcheck finds problems";
  if (files == OldSet() && manifest.date == kOldDate) return "old";
  if (files == NewSet() && manifest.date == kNewDate) return "new";
  if (files == EarlierSet()) return "earlier";
  return "an unknown set";
}

// Outcomes in the order of the kill points: only "old" ones, then only
// "new" ones, both of them seen.
void ExpectOldThenNew(const std::vector<std::string>& outcomes) {
  ASSERT_FALSE(outcomes.empty());
  std::printf("%zu changes stopped in turn\n", outcomes.size());
  size_t first_new = 0;
  while (first_new < outcomes.size() && outcomes[first_new] == "old") ++first_new;
  EXPECT_GT(first_new, 0u);
  EXPECT_LT(first_new, outcomes.size());
  for (size_t i = first_new; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i], "new") << "kill point " << i + 1;
  }
}

// Drive A with yesterday's back-up and a file of the operator's own.
std::unique_ptr<MemoryFileSystem> DriveAWithOldSet() {
  auto fs = std::make_unique<MemoryFileSystem>();
  fs->PutFolder("A");
  ReplaceBackUpSet(*fs, "A", OldSet(), kOldDate, nullptr);
  fs->PutFile("A/NOTES.TXT", "the operator's own");
  return fs;
}

TEST(BackUpSet, AKillAtEveryChangeLeavesTheOldOrTheNewWholeSet) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveAWithOldSet();
    fs->KillAt(fs->changes() + n);
    bool killed = false;
    try {
      ReplaceBackUpSet(*fs, "A", NewSet(), kNewDate, nullptr);
    } catch (const MemoryFileSystem::Killed&) {
      killed = true;
    }
    if (!killed) break;
    auto next = Restarted(*fs);
    // The next back-up tidies the folder first: what it finds is whole.
    TidySetPlace(*next, BackUpPlace("A"));
    outcomes.push_back(WholeSetIn(*next, "A", {"NOTES.TXT"}));
    ReplaceBackUpSet(*next, "A", NewSet(), kNewDate, nullptr);
    EXPECT_EQ(WholeSetIn(*next, "A", {"NOTES.TXT"}), "new") << "kill point " << n;
    EXPECT_EQ(next->Bytes("A/NOTES.TXT"), "the operator's own");
  }
  // Six files and the manifest each created, written and synced, at least.
  EXPECT_GE(outcomes.size(), 18u);
  ExpectOldThenNew(outcomes);
}

TEST(BackUpSet, AFullDriveAtEveryChangeKeepsTheOldSetUntilTheNewOneIsWhole) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveAWithOldSet();
    fs->FailAt(fs->changes() + n, kDiskFull, /*torn=*/true);
    try {
      ReplaceBackUpSet(*fs, "A", NewSet(), kNewDate, nullptr);
      break;
    } catch (const SetNotInPlace&) {
      // Committed: the next tidying puts it in place.
      TidySetPlace(*fs, BackUpPlace("A"));
      outcomes.push_back(WholeSetIn(*fs, "A", {"NOTES.TXT"}));
    } catch (const Condition& condition) {
      EXPECT_EQ(condition.code(), kDiskFull);
      // No tidying: the failed back-up itself left nothing behind.
      outcomes.push_back(WholeSetIn(*fs, "A", {"NOTES.TXT"}));
    }
  }
  EXPECT_GE(outcomes.size(), 18u);
  ExpectOldThenNew(outcomes);
}

TEST(BackUpSet, StaleFilesGoAndNoLinkIsFollowed) {
  MemoryFileSystem fs;
  fs.PutFile("D/PM$CNTRL.DAT", "another drive's file");
  fs.PutFile("A/PM$HISTY.DAT", "an archived history of an earlier set");
  fs.PutFile("A/PM$PARTS.DAT.NEW", "left by a killed back-up");
  fs.PutLink("A/PM$CNTRL.DAT.NEW", "D/PM$CNTRL.DAT");
  fs.PutLink("A/MANIFEST.NEW", "D/PM$CNTRL.DAT");
  std::vector<std::string> staged;
  ReplaceBackUpSet(fs, "A", OldSet(), kOldDate,
                   [&](const std::string& name) { staged.push_back(name); });
  EXPECT_EQ(WholeSetIn(fs, "A"), "old");
  EXPECT_EQ(fs.Bytes("D/PM$CNTRL.DAT"), "another drive's file");
  std::vector<std::string> names;
  for (const auto& file : OldSet()) names.push_back(file.first);
  EXPECT_EQ(staged, names);
}

TEST(BackUpSet, AFolderUnderADataFileNameIsRefusedBeforeAnyWrite) {
  MemoryFileSystem fs;
  fs.PutFolder("A/PM$PARTS.DAT");
  long before = fs.changes();
  EXPECT_THROW(ReplaceBackUpSet(fs, "A", OldSet(), kOldDate, nullptr), Condition);
  EXPECT_EQ(fs.changes(), before);
}

// Where a restore at kNewDate keeps the files it replaces.
constexpr const char* kKeptNow = "C/BEFORE-RESTORE/2026-12-24-101503";

// Drive C holds yesterday's set and its log; BEFORE-RESTORE the set an
// earlier version's restore kept there in the folder itself.
std::unique_ptr<MemoryFileSystem> DriveC() {
  auto fs = std::make_unique<MemoryFileSystem>();
  for (const auto& [name, bytes] : OldSet()) fs->PutFile("C/" + name, bytes);
  fs->PutFile("C/BACKUP.LOG", "a line\n");
  fs->PutFolder("C/BEFORE-RESTORE");
  ReplaceBackUpSet(*fs, "C/BEFORE-RESTORE", EarlierSet(), kOldDate, nullptr);
  return fs;
}

// The kept sets' folders in BEFORE-RESTORE.
std::set<std::string> KeptSetFolders(FileSystem& fs) {
  std::set<std::string> names;
  for (const std::string& name : fs.ListFolder("C/BEFORE-RESTORE")) {
    if (fs.KindOf("C/BEFORE-RESTORE/" + name) == PathKind::kFolder) names.insert(name);
  }
  return names;
}

// The data files of drive C: "old", "new" or what else.
std::string DataSetIn(FileSystem& fs) {
  SetFiles files = ReadSetFiles(fs, "C");
  if (files == OldSet()) return "old";
  if (files == NewSet()) return "new";
  return "a mix of " + std::to_string(files.size()) + " files";
}

TEST(RestoreSet, AKillAtEveryChangeLeavesTheOldOrTheRestoredFiles) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveC();
    fs->KillAt(fs->changes() + n);
    bool killed = false;
    try {
      ReplaceDataSet(*fs, "C", NewSet(), kNewDate);
    } catch (const MemoryFileSystem::Killed&) {
      killed = true;
    }
    if (!killed) break;
    // The next start of a program finishes a committed restore.
    auto next = Restarted(*fs);
    FinishCommittedSet(*next, DataPlace("C"));
    std::string data = DataSetIn(*next);
    outcomes.push_back(data);
    EXPECT_EQ(next->Bytes("C/BACKUP.LOG"), "a line\n");
    // The next restore tidies the leftovers of one stopped before its commit.
    TidySetPlace(*next, DataPlace("C"));
    EXPECT_EQ(DataSetIn(*next), data);
    std::set<std::string> names;
    for (const std::string& name : next->ListFolder("C")) names.insert(name);
    std::set<std::string> expected = {"BACKUP.LOG", "BEFORE-RESTORE"};
    for (const auto& file : ReadSetFiles(*next, "C")) expected.insert(file.first);
    EXPECT_EQ(names, expected) << "kill point " << n;
    // The set kept earlier is never touched; the restore's own kept set is
    // whole once the restore is, and gone with a restore that never was.
    std::set<std::string> kept = KeptSetFolders(*next);
    EXPECT_EQ(WholeSetIn(*next, "C/BEFORE-RESTORE", kept), "earlier") << "kill point " << n;
    if (data == "old") {
      EXPECT_TRUE(kept.empty()) << "kill point " << n;
    } else {
      EXPECT_EQ(kept, std::set<std::string>{"2026-12-24-101503"}) << "kill point " << n;
      EXPECT_EQ(WholeSetIn(*next, kKeptNow), "an unknown set") << "kill point " << n;
      EXPECT_EQ(ReadSetFiles(*next, kKeptNow), OldSet()) << "kill point " << n;
    }
  }
  EXPECT_GE(outcomes.size(), 18u);
  ExpectOldThenNew(outcomes);
}

TEST(RestoreSet, AFullDriveAtEveryChangeLeavesTheOldOrTheRestoredFiles) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveC();
    fs->FailAt(fs->changes() + n, kDiskFull, /*torn=*/true);
    try {
      ReplaceDataSet(*fs, "C", NewSet(), kNewDate);
      break;
    } catch (const SetNotInPlace&) {
      FinishCommittedSet(*fs, DataPlace("C"));
    } catch (const Condition& condition) {
      EXPECT_EQ(condition.code(), kDiskFull);
      EXPECT_EQ(WholeSetIn(*fs, "C/BEFORE-RESTORE"), "earlier") << "change " << n;
      EXPECT_TRUE(KeptSetFolders(*fs).empty()) << "change " << n;
    }
    outcomes.push_back(DataSetIn(*fs));
  }
  EXPECT_GE(outcomes.size(), 18u);
  ExpectOldThenNew(outcomes);
}

TEST(RestoreSet, TheKeptSetGivesBackTheFilesByteForByteAndNoKeptSetIsEverReplaced) {
  auto fs = DriveC();
  EXPECT_EQ(ReplaceDataSet(*fs, "C", NewSet(), kNewDate), kKeptNow);
  EXPECT_EQ(DataSetIn(*fs), "new");
  EXPECT_EQ(ReadSetFiles(*fs, kKeptNow), OldSet());
  std::string bytes, why;
  SetManifest kept;
  ASSERT_TRUE(fs->ReadWhole(std::string(kKeptNow) + "/MANIFEST.TXT", &bytes));
  ASSERT_TRUE(DecodeManifest(bytes, &kept, &why)) << why;
  EXPECT_EQ(kept.date, kNewDate);
  EXPECT_TRUE(CompareWithManifest(kept, OldSet()).empty());

  // Undone within the same second: the kept set restored, the trade table
  // that the restored set lacked included; the files the undo replaced
  // take a folder of their own, and the first kept set stays.
  const std::string again = std::string(kKeptNow) + "-2";
  EXPECT_EQ(ReplaceDataSet(*fs, "C", ReadSetFiles(*fs, kKeptNow), kNewDate), again);
  EXPECT_EQ(DataSetIn(*fs), "old");
  EXPECT_EQ(ReadSetFiles(*fs, again), NewSet());
  EXPECT_EQ(ReadSetFiles(*fs, kKeptNow), OldSet());
  std::set<std::string> folders = KeptSetFolders(*fs);
  EXPECT_EQ(WholeSetIn(*fs, "C/BEFORE-RESTORE", folders), "earlier");
  EXPECT_EQ(fs->Bytes("C/BACKUP.LOG"), "a line\n");
}

// The manifest of a restore under way names its kept set's folder, and
// only a plain one.
TEST(RestoreSet, TheCommittedManifestNamesTheKeptSetsFolder) {
  SetManifest manifest = ManifestOf(OldSet(), kNewDate);
  manifest.kept = "2026-12-24-101503";
  std::string bytes = EncodeManifest(manifest);
  EXPECT_NE(bytes.find("\nKEPT 2026-12-24-101503\nFILE "), std::string::npos);
  SetManifest read;
  std::string why;
  ASSERT_TRUE(DecodeManifest(bytes, &read, &why)) << why;
  EXPECT_EQ(read.kept, "2026-12-24-101503");
  for (const char* name : {"../D", "", "A/B", "x"}) {
    std::string bad = bytes;
    bad.replace(bad.find("2026-12-24-101503"), 17, name);
    EXPECT_FALSE(DecodeManifest(bad, &read, &why)) << name;
  }
}

TEST(RestoreSet, AKeptFolderThatIsALinkIsRefusedBeforeAnyChange) {
  MemoryFileSystem fs;
  for (const auto& [name, bytes] : OldSet()) fs.PutFile("C/" + name, bytes);
  fs.PutFolder("D");
  fs.PutLink("C/BEFORE-RESTORE", "D");
  long before = fs.changes();
  EXPECT_THROW(ReplaceDataSet(fs, "C", NewSet(), kNewDate), Condition);
  EXPECT_EQ(fs.changes(), before);
  EXPECT_TRUE(fs.ListFolder("D").empty());
}

TEST(RestoreSet, ADataFileThatIsALinkIsRefusedBeforeAnyChange) {
  auto fs = DriveC();
  fs->PutFile("D/PM$PARTS.DAT", "drive D's parts");
  fs->PutLink("C/PM$PARTS.DAT", "D/PM$PARTS.DAT");
  long before = fs->changes();
  try {
    ReplaceDataSet(*fs, "C", NewSet(), kNewDate);
    ADD_FAILURE() << "a link was taken as a data file";
  } catch (const Condition& condition) {
    EXPECT_EQ(condition.code(), kPermissionDenied);
    EXPECT_NE(std::string(condition.what()).find("C/PM$PARTS.DAT"), std::string::npos);
  }
  EXPECT_EQ(fs->changes(), before);
  EXPECT_EQ(fs->Bytes("D/PM$PARTS.DAT"), "drive D's parts");
}

// What the check of a folder says right after a kill, before anything
// tidies it: when it finds no problem, the files under their own names (what
// a copy by hand takes) are the old set or the new one, never a mix.
TEST(CheckOfASet, AFolderKilledHalfWayIsNeverPassedAsAMix) {
  struct Case {
    const char* folder;
    std::function<std::unique_ptr<MemoryFileSystem>()> make;
    std::function<void(FileSystem&)> replace;
  };
  const Case cases[] = {
      {"A", DriveAWithOldSet,
       [](FileSystem& fs) { ReplaceBackUpSet(fs, "A", NewSet(), kNewDate, nullptr); }},
      {"C", DriveC, [](FileSystem& fs) { ReplaceDataSet(fs, "C", NewSet(), kNewDate); }},
  };
  for (const Case& c : cases) {
    int mixes = 0;
    for (long n = 1;; ++n) {
      auto fs = c.make();
      fs->KillAt(fs->changes() + n);
      try {
        c.replace(*fs);
        break;
      } catch (const MemoryFileSystem::Killed&) {
      }
      auto next = Restarted(*fs);
      SetFiles files = ReadSetFiles(*next, c.folder);
      std::vector<std::string> notes;
      std::vector<std::string> problems = CheckDataFiles(files).problems;
      CheckSetOf(*next, c.folder, &notes, &problems);
      bool whole = files == OldSet() || files == NewSet();
      if (!whole) ++mixes;
      EXPECT_TRUE(whole || !problems.empty()) << c.folder << ", kill point " << n;
    }
    EXPECT_GT(mixes, 0) << c.folder << ": the renames of the set were stopped in turn";
  }
}

// The power cut at each change of a back-up and of a restore (the write
// there torn at every other point): what was not synced is lost, bytes and
// names (see MemoryFileSystem::LosePower). What the next program finds,
// once it has finished or tidied what was left, is the old set or the new
// one, whole, by its manifest and by the check, never a mix.
TEST(BackUpSet, APowerCutAtEveryChangeLeavesTheOldOrTheNewWholeSet) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveAWithOldSet();
    fs->KillAt(fs->changes() + n, n % 2 == 0);
    try {
      ReplaceBackUpSet(*fs, "A", NewSet(), kNewDate, nullptr);
      break;
    } catch (const MemoryFileSystem::Killed&) {
    }
    fs->LosePower();
    auto next = Restarted(*fs);
    TidySetPlace(*next, BackUpPlace("A"));
    outcomes.push_back(WholeSetIn(*next, "A", {"NOTES.TXT"}));
    EXPECT_EQ(next->Bytes("A/NOTES.TXT"), "the operator's own");
  }
  ExpectOldThenNew(outcomes);
}

TEST(RestoreSet, APowerCutAtEveryChangeLeavesTheOldOrTheRestoredFiles) {
  std::vector<std::string> outcomes;
  for (long n = 1;; ++n) {
    auto fs = DriveC();
    fs->KillAt(fs->changes() + n, n % 2 == 0);
    try {
      ReplaceDataSet(*fs, "C", NewSet(), kNewDate);
      break;
    } catch (const MemoryFileSystem::Killed&) {
    }
    fs->LosePower();
    auto next = Restarted(*fs);
    FinishCommittedSet(*next, DataPlace("C"));
    TidySetPlace(*next, DataPlace("C"));
    std::string data = DataSetIn(*next);
    outcomes.push_back(data);
    EXPECT_TRUE(CheckDataFiles(ReadSetFiles(*next, "C")).consistent()) << "power cut " << n;
    EXPECT_EQ(next->Bytes("C/BACKUP.LOG"), "a line\n");
    std::set<std::string> kept = KeptSetFolders(*next);
    EXPECT_EQ(WholeSetIn(*next, "C/BEFORE-RESTORE", kept), "earlier") << "power cut " << n;
    if (data == "old") {
      EXPECT_TRUE(kept.empty()) << "power cut " << n;
    } else {
      EXPECT_EQ(ReadSetFiles(*next, kKeptNow), OldSet()) << "power cut " << n;
    }
  }
  ExpectOldThenNew(outcomes);
}

}  // namespace
}  // namespace zol
