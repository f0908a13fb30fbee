// zolmnu from its start to its main menu, the hand-overs and the shutdown,
// run as whole programs in line mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// Ends at the "?" without the blank after it: line mode drops that blank when the answer is empty,
// so a search for this text finds answered and unanswered prompts alike.
constexpr const char* kMainMenuPrompt = "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ?";
constexpr const char* kDatePrompt =
    "ENTER TODAY'S DATE IN DDMMMYY FORMAT (7AR) - EXAMPLE:  22JUN91   ?";
constexpr const char* kGoodbye = "THANK YOU FOR WORKING WITH ME!";

// Each search resumes one character after the last hit, so overlapping hits count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(StartupTest, FreshFolderCreatesTheFilesAndTheControlRecord) {
  TempDir dir;
  // One line for each question: Enter at the welcome screen, the date (small letters will do), the
  // drive, the main menu option, and "no" to the back-up. No ZOL_DRIVE_C is given, so drive C is
  // the folder C under the test's own folder.
  RunResult r = RunProgram("zolmnu", "\n22jun91\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* name : {"PM$PARTS.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT"}) {
    EXPECT_EQ(ReadFileBytes(dir / "C/" + name), "") << name;
  }
  std::string control = ReadFileBytes(dir / "C/PM$CNTRL.DAT");
  ASSERT_EQ(control.size(), 33u);
  // The low byte comes first: 0xE8 + 0x03 * 256 = 232 + 768 = 1000.
  EXPECT_EQ(control.substr(26, 2), "\xE8\x03");  // last work order number 1000
  // The length has to be given: without it the string would end before its zero byte and hold one
  // byte instead of two.
  EXPECT_EQ(control.substr(28, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(control.substr(32, 1), "T");
  EXPECT_TRUE(r.Shows(kMainMenuPrompt + std::string(" q\n")));
  EXPECT_TRUE(r.Shows(kGoodbye));
}

// Every line of a run from the welcome screen to the goodbye, as line mode
// shows it: "\f" for each clear, trailing blanks dropped, each answer after
// its prompt and "? ".
TEST(StartupTest, ScreensFromTheWelcomeToTheGoodbye) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = {
      "\f",
      "",
      "",
      "                                WELCOME TO THE",
      "              AUTOMATED PREVENTIVE MAINTENANCE MANAGEMENT SYSTEM",
      "                                 Version  2.1",
      "",
      "",
      "",
      "   TRACKING THE INSPECTION, LUBRICATION & REPLACEMENT OF EQUIPMENT COMPONENTS"};
  expected.insert(expected.end(), 15, "");  // lines 10 to 24
  // Line 25: the one prompt without "? "; Enter alone answers it.
  expected.push_back("                     HIT 'ENTER' KEY TO FIRE UP THE PM SYSTEM");
  expected.insert(
      expected.end(),
      {"\f",
       "",
       "       IMPORTANT NOTE: COMMAS ,,,,, ARE NEVER ACCEPTED BY THE PM SYSTEM",
       "",
       "",
       "",
       "",
       "",
       "ENTER TODAY'S DATE IN DDMMMYY FORMAT (7AR) - EXAMPLE:  22JUN91   ? 22JUN91",
       "\f",
       "",
       "IT IS RECOMMENDED THAT PROGRAMS AND DATA FILES BE HOUSED ON DRIVE C",
       "",
       "INPUT DRIVE LETTER WHERE PROGRAMS AND DATA FILES ARE LOCATED:   ? C",
       "\f",
       "",
       "MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU  MAIN MENU",
       std::string(80, '_'),
       "",
       "                GO TO (E)QUIPMENT MENU. . . . . . . . . . type E",
       "",
       "                GO TO (P)ARTS MENU. . . . . . . . . . . . type P",
       "",
       "                GO TO (R)EPORTS MENU. . . . . . . . . . . type R",
       "",
       "                (W)ORKORDER TICKET DATA ENTRY . . . . . . type W",
       "",
       "                (Q)UIT AND RETURN TO DOS. . . . . . . . . type Q",
       "",
       "",
       "TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ? q",
       "\f",
       "",
       "ALL FILES SHOULD BE BACKED-UP AFTER RUNNING THE PREVENTIVE MAINTENANCE SYSTEM",
       ""});
  // 80 face symbols (code 1), U+263A in UTF-8.
  std::string faces;
  // Three bytes for each symbol: the line is 80 columns wide but 240 bytes long.
  for (int i = 0; i < 80; ++i) faces += "\xE2\x98\xBA";
  expected.insert(
      expected.end(),
      {faces, "", "TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP PROCEDURE? no", "",
       "PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY", "",
       "THANK YOU FOR WORKING WITH ME!"});
  // Empty lines after the goodbye are cut off before the comparison, so their number is left open.
  // Empty lines anywhere else must match.
  std::vector<std::string> lines = r.Lines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  EXPECT_EQ(lines, expected);
}

TEST(StartupTest, ExistingControlRecordIsKept) {
  TempDir dir;
  std::string control(33, '\0');
  // Low byte first again: 0xD2 + 0x04 * 256 = 210 + 1024 = 1234. The number and the letter P below
  // differ from the 1000 and T of a fresh record, so a record written anew would show.
  control[26] = static_cast<char>(0xD2);  // 1234
  control[27] = 0x04;
  control[32] = 'P';
  ASSERT_TRUE(std::filesystem::create_directories(dir / "C"));
  // Bytes 28 and 29 now hold 1, as they do in the record that a first start writes.
  control[28] = 1;
  testing::WriteFileBytes(dir / "C/PM$CNTRL.DAT", control);
  RunResult r = RunProgram("zolmnu", "\n22jun91\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$CNTRL.DAT"), control);
}

TEST(StartupTest, WrongDatesAreRefusedWithTheirMessages) {
  TempDir dir;
  // Three answers to be refused (a day that February lacks, an empty one, an unknown month), then
  // one that is taken. A change in what is refused would shift every later answer to the wrong
  // question.
  RunResult r = RunProgram("zolmnu", "\n31FEB91\n\n22XYZ91\n01JAN00\nC\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  auto lines = r.Lines();
  // Gives the index of the first line equal to the whole text, or the number of lines if there is
  // none.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  long first = at(std::string(kDatePrompt) + " 31FEB91");
  // Without the prompt line, first is the number of lines, and the test has to stop here before it
  // reads past the end.
  ASSERT_LT(first + 3, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[first + 1], "INCORRECT DD DAY ENTERED");
  EXPECT_EQ(lines[first + 2], "DATE INPUT ERROR; PLEASE RE-ENTER");
  EXPECT_EQ(lines[first + 3], "\a");  // the beep, then the empty line
  long empty = at(std::string(kDatePrompt));
  // An empty answer gets the general message straight away, with no line about the day or the
  // month before it.
  EXPECT_EQ(lines[empty + 1], "DATE INPUT ERROR; PLEASE RE-ENTER");
  long month = at(std::string(kDatePrompt) + " 22XYZ91");
  EXPECT_EQ(lines[month + 1], "INCORRECT MM MONTH ENTERED");
  // 01JAN00 is 1 January 2000, accepted: the drive question follows.
  EXPECT_TRUE(r.Shows("INPUT DRIVE LETTER WHERE PROGRAMS AND DATA FILES ARE LOCATED:   ? C\n"));
  // One for each refused answer; 01JAN00 adds none.
  EXPECT_EQ(Count(r.out, "DATE INPUT ERROR; PLEASE RE-ENTER"), 3u);
}

TEST(StartupTest, HandOverToTheReportsAndBack) {
  TempDir dir;
  // The reports menu takes the empty answer; "q" is read by zolmnu again.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nr\n\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Shows("\nLINKING TO REPORTS SUB-SYSTEM\n"));
  // The welcome and the date question come once only, since the way back leads straight to the
  // main menu. Its prompt shows twice: answered with "r" before the hand-over and with "q" after
  // it.
  EXPECT_EQ(Count(r.out, "WELCOME TO THE"), 1u);
  EXPECT_EQ(Count(r.out, kDatePrompt), 1u);
  EXPECT_EQ(Count(r.out, kMainMenuPrompt), 2u);
  EXPECT_TRUE(r.Shows(kGoodbye));
}

// Both hand-overs come back to the main menu with today's date kept: a
// purchase date one day later is refused, today's is taken.
TEST(StartupTest, HandOversKeepTodaysDate) {
  struct Case {
    const char* answer;
    const char* linking;
  };
  for (Case c : {Case{"w", "LINKING TO WORKORDER UPDATE MODULE"},
                 Case{"r", "LINKING TO REPORTS SUB-SYSTEM"}}) {
    SCOPED_TRACE(c.answer);
    TempDir dir;
    // The empty answer leaves zolwot or zolrpt; then an equipment add.
    RunResult r = RunProgram("zolmnu",
                             std::string("\n22JUN91\nC\n") + c.answer +
                                 "\n\ne\na\neq1\n\n\n\n\n\n\n23JUN91\n22JUN91\n\n\nq\nno\n",
                             dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Shows(std::string("\f\n") + c.linking + "\n"));
    EXPECT_EQ(Count(r.out, "WELCOME TO THE"), 1u);
    // As numbers, 23JUN91 is 91174 and today 91173. The refusal shows that zolmnu still knew the
    // date after the other program had ended, without asking for it again.
    EXPECT_TRUE(r.Shows("? 23JUN91\nDATE ENTERED IS GREATER THAN TODAY'S DATE ???\n"));
    // 22JUN91 stored as the single 91173: 80 12 B2 47.
    std::string equipment = ReadFileBytes(dir / "C/PM$EQUIP.DAT");
    // The length of one equipment record: the refused date added no record of its own.
    ASSERT_EQ(equipment.size(), 214u);
    // The purchase date is a four-byte single with its low byte first, so the bytes read
    // 0x47B21280: exponent 16 and mantissa 0xB21280, which is 11670144 / 128 = 91173.
    EXPECT_EQ(equipment.substr(200, 4), "\x80\x12\xB2\x47");
  }
}

TEST(StartupTest, UnknownMenuAnswers) {
  TempDir dir;
  // "EQ" is refused and the first empty line answers the prompt to proceed. The second empty line
  // is itself a wrong option, and the third answers the prompt that follows it. That makes two
  // messages before "q".
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nEQ\n\n\n\nq\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      Count(r.out,
            "\nOPTION INPUT ERROR; PLEASE ENTER AGAIN\n\aHIT ENTER/RETURN KEY TO PROCEED: ?\n"),
      2u);
}

TEST(StartupTest, EndOfInputEndsWithStatus3) {
  TempDir dir;
  // The input stops where the main menu asks for its option.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n", dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("end of input"), std::string::npos);
  // The control record is written before the menu is shown, so it is whole although the run was
  // cut short.
  EXPECT_EQ(ReadFileBytes(dir / "C/PM$CNTRL.DAT").size(), 33u);
}

TEST(StartupTest, NinesAtTheDatePromptShutDownWithoutOpeningFiles) {
  TempDir dir;
  // No drive letter follows the nines: the shutdown comes before the drive question, and "no"
  // already answers the back-up question.
  RunResult r = RunProgram("zolmnu", "\n9999999\nno\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.Shows("TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP PROCEDURE? no\n"));
  EXPECT_TRUE(r.Shows(kGoodbye));
  EXPECT_FALSE(FileExists(dir / "C/PM$CNTRL.DAT"));
}

TEST(StartupTest, OtherProgramsStartedByHandTouchNothing) {
  for (const char* program : {"zolrpt", "zolwot"}) {
    // A new folder for each program, so nothing left by the first can be taken for the work of the
    // second.
    TempDir dir;
    RunResult r = RunProgram(program, "", dir.path());
    EXPECT_EQ(r.status, 2) << program;
    EXPECT_NE(r.err.find("zolmnu"), std::string::npos);
    EXPECT_FALSE(FileExists(dir / "C"));
  }
}

TEST(StartupTest, UnknownDriveGoesThroughTheTrapToTheShutdown) {
  TempDir dir;
  // Here "Q" answers the drive question, not the menu. The empty line after it answers the trap's
  // prompt, and "no" the back-up question.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nQ\n\nno\n", dir.path());
  // The shutdown runs to its goodbye, yet the status still tells that an error led there.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.Shows(
      "\a\a\aDISK NOT READY\n\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  71\n"));
  EXPECT_TRUE(r.Shows(kGoodbye));
}

TEST(StartupTest, DiskFullAtStartShowsTheTrapThenTheShutdown) {
  TempDir dir;
  // As with the unknown drive, the empty line is for the trap and "no" for the back-up: an error
  // during the start leads to the shutdown and never reaches the main menu.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n\nno\n", dir.path(), {}, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(
      r.Shows("*************************  DISK FULL\n\n"
              "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"
              "HIT THE ENTER KEY TO PROCEED?\n"));
  EXPECT_TRUE(r.Shows("ALL FILES SHOULD BE BACKED-UP"));
}

// A data file's name that leads elsewhere (a link) or to no regular file is
// refused with condition 70 before anything is written through it.
TEST(StartupTest, ADataFileThatIsALinkOrNoRegularFileIsRefused) {
  struct Case {
    const char* name;
    bool link;  // otherwise a folder under the file's name
  };
  const Case cases[] = {{"parts file a link", true}, {"parts file a folder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "C").c_str(), 0755), 0);
    std::string parts = dir / "C/PM$PARTS.DAT";
    if (c.link) {
      // The link's target does not exist. Opening the parts file for writing through the link
      // would create it, which the last check of the loop would notice.
      ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), parts.c_str()), 0);
    } else {
      ASSERT_EQ(::mkdir(parts.c_str(), 0755), 0);
    }
    RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n\nno\n", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.Shows("\a\a\a\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  70\n"
                "NOT A DATA FILE: C/PM$PARTS.DAT\n"))
        << r.out;
    EXPECT_FALSE(FileExists(dir / "elsewhere")) << "nothing created where the link leads";
  }
}

TEST(ShutdownTest, BackUpAnswers) {
  TempDir dir;
  // "N" means yes; "c" is refused; "b" copies.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nN\nc\nb\n", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      r.Shows("NOTE ALL CURRENT FILES ON THE DISKETTE WILL BE OVERWRITTEN   ? c\n\n\a"
              "PLEASE ENTER EITHER DRIVE 'A' OR DRIVE 'B'\n"));
  for (const char* name : {"PM$CNTRL.DAT", "PM$EQUIP.DAT", "PM$INDEX.DAT", "PM$PARTS.DAT"}) {
    // Checked apart from the contents, because the data files of a fresh folder are empty and
    // equal bytes alone would say little about a copy.
    EXPECT_TRUE(FileExists(dir / "B/" + name)) << name;
    EXPECT_EQ(ReadFileBytes(dir / "B/" + name), ReadFileBytes(dir / "C/" + name)) << name;
  }
  EXPECT_NE(ReadFileBytes(dir / "C/BACKUP.LOG").find("PM$CNTRL.DAT"), std::string::npos);
  EXPECT_TRUE(r.Shows(
      "\nPM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY\n\nTHANK YOU FOR WORKING WITH ME!\n"));
}

TEST(ShutdownTest, BackUpGoesToTheConfiguredFolder) {
  TempDir dir, diskette;
  // The empty answer to the back-up question also means yes; "a" then names the drive, whose
  // folder the environment sets.
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\n\na\n", dir.path(),
                           {{"ZOL_DRIVE_A", diskette.path()}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFileBytes(diskette / "PM$CNTRL.DAT").size(), 33u);
  // With no variable set, a drive's folder lies under the test's folder, as B does in the test
  // above. Once one is set, nothing may land there.
  EXPECT_FALSE(FileExists(dir / "A/PM$CNTRL.DAT"));
}

TEST(ShutdownTest, NoInLowerCaseSkipsTheBackUp) {
  TempDir dir;
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path());
  // The back-up ends before its drive question, so neither diskette folder may receive a file.
  EXPECT_FALSE(r.Shows("TYPE LETTER OF DRIVE"));
  EXPECT_FALSE(FileExists(dir / "A/PM$CNTRL.DAT"));
  EXPECT_FALSE(FileExists(dir / "B/PM$CNTRL.DAT"));
}

}  // namespace
}  // namespace zol
