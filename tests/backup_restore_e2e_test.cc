// The back-up at shutdown and zolrestore as whole programs: the drive locks
// they take, the journal written before a set is made, the targets they
// refuse, a full stick, a kill before each of their file-changing calls.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/records.h"
#include "plant/data_check.h"
#include "storage/backup_set.h"
#include "storage/file_system.h"
#include "storage/journal_format.h"
#include "storage/set_manifest.h"
#include "tests/reliability_harness.h"
#include "tests/small_plant.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::LiveProgram;
using testing::Plant;
using testing::ReadFileBytes;
using testing::RunResult;
using testing::RunWithin;
using testing::TempDir;

constexpr int kDeadlineMs = 20000;
constexpr const char* kInUse =
    "THE PM FILES ON DRIVE C ARE IN USE BY ANOTHER OPERATOR; PLEASE TRY AGAIN LATER";
constexpr const char* kGoodbye =
    "PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY\n\nTHANK YOU FOR WORKING WITH ME!\n";
// After a back-up that was asked for and not made, and its exit status.
constexpr const char* kFailedGoodbye =
    "PM PREVENTIVE MAINTENANCE SYSTEM ENDED; THE BACK-UP FAILED (SEE ABOVE)\n\nTHANK YOU FOR "
    "WORKING WITH ME!\n";
constexpr int kBackUpFailed = 4;
// Waiting for this line before starting a second program matters: by then the first one has taken
// its data drive, so the second meets a held lock and not a race.
constexpr const char* kMainMenuShown = "(Q)UIT AND RETURN TO DOS. . . . . . . . . type Q";
// The way out with a back-up to drive A, from the start and from the date.
constexpr const char* kBackUpToA = "\n22JUN91\nC\nq\n\na\n";
// The nines stand where the date goes, so this way out names no data drive and never reaches the
// menu's q. The empty line after them accepts the back-up, where other runs answer no; the last
// line names the target.
constexpr const char* kNinesBackUpToA = "\n9999999\n\na\n";

// Today's files: the small plant with a second history record.
SetFiles Today() { return Plant::DayLater().Files(); }

// Writes the given files over what the folder holds and deletes nothing. Files under other names,
// such as BACKUP.LOG, stay, and no manifest is made or renewed.
void PutSet(const std::string& folder, const SetFiles& files) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : files) testing::WriteFileBytes(folder + "/" + name, bytes);
}

// Reads the folder afresh at each call, so a result kept from earlier serves as a snapshot.
// MANIFEST.TXT and BACKUP.LOG are not part of the result, which is why drive C can still equal
// Today() after a back-up has been logged.
SetFiles SetIn(const std::string& folder) { return ReadSetFiles(PosixFileSystem(), folder); }

// Every file under a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), folder).string()] =
          ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

// The manifest of a back-up folder, checked against its files: "" when
// the folder holds exactly that whole set and zolcheck's rules pass on it.
std::string WholeSetProblem(const std::string& folder) {
  SetManifest manifest;
  std::string why;
  if (!DecodeManifest(ReadFileBytes(folder + "/MANIFEST.TXT"), &manifest, &why)) return why;
  SetFiles files = SetIn(folder);
  // Settles the number of files before their contents are compared, so a surplus file gets a
  // message of its own.
  if (files.size() != manifest.files.size()) return "files the manifest does not name";
  std::vector<std::string> problems = CompareWithManifest(manifest, files);
  if (!problems.empty()) return problems[0];
  // The bytes can match the manifest and still contradict each other as records, so the data rules
  // run as well. Taking problems[0] relies on an inconsistent check naming at least one problem.
  DataCheck check = CheckDataFolder(folder);
  if (!check.consistent()) return check.problems[0];
  // Walks the real folder because the map holds just the names ReadSetFiles takes: a leftover work
  // file would be missed by the checks above. BACKUP.LOG counts as a leftover too, so this helper
  // suits a back-up folder or BEFORE-RESTORE, not a drive C that has a log.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != "MANIFEST.TXT" && files.count(name) == 0) return "a file left: " + name;
  }
  return "";
}

// The one kept set's folder in C/BEFORE-RESTORE, as "C/BEFORE-RESTORE/NAME"
// ("" when there is not exactly one).
std::string OnlyKeptSet(const TempDir& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(dir / "C/BEFORE-RESTORE")) return "";
  for (const auto& entry : std::filesystem::directory_iterator(dir / "C/BEFORE-RESTORE")) {
    names.push_back(entry.path().filename().string());
  }
  return names.size() == 1 ? "C/BEFORE-RESTORE/" + names[0] : "";
}

// Without an entry in env, the drives are the folders A, C and D under the run's working folder. A
// file_size_limit of -1 sets no limit.
RunResult Zolmnu(const TempDir& dir, const std::string& input,
                 const std::map<std::string, std::string>& env = {}, long file_size_limit = -1) {
  return RunWithin("zolmnu", input, dir.path(), env, kDeadlineMs, file_size_limit);
}

RunResult Zolrestore(const TempDir& dir, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {}) {
  return RunWithin("zolrestore", "", dir.path(), env, kDeadlineMs, -1, args, true);
}

TEST(BackUpRun, TheSetIsWholeAndStaleFilesOfAnEarlierSetGo) {
  TempDir dir;
  PutSet(dir / "C", Today());
  // Drive C has neither file, so a back-up that merely copied over the target would leave both
  // behind. There is no manifest here either: the clearing cannot depend on one.
  PutSet(dir / "A", {{"PM$REPRT.DAT", "an earlier set's orders"}, {"PM$REDO.DAT", "old"}});
  RunResult run = Zolmnu(dir, kBackUpToA);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(run.Shows(" FILE(S) BACKED UP TO DRIVE A: AS ONE SET, DATED ")) << run.out;
  EXPECT_EQ(WholeSetProblem(dir / "A"), "");
  EXPECT_EQ(SetIn(dir / "A"), SetIn(dir / "C"));
  EXPECT_FALSE(testing::FileExists(dir / "A/PM$REPRT.DAT"));
  EXPECT_FALSE(testing::FileExists(dir / "A/PM$REDO.DAT"));
}

// The web view's returns log is a file of the set like the others: backed
// up with them and restored with them, byte for byte.
TEST(BackUpRun, TheReturnsLogTravelsWithTheSet) {
  TempDir dir;
  SetFiles files = Today();
  ReturnRecord r;
  r.record_marker = kReturnMarker;
  r.order_flag = 1001;
  r.part_id = "PA001";
  r.pm_type = "I";
  r.date_done = 91172;
  r.man_hours = 1.5f;
  r.person = "ann";
  r.recorded_at = "1991-06-21T08:00:00Z";
  r.state = kReturnWaiting;
  files[kReturnsFile] = r.Encode();
  PutSet(dir / "C", files);
  RunResult run = Zolmnu(dir, kBackUpToA);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(WholeSetProblem(dir / "A"), "");
  EXPECT_EQ(ReadFileBytes(dir / "A/PM$RETRN.DAT"), r.Encode());
  std::filesystem::remove(dir / "C/PM$RETRN.DAT");
  RunResult restored = Zolrestore(dir, {"A"});
  EXPECT_EQ(restored.status, 0) << restored.out;
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$RETRN.DAT"), r.Encode());
}

TEST(BackUpRun, TheNinesBackUpTakesTheDrivesLockAndWritesAWaitingJournalFirst) {
  TempDir dir;
  Plant plant;
  plant.index.push_back({"PA003", "", ""});  // a part add stopped after its index write
  PutSet(dir / "C", plant.Files());
  PartRecord part = plant.parts[1];
  part.part_id = "PA003";
  EquipmentRecord eq = plant.equipment[0];
  eq.parts_attached = 3;
  testing::WriteFileBytes(dir / "C/PM$REDO.DAT",
                          EncodeJournalGroup({{kPartsFile, 3, part.Encode(), false},
                                              {kEquipmentFile, 1, eq.Encode(), false}}));
  {
    LiveProgram first("zolmnu", dir.path());
    first.Send("\n22JUN91\nC\n");
    ASSERT_TRUE(first.WaitFor(kMainMenuShown)) << first.out();
    RunResult refused = Zolmnu(dir, kNinesBackUpToA);
    EXPECT_EQ(refused.status, kBackUpFailed) << refused.out;
    EXPECT_TRUE(refused.Shows(std::string(kInUse) + "\n" + "\n" + kFailedGoodbye)) << refused.out;
    EXPECT_TRUE(SetIn(dir / "A").empty());
    first.Kill();
  }
  // The killed run wrote the journal's groups at its start: a fresh one.
  testing::WriteFileBytes(dir / "C/PM$REDO.DAT",
                          EncodeJournalGroup({{kPartsFile, 3, part.Encode(), false},
                                              {kEquipmentFile, 1, eq.Encode(), false}}));
  RunResult run = Zolmnu(dir, kNinesBackUpToA);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(testing::FileExists(dir / "C/PM$REDO.DAT"));
  EXPECT_FALSE(testing::FileExists(dir / "A/PM$REDO.DAT"));
  EXPECT_EQ(WholeSetProblem(dir / "A"), "") << "the set is the files with the group written";
  EXPECT_EQ(ReadFileBytes(dir / "A/PM$PARTS.DAT").size(), 3 * 564u);
}

TEST(BackUpRun, ATargetThatIsADataFolderInUseOrTheDataFolderItselfIsRefused) {
  TempDir dir;
  PutSet(dir / "C", Today());
  PutSet(dir / "D", Plant().Files());
  SetFiles d_before = SetIn(dir / "D");
  // Drive A is another path to the folder of drive D, so the target must be recognised by the
  // folder it leads to, not by its letter or path.
  ASSERT_EQ(::symlink((dir / "D").c_str(), (dir / "A").c_str()), 0);
  LiveProgram on_d("zolmnu", dir.path());
  on_d.Send("\n22JUN91\nD\n");
  ASSERT_TRUE(on_d.WaitFor(kMainMenuShown)) << on_d.out();
  // This run works on drive C, which nobody holds, so the refusal can come only from the target.
  RunResult run = Zolmnu(dir, kBackUpToA);
  EXPECT_TRUE(
      run.Shows("THE NEW BACK-UP FAILED: DRIVE A: IS A DATA FOLDER IN USE BY ANOTHER "
                "OPERATOR\nTHE FILES ALREADY ON DRIVE A: ARE KEPT AS THEY WERE (THEY "
                "HAVE NO MANIFEST)\n"))
      << run.out;
  // Leaves without a back-up, so that the comparison with d_before sees nothing but what the
  // refused run might have done.
  on_d.Send("Q\nNO\n");
  EXPECT_EQ(on_d.Finish(), 0);
  EXPECT_EQ(SetIn(dir / "D"), d_before);

  RunResult itself = Zolmnu(dir, kBackUpToA, {{"ZOL_DRIVE_A", dir / "C"}});
  EXPECT_TRUE(itself.Shows(
      "THE NEW BACK-UP FAILED: DRIVE A: IS THE DATA DRIVE C ITSELF; NOTHING WAS COPIED\n"))
      << itself.out;
  EXPECT_EQ(SetIn(dir / "C"), Today());
  EXPECT_NE(ReadFileBytes(dir / "C/BACKUP.LOG").find("IS THE DATA DRIVE C ITSELF"),
            std::string::npos);
}

TEST(BackUpRun, NoLinkPlantedInTheTargetIsFollowed) {
  TempDir dir;
  PutSet(dir / "C", Today());
  std::filesystem::create_directories(dir / "A");
  testing::WriteFileBytes(dir / "victim", "not to be overwritten");
  // Two links sit at the work names a copy is first written under, one at a final name. Opening
  // any of them for writing as it stands would change the victim file.
  for (const char* name : {"A/PM$CNTRL.DAT.NEW", "A/MANIFEST.NEW", "A/PM$PARTS.DAT"}) {
    ASSERT_EQ(::symlink((dir / "victim").c_str(), (dir / name).c_str()), 0);
  }
  RunResult run = Zolmnu(dir, kBackUpToA);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFileBytes(dir / "victim"), "not to be overwritten");
  EXPECT_EQ(WholeSetProblem(dir / "A"), "");
}

// The error trap's way to the shutdown: the data drive is not there, so
// the back-up says it failed and why, and writes nothing.
TEST(BackUpRun, AfterTheTrapOfAMissingDriveTheBackUpSaysItFailed) {
  TempDir dir;
  RunResult run = Zolmnu(dir, "\n22JUN91\nQ\n\n\na\n");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_TRUE(run.Shows("? a\nTHE NEW BACK-UP FAILED: DISK NOT READY (")) << run.out;
  EXPECT_TRUE(run.Shows(kFailedGoodbye)) << "the trap's status 1 stays";
  EXPECT_FALSE(testing::FileExists(dir / "A/MANIFEST.TXT"));
}

// A diskette folder that cannot be opened (a file where the stick should
// be mounted, a stick's folder that cannot be made): the screen and
// BACKUP.LOG both say the back-up failed, why, and that what the diskette
// holds cannot be read; drive C is untouched.
TEST(BackUpRun, ADisketteFolderThatCannotBeOpenedIsToldAndLogged) {
  for (const char* where : {"a-file", "no/such/stick"}) {
    SCOPED_TRACE(where);
    TempDir dir;
    PutSet(dir / "C", Today());
    testing::WriteFileBytes(dir / "a-file", "not a folder");
    RunResult run = Zolmnu(dir, kNinesBackUpToA, {{"ZOL_DRIVE_A", dir / where}});
    EXPECT_EQ(run.status, kBackUpFailed) << run.out;
    EXPECT_TRUE(run.Shows("? a\nTHE NEW BACK-UP FAILED: DISK NOT READY (")) << run.out;
    EXPECT_TRUE(run.Shows(")\nWHAT IS ON DRIVE A: CANNOT BE READ")) << run.out;
    EXPECT_TRUE(run.Shows(kFailedGoodbye)) << run.out;
    std::string log = ReadFileBytes(dir / "C/BACKUP.LOG");
    EXPECT_NE(log.find(" TO DRIVE A:\n  THE NEW BACK-UP FAILED: DISK NOT READY ("),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\n  WHAT IS ON DRIVE A: CANNOT BE READ"), std::string::npos) << log;
    EXPECT_EQ(SetIn(dir / "C"), Today());
    EXPECT_EQ(ReadFileBytes(dir / "a-file"), "not a folder");
  }
}

// The case seen: a stick full after three files. The earlier set stays.
TEST(BackUpRun, AFullStickKeepsTheEarlierSet) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  SetFiles earlier = SetIn(dir / "A");
  std::string manifest = ReadFileBytes(dir / "A/MANIFEST.TXT");
  PutSet(dir / "C", Today());
  // PM$PARTS.DAT (1128 bytes) is the first file over the limit.
  RunResult run = Zolmnu(dir, kBackUpToA, {}, 1024);
  EXPECT_EQ(run.status, kBackUpFailed) << run.out;
  EXPECT_TRUE(
      run.Shows("COPIED PM$INDEX.DAT TO DRIVE A:\nTHE NEW BACK-UP FAILED: THE DISK IS "
                "FULL (cannot write "))
      << run.out;
  EXPECT_TRUE(run.Shows("PM$PARTS.DAT.NEW)\nTHE BACK-UP OF ")) << run.out;
  EXPECT_TRUE(run.Shows(" ON DRIVE A: IS KEPT\n\n" + std::string(kFailedGoodbye))) << run.out;
  EXPECT_EQ(SetIn(dir / "A"), earlier);
  EXPECT_EQ(ReadFileBytes(dir / "A/MANIFEST.TXT"), manifest);
  EXPECT_EQ(WholeSetProblem(dir / "A"), "");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "A")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names.size(), earlier.size() + 1) << "no file of the failed back-up is left";
  EXPECT_NE(ReadFileBytes(dir / "C/BACKUP.LOG").find("  THE NEW BACK-UP FAILED: THE DISK IS FULL"),
            std::string::npos);
}

// A mistyped drive letter at the start makes an empty data drive (its
// start writes the control record and nothing else); its back-up never
// replaces drive A's set of today's 7 records (1 equipment, 2 parts, 2
// index slots, 2 history records).
TEST(BackUpRun, AnEmptyDataDriveIsRefusedAndTheSetOnADoesNotChange) {
  TempDir dir;
  PutSet(dir / "C", Today());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  std::filesystem::copy(dir / "A", dir / "A.before");
  RunResult run = Zolmnu(dir, "\n22JUN91\nB\nq\n\na\n");
  EXPECT_EQ(run.status, kBackUpFailed) << run.out;
  EXPECT_TRUE(
      run.Shows("? a\nTHE BACK-UP IS REFUSED: DRIVE B HOLDS NO RECORD, DRIVE A: HOLDS 7 "
                "RECORD(S)\nTHE SET ON DRIVE A: IS KEPT; NOTHING ON IT WAS CHANGED\n\n" +
                std::string(kFailedGoodbye)))
      << run.out;
  EXPECT_EQ(FolderBytes(dir / "A"), FolderBytes(dir / "A.before"));
}

// The first size of a manifest made 20 digits long, beyond what 64 bits
// hold: as drive A's MANIFEST.TXT, as the MANIFEST.SWP of a back-up stopped
// while it put its set in place, as the RESTORE.SWP of a restore into C
// stopped so. Each is damage, said as such; no program crashes.
std::string WithTwentyDigitSize(const std::string& manifest) {
  size_t size = manifest.find("\nFILE ") + 6;
  return manifest.substr(0, size) + std::string(20, '9') +
         manifest.substr(manifest.find(' ', size));
}

TEST(DamagedManifest, ATwentyDigitSizeIsRefusedAsDamagedNeverACrash) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  const std::string damaged = WithTwentyDigitSize(ReadFileBytes(dir / "A/MANIFEST.TXT"));
  testing::WriteFileBytes(dir / "A/MANIFEST.TXT", damaged);
  std::map<std::string, std::string> c_before = FolderBytes(dir / "C");

  RunResult restore = Zolrestore(dir, {"A"});
  EXPECT_EQ(restore.status, 1) << restore.out;
  EXPECT_EQ(restore.out,
            "PROBLEM: MANIFEST.TXT: line 3 is not a file of the set\n"
            "THE SET IN A IS NOT RESTORED: 1 PROBLEM(S); NOTHING WAS CHANGED\n");
  RunResult check = RunWithin("zolcheck", "", dir.path(), {}, kDeadlineMs, -1, {"A"}, true);
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_TRUE(check.Shows("PROBLEM: MANIFEST.TXT: line 3 is not a file of the set\n")) << check.out;
  EXPECT_EQ(FolderBytes(dir / "C"), c_before);

  std::filesystem::rename(dir / "A/MANIFEST.TXT", dir / "A/MANIFEST.SWP");
  RunResult back_up = Zolmnu(dir, kBackUpToA);
  EXPECT_EQ(back_up.status, kBackUpFailed) << back_up.out;
  EXPECT_TRUE(
      back_up.Shows("? a\nTHE NEW BACK-UP FAILED: DISK MEDIA ERROR (A/MANIFEST.SWP is "
                    "damaged)\n"))
      << back_up.out;
  EXPECT_EQ(ReadFileBytes(dir / "A/MANIFEST.SWP"), damaged);

  std::filesystem::rename(dir / "A/MANIFEST.SWP", dir / "C/RESTORE.SWP");
  c_before = FolderBytes(dir / "C");
  RunResult start = Zolmnu(dir, "\n22JUN91\nC\n\nNO\n");
  EXPECT_EQ(start.status, 1) << start.out;
  EXPECT_TRUE(
      start.Shows("CONDITION #  72\nDAMAGED: C/RESTORE.SWP: line 3 is not a file of the set\n"))
      << start.out;
  EXPECT_EQ(FolderBytes(dir / "C"), c_before);
  // The back-up the trap's shutdown offers makes no set of files that may
  // be a mix of two.
  std::map<std::string, std::string> a_before = FolderBytes(dir / "A");
  RunResult trapped = Zolmnu(dir, "\n22JUN91\nC\n\n\na\n");
  EXPECT_EQ(trapped.status, 1) << trapped.out;
  EXPECT_TRUE(
      trapped.Shows("? a\nTHE NEW BACK-UP FAILED: DISK MEDIA ERROR (C/RESTORE.SWP is damaged)\n"))
      << trapped.out;
  EXPECT_EQ(FolderBytes(dir / "A"), a_before);
}

// With kill_at 0 the program runs to its end and its calls are just counted; with n from 1 up it
// is killed before call n. The counter file lies beside the drive folders, so it never shows up in
// a comparison of sets.
std::map<std::string, std::string> KillEnv(const TempDir& dir, long kill_at) {
  return {{"LD_PRELOAD", testing::ProgramPath("zol_kill_at_write.so")},
          {"ZOL_KILL_COUNTER", dir / "counter"},
          {"ZOL_KILL_AT", std::to_string(kill_at)},
          // The shim comes before the sanitizers' runtime in a sanitized build.
          {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

// Reads the counter and also removes it, so the next run counts from zero. The kill loops call it
// for the removal alone.
long CountedCalls(const TempDir& dir) {
  std::string bytes = ReadFileBytes(dir / "counter");
  uint64_t count = 0;
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) {
    // The lowest byte comes first: 2C 01 gives 44 + 1 x 256 = 300. The cast to unsigned char is
    // needed because a signed char of 80 hex or more would spread ones into the higher bytes.
    count |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  std::filesystem::remove(dir / "counter");
  return static_cast<long>(count);
}

// A kill just before each file-changing call of the shutdown's back-up:
// after the next back-up's tidying drive A holds the earlier whole set or
// the new one, and drive C is untouched.
TEST(BackUpRun, AKillBeforeEachFileChangeLeavesAWholeSet) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  const std::string earlier = ReadFileBytes(dir / "A/MANIFEST.TXT");
  PutSet(dir / "C", Today());
  // The copy takes the files directly in the folder and no subfolders, which is enough for a flat
  // set.
  std::filesystem::copy(dir / "A", dir / "A.earlier");
  std::filesystem::copy(dir / "C", dir / "C.today");
  ASSERT_EQ(Zolmnu(dir, kNinesBackUpToA, KillEnv(dir, 0)).status, 0);
  long calls = CountedCalls(dir);
  // Guards against a shim that was not loaded: with no calls counted the loop would have no rounds
  // to test.
  ASSERT_GT(calls, 15);
  int earlier_seen = 0, new_seen = 0;
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("kill at call " + std::to_string(n));
    // Each round starts from the earlier set, since the counting run and previous rounds may have
    // left the new one.
    std::filesystem::remove_all(dir / "A");
    std::filesystem::copy(dir / "A.earlier", dir / "A");
    RunResult run = Zolmnu(dir, kNinesBackUpToA, KillEnv(dir, n));
    CountedCalls(dir);
    // 128 + 9 = 137. A status of 0 would mean that this run made fewer calls than the counted one.
    EXPECT_EQ(run.status, 128 + SIGKILL) << run.out;
    // Does the tidying directly instead of running another back-up, which would replace the very
    // set to be examined.
    TidySetPlace(PosixFileSystem(), BackUpPlace(dir / "A"));
    EXPECT_EQ(WholeSetProblem(dir / "A"), "");
    SetFiles on_a = SetIn(dir / "A");
    if (ReadFileBytes(dir / "A/MANIFEST.TXT") == earlier) {
      EXPECT_EQ(on_a, Plant().Files());
      ++earlier_seen;
    } else {
      EXPECT_EQ(on_a, Today());
      ++new_seen;
    }
    EXPECT_EQ(SetIn(dir / "C"), SetIn(dir / "C.today"));
  }
  // Both outcomes must occur, which shows that the kills fell on either side of the moment the new
  // set takes over.
  EXPECT_GT(earlier_seen, 0);
  EXPECT_GT(new_seen, 0);
  std::printf("back-up kill points: %ld (%d left the earlier set, %d the new one)\n", calls,
              earlier_seen, new_seen);
}

// SIGINT, SIGTERM and SIGHUP after delays spread over the back-up of a
// data set of the system's full size (25 MB), drive A holding the small
// plant's set: every stop ends the run with status 130, drive A holding the
// earlier set whole or, when the stop came after the new set's commit, the
// new one; a run that ended 0 had its new set whole before the signal.
TEST(BackUpStop, AStopSignalDuringTheBackUpEndsItWithTheEarlierSetWhole) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  std::filesystem::rename(dir / "A", dir / "A.earlier");
  std::filesystem::remove_all(dir / "C");
  std::string command =
      "timeout 120 " + testing::ProgramPath("zoldataset") + " " + (dir / "C") + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const SetFiles full = SetIn(dir / "C");
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  int step = std::max(1, 20 / testing::SweepScale());
  int stopped = 0, earlier_kept = 0;
  long slowest_ms = 0;
  for (int delay = 0, i = 0; delay <= 200; delay += step, ++i) {
    SCOPED_TRACE("signal " + std::to_string(signals[i % 3]) + " " + std::to_string(delay) +
                 " ms after the diskette's letter was read");
    std::filesystem::remove_all(dir / "A");
    std::filesystem::copy(dir / "A.earlier", dir / "A");
    LiveProgram program("zolmnu", dir.path());
    program.Send(kNinesBackUpToA);
    ASSERT_TRUE(program.WaitFor("WILL BE OVERWRITTEN   ? a\n")) << program.out();
    if (delay > 0) ::poll(nullptr, 0, delay);
    auto sent = std::chrono::steady_clock::now();
    ::kill(program.pid(), signals[i % 3]);
    int status = program.Finish();
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - sent)
                                    .count());
    EXPECT_EQ(WholeSetProblem(dir / "A"), "");
    bool earlier = SetIn(dir / "A") == Plant().Files();
    EXPECT_TRUE(earlier || SetIn(dir / "A") == full);
    if (status == 0) {
      // The signal came once the back-up was over, on the way out.
      EXPECT_FALSE(earlier);
      continue;
    }
    EXPECT_EQ(status, 130) << program.out();
    EXPECT_LT(ms, 5000) << "the stop took its time";
    slowest_ms = std::max(slowest_ms, ms);
    ++stopped;
    if (earlier) ++earlier_kept;
  }
  EXPECT_GT(earlier_kept, 0) << "no stop came before the new set's commit";
  std::printf(
      "back-up stops: %d ended with 130 (%d keeping the earlier set), the slowest %ld ms after "
      "its signal\n",
      stopped, earlier_kept, slowest_ms);
}

TEST(RestoreRun, ExitStatusesAndWhatIsSaid) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  PutSet(dir / "C", Today());

  RunResult missing = Zolrestore(dir, {"Q"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "zolrestore: there is no folder Q\n");
  RunResult usage = Zolrestore(dir, {});
  EXPECT_EQ(usage.status, 64);

  {
    LiveProgram first("zolmnu", dir.path());
    first.Send("\n22JUN91\nC\n");
    ASSERT_TRUE(first.WaitFor(kMainMenuShown)) << first.out();
    RunResult busy = Zolrestore(dir, {"A"});
    EXPECT_EQ(busy.status, 2);
    EXPECT_EQ(busy.out,
              "zolrestore: THE PM FILES IN C ARE IN USE BY ANOTHER OPERATOR; RESTORE WHEN NO ONE "
              "WORKS ON THEM\n");
    first.Send("Q\nNO\n");
    EXPECT_EQ(first.Finish(), 0);
  }
  SetFiles today = SetIn(dir / "C");

  std::string parts = ReadFileBytes(dir / "A/PM$PARTS.DAT");
  parts[600] ^= 0x20;
  testing::WriteFileBytes(dir / "A/PM$PARTS.DAT", parts);
  RunResult damaged = Zolrestore(dir, {"A"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out,
            "PROBLEM: PM$PARTS.DAT: its bytes differ from those the manifest names (SHA-256)\n"
            "THE SET IN A IS NOT RESTORED: 1 PROBLEM(S); NOTHING WAS CHANGED\n");
  EXPECT_EQ(SetIn(dir / "C"), today);
  EXPECT_FALSE(testing::FileExists(dir / "C/BEFORE-RESTORE"));
  parts[600] ^= 0x20;
  testing::WriteFileBytes(dir / "A/PM$PARTS.DAT", parts);

  RunResult restored = Zolrestore(dir, {"a:"});
  EXPECT_EQ(restored.status, 0) << restored.out;
  EXPECT_TRUE(restored.Shows("RESTORED 5 FILE(S) INTO C: THE SET OF ")) << restored.out;
  std::string kept = OnlyKeptSet(dir);
  EXPECT_TRUE(restored.Shows("THE FILES REPLACED ARE KEPT IN " + kept +
                             "; TO UNDO THIS RESTORE: zolrestore " + kept + "\n"))
      << restored.out;
  EXPECT_EQ(SetIn(dir / "C"), SetIn(dir / "A"));
  EXPECT_EQ(Zolmnu(dir, "\n22JUN91\nC\nq\nno\n").status, 0);
  EXPECT_TRUE(CheckDataFolder(dir / "C").consistent());

  // Again: drive C holds that set already; nothing changes, the kept set
  // of today's files included.
  std::map<std::string, std::string> before_again = FolderBytes(dir / "C");
  RunResult again = Zolrestore(dir, {"A"});
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(again.Shows("THE FILES IN C ARE ALREADY THE SET OF ")) << again.out;
  EXPECT_TRUE(again.Shows(" IN A, BYTE FOR BYTE; NOTHING WAS CHANGED\n")) << again.out;
  EXPECT_EQ(FolderBytes(dir / "C"), before_again);

  RunResult undone = Zolrestore(dir, {kept});
  EXPECT_EQ(undone.status, 0) << undone.out;
  EXPECT_EQ(SetIn(dir / "C"), today) << "byte for byte";
  EXPECT_EQ(SetIn(dir / kept), today) << "a kept set is never replaced";
}

// zolcheck A and zolrestore A apply one rule to a set: every data file in
// its folder is named by its manifest, every one named is there and
// matches. Drive C holds a trade table that the set (made from a drive
// that never had one) lacks.
TEST(RestoreRun, ZolcheckAndZolrestoreTakeAndRefuseTheSameSets) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
    std::string problem;  // "" : a whole set
  };
  const Case cases[] = {
      {"the set as made, without a trade table", [](const TempDir&) {}, ""},
      {"an extra .DAT",
       [](const TempDir& dir) {
         testing::WriteFileBytes(dir / "A/PM$TRADE.DAT", std::string(10, ' '));
       },
       "PROBLEM: PM$TRADE.DAT: not a file of the set its manifest names\n"},
      {"a file left out of the manifest",
       [](const TempDir& dir) {
         std::string manifest = ReadFileBytes(dir / "A/MANIFEST.TXT");
         size_t line = manifest.find("PM$HISTY.DAT\n");
         size_t start = manifest.rfind("FILE ", line);
         manifest.erase(start, line + 13 - start);
         manifest.replace(manifest.find("END OF SET: 5 FILES"), 19, "END OF SET: 4 FILES");
         testing::WriteFileBytes(dir / "A/MANIFEST.TXT", manifest);
       },
       "PROBLEM: PM$HISTY.DAT: not a file of the set its manifest names\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    PutSet(dir / "C", Plant().Files());
    ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
    testing::WriteFileBytes(dir / "C/PM$TRADE.DAT", std::string(10, ' '));
    c.change(dir);
    SetFiles on_c = SetIn(dir / "C");
    RunResult check = RunWithin("zolcheck", "", dir.path(), {}, kDeadlineMs, -1, {"A"}, true);
    RunResult restore = Zolrestore(dir, {"A"});
    if (c.problem.empty()) {
      EXPECT_EQ(check.status, 0) << check.out;
      EXPECT_EQ(restore.status, 0) << restore.out;
      EXPECT_EQ(SetIn(dir / "C"), Plant().Files()) << "no trade table, as in the set";
      continue;
    }
    EXPECT_EQ(check.status, 1) << check.out;
    EXPECT_TRUE(check.Shows(c.problem)) << check.out;
    EXPECT_EQ(restore.status, 1) << restore.out;
    EXPECT_EQ(restore.out,
              c.problem + "THE SET IN A IS NOT RESTORED: 1 PROBLEM(S); NOTHING WAS CHANGED\n");
    EXPECT_EQ(SetIn(dir / "C"), on_c);
  }
}

// A kill just before each file-changing call of zolrestore: the next start
// of zolmnu finds the old files or the restored ones, whole, and the kept
// set is whole beside them.
TEST(RestoreRun, AKillBeforeEachFileChangeLeavesTheOldOrTheRestoredFiles) {
  TempDir dir;
  PutSet(dir / "C", Plant().Files());
  ASSERT_EQ(Zolmnu(dir, kBackUpToA).status, 0);
  PutSet(dir / "C", Today());
  std::filesystem::copy(dir / "C", dir / "C.today");
  const SetFiles today = SetIn(dir / "C"), backed_up = SetIn(dir / "A");
  ASSERT_EQ(Zolrestore(dir, {"A"}, KillEnv(dir, 0)).status, 0);
  long calls = CountedCalls(dir);
  ASSERT_GT(calls, 15);
  int old_seen = 0, restored_seen = 0;
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("kill at call " + std::to_string(n));
    std::filesystem::remove_all(dir / "C");
    std::filesystem::copy(dir / "C.today", dir / "C");
    RunResult run = Zolrestore(dir, {"A"}, KillEnv(dir, n));
    CountedCalls(dir);
    EXPECT_EQ(run.status, 128 + SIGKILL) << run.out;
    ASSERT_EQ(Zolmnu(dir, "\n22JUN91\nC\nq\nno\n").status, 0);
    SetFiles on_c = SetIn(dir / "C");
    EXPECT_TRUE(CheckDataFolder(dir / "C").consistent());
    if (on_c == today) {
      ++old_seen;
    } else {
      EXPECT_EQ(on_c, backed_up);
      EXPECT_EQ(WholeSetProblem(dir / OnlyKeptSet(dir)), "");
      EXPECT_EQ(SetIn(dir / OnlyKeptSet(dir)), today);
      ++restored_seen;
    }
    // The next zolrestore does the restore or finds it done, and leaves
    // nothing else behind: today's files kept once, whole.
    RunResult again = Zolrestore(dir, {"A"});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(SetIn(dir / "C"), backed_up);
    EXPECT_EQ(again.Shows("NOTHING WAS CHANGED"), on_c != today) << again.out;
    EXPECT_EQ(SetIn(dir / OnlyKeptSet(dir)), today);
    EXPECT_EQ(WholeSetProblem(dir / OnlyKeptSet(dir)), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "C")) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names.size(), backed_up.size() + 2) << "the set, BACKUP.LOG and BEFORE-RESTORE";
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(restored_seen, 0);
  std::printf("restore kill points: %ld (%d left the old files, %d the restored ones)\n", calls,
              old_seen, restored_seen);
}

}  // namespace
}  // namespace zol
