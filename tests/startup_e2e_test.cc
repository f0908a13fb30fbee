// zolmnu from its start to its main menu, the hand-overs and the shutdown,
// run as whole programs in line mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

constexpr const char* kMainMenuPrompt = "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ?";
constexpr const char* kDatePrompt =
    "ENTER TODAY'S DATE IN DDMMMYY FORMAT (7AR) - EXAMPLE:  22JUN91   ?";
constexpr const char* kGoodbye = "THANK YOU FOR WORKING WITH ME!";

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(StartupTest, FreshFolderCreatesTheFilesAndTheControlRecord) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22jun91\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* name : {"PM$PARTS.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT"}) {
    EXPECT_EQ(ReadFileBytes(dir / "C/" + name), "") << name;
  }
  std::string control = ReadFileBytes(dir / "C/PM$CNTRL.DAT");
  ASSERT_EQ(control.size(), 33u);
  EXPECT_EQ(control.substr(26, 2), "\xE8\x03");  // last work order number 1000
  EXPECT_EQ(control.substr(28, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(control.substr(32, 1), "T");
  EXPECT_TRUE(r.Shows(kMainMenuPrompt + std::string(" q\n")));
  EXPECT_TRUE(r.Shows(kGoodbye));
}

TEST(StartupTest, ExistingControlRecordIsKept) {
  TempDir dir;
  std::string control(33, '\0');
  control[26] = static_cast<char>(0xD2);  // 1234
  control[27] = 0x04;
  control[32] = 'P';
  ASSERT_EQ(::system(("mkdir -p " + (dir / "C")).c_str()), 0);
  control[28] = 1;
  testing::WriteFileBytes(dir / "C/PM$CNTRL.DAT", control);
  RunResult r = RunProgram("zolmnu", "\n22jun91\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$CNTRL.DAT"), control);
}

TEST(StartupTest, WrongDatesAreRefusedWithTheirMessages) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n31FEB91\n\n22XYZ91\n01JAN00\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  auto lines = r.Lines();
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  long first = at(std::string(kDatePrompt) + " 31FEB91");
  ASSERT_LT(first + 3, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[first + 1], "INCORRECT DD DAY ENTERED");
  EXPECT_EQ(lines[first + 2], "DATE INPUT ERROR; PLEASE RE-ENTER");
  EXPECT_EQ(lines[first + 3], "\a");  // the beep, then the empty line
  long empty = at(std::string(kDatePrompt));
  EXPECT_EQ(lines[empty + 1], "DATE INPUT ERROR; PLEASE RE-ENTER");
  long month = at(std::string(kDatePrompt) + " 22XYZ91");
  EXPECT_EQ(lines[month + 1], "INCORRECT MM MONTH ENTERED");
  // 01JAN00 is 1 January 2000, accepted: the drive question follows.
  EXPECT_TRUE(r.Shows("INPUT DRIVE LETTER WHERE PROGRAMS AND DATA FILES ARE LOCATED:   ? C\n"));
  EXPECT_EQ(Count(r.out, "DATE INPUT ERROR; PLEASE RE-ENTER"), 3u);
}

TEST(StartupTest, HandOverToTheReportsAndBack) {
  TempDir dir;
  // The reports menu takes the empty answer; "q" is read by zolmnu again.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nr\n\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Shows("\nLINKING TO REPORTS SUB-SYSTEM\n"));
  EXPECT_EQ(Count(r.out, "WELCOME TO THE"), 1u);
  EXPECT_EQ(Count(r.out, kDatePrompt), 1u);
  EXPECT_EQ(Count(r.out, kMainMenuPrompt), 2u);
  EXPECT_TRUE(r.Shows(kGoodbye));
}

TEST(StartupTest, UnknownMenuAnswers) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nEQ\n\n\n\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Count(r.out, "\nOPTION INPUT ERROR; PLEASE ENTER AGAIN\n\aHIT ENTER/RETURN KEY TO PROCEED: ?\n"),
            2u);
}

TEST(StartupTest, EndOfInputEndsWithStatus3) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n", dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("end of input"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$CNTRL.DAT").size(), 33u);
}

TEST(StartupTest, NinesAtTheDatePromptShutDownWithoutOpeningFiles) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n9999999\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.Shows("TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP PROCEDURE? no\n"));
  EXPECT_TRUE(r.Shows(kGoodbye));
  EXPECT_FALSE(FileExists(dir / "C/PM$CNTRL.DAT"));
}

TEST(StartupTest, OtherProgramsStartedByHandTouchNothing) {
  for (const char* program : {"zolrpt", "zolwot"}) {
    TempDir dir;
    RunResult r = RunProgram(program, "", dir.path());
    EXPECT_EQ(r.status, 2) << program;
    EXPECT_NE(r.err.find("zolmnu"), std::string::npos);
    EXPECT_FALSE(FileExists(dir / "C"));
  }
}

TEST(StartupTest, UnknownDriveGoesThroughTheTrapToTheShutdown) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nQ\n\nno\n", dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.Shows("\a\a\aDISK NOT READY\n\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  71\n"));
  EXPECT_TRUE(r.Shows(kGoodbye));
}

TEST(StartupTest, DiskFullAtStartShowsTheTrapThenTheShutdown) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n\nno\n", dir.path(), {}, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.Shows("*************************  DISK FULL\n\n"
                      "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"
                      "HIT THE ENTER KEY TO PROCEED?\n"));
  EXPECT_TRUE(r.Shows("ALL FILES SHOULD BE BACKED-UP"));
}

TEST(ShutdownTest, BackUpAnswers) {
  TempDir dir;
  // "N" means yes; "c" is refused; "b" copies.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nN\nc\nb\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Shows("NOTE ALL CURRENT FILES ON THE DISKETTE WILL BE OVERWRITTEN   ? c\n\n\a"
                      "PLEASE ENTER EITHER DRIVE 'A' OR DRIVE 'B'\n"));
  for (const char* name : {"PM$CNTRL.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT", "PM$PARTS.DAT"}) {
    EXPECT_TRUE(FileExists(dir / "B/" + name)) << name;
    EXPECT_EQ(ReadFileBytes(dir / "B/" + name), ReadFileBytes(dir / "C/" + name)) << name;
  }
  EXPECT_NE(ReadFileBytes(dir / "C/BACKUP.LOG").find("PM$CNTRL.DAT"), std::string::npos);
  EXPECT_TRUE(r.Shows("\nPM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY\n\nTHANK YOU FOR WORKING WITH ME!\n"));
}

TEST(ShutdownTest, BackUpGoesToTheConfiguredFolder) {
  TempDir dir, diskette;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\n\na\n", dir.path(),
                           {{"ZOL_DRIVE_A", diskette.path()}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFileBytes(diskette / "PM$CNTRL.DAT").size(), 33u);
  EXPECT_FALSE(FileExists(dir / "A/PM$CNTRL.DAT"));
}

TEST(ShutdownTest, NoInLowerCaseSkipsTheBackUp) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path());
  EXPECT_FALSE(r.Shows("TYPE LETTER OF DRIVE"));
  EXPECT_FALSE(FileExists(dir / "A/PM$CNTRL.DAT"));
  EXPECT_FALSE(FileExists(dir / "B/PM$CNTRL.DAT"));
}

}  // namespace
}  // namespace zol
