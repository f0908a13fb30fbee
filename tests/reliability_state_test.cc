// What a program takes from outside before it trusts it: the shared state
// handed over in the environment, and the names of the data files on the
// drive. A state no start-up can have produced makes zolrpt and zolwot say
// the one line of a program started by hand (nothing opened, exit 2), and
// zolmnu start from its welcome screen; a data file's name taken by a
// folder is named under the trap's lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "run/handover.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// As zolmnu hands it over on 22JUN91, drive C.
SharedState HandedOver() {
  SharedState s;
  s.today = 91173;
  s.today_month = 6;
  s.today_day = 22;
  s.today_year = 91;
  s.start_flag = 1;
  s.drive_letter = 'C';
  return s;
}

struct Forgery {
  const char* name;
  std::string text;  // ZOL_SHARED_STATE
};

std::string With(void (*change)(SharedState&)) {
  SharedState s = HandedOver();
  change(s);
  return EncodeSharedState(s);
}

std::vector<Forgery> Forgeries() {
  return {
      {"NaN today",
       With([](SharedState& s) { s.today = std::numeric_limits<float>::quiet_NaN(); })},
      {"today of no date (day 366 of 1991)", With([](SharedState& s) { s.today = 91366; })},
      {"today a part of a day", With([](SharedState& s) { s.today = 91173.5f; })},
      {"today negative", With([](SharedState& s) { s.today = -91173; })},
      {"no today", With([](SharedState& s) { s.today = 0; })},
      {"month 13", With([](SharedState& s) { s.today_month = 13; })},
      {"a month not today's", With([](SharedState& s) { s.today_month = 7; })},
      {"day 0", With([](SharedState& s) { s.today_day = 0; })},
      {"a year not today's", With([](SharedState& s) { s.today_year = 1991; })},
      {"infinite year",
       With([](SharedState& s) { s.today_year = std::numeric_limits<float>::infinity(); })},
      {"start flag 7", With([](SharedState& s) { s.start_flag = 7; })},
      {"drive 1", With([](SharedState& s) { s.drive_letter = '1'; })},
      {"drive blank", With([](SharedState& s) { s.drive_letter = ' '; })},
      {"drive byte 0xC1", With([](SharedState& s) { s.drive_letter = '\xC1'; })},
      {"not the state's form", "today is 22JUN91"},
      {"the form with a tail", EncodeSharedState(HandedOver()) + " X"},
      {"empty", ""},
  };
}

TEST(SharedStateTest, AForgedStateIsAProgramStartedByHand) {
  for (const char* program : {"zolrpt", "zolwot"}) {
    for (const Forgery& forgery : Forgeries()) {
      SCOPED_TRACE(std::string(program) + ": " + forgery.name);
      TempDir dir;
      RunResult r = RunProgram(program, "\n\n\nq\n", dir.path(),
                               {{"ZOL_SHARED_STATE", forgery.text}, {"ZOL_DRIVE_C", dir / "C"}});
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_EQ(r.err,
                std::string(program) + " is part of the PM system: start the system with zolmnu\n");
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(testing::FileExists(dir / "C")) << "a file was opened";
    }
  }
}

TEST(SharedStateTest, AStateAsHandedOverIsTaken) {
  TempDir dir;
  RunResult r = RunProgram("zolrpt", "q\n", dir.path(),
                           {{"ZOL_SHARED_STATE", EncodeSharedState(HandedOver())},
                            {"ZOL_DRIVE_C", dir / "C"},
                            {"ZOL_PRINTER", dir / "printer.out"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Shows("PM SYSTEM REPORTS MENU"));
  EXPECT_TRUE(testing::FileExists(dir / "C/PM$PARTS.DAT"));
}

TEST(SharedStateTest, AForgedStateStartsTheMainProgramFromItsWelcome) {
  for (const Forgery& forgery : Forgeries()) {
    SCOPED_TRACE(forgery.name);
    TempDir dir;
    RunResult r = RunProgram("zolmnu", "\n9999999\nno\n", dir.path(),
                             {{"ZOL_SHARED_STATE", forgery.text}, {"ZOL_DRIVE_C", dir / "C"}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.Shows("WELCOME TO THE")) << r.out;
    EXPECT_FALSE(r.Shows("MAIN MENU   MAIN MENU")) << r.out;
  }
}

TEST(DataFileNameTest, AFolderInPlaceOfTheJournalIsNamedUnderTheTrap) {
  TempDir dir;
  std::filesystem::create_directories(dir / "C/PM$REDO.DAT");
  RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\n\nno\n", dir.path(),
                           {{"ZOL_DRIVE_C", dir / "C"}, {"ZOL_PRINTER", dir / "printer.out"}});
  EXPECT_EQ(r.status, 1) << r.out;
  // Refused as a file the run may not use: condition 70, which has no
  // message line of its own.
  EXPECT_TRUE(
      r.Shows("\a\a\a\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  70\n"
              "NOT A DATA FILE: " +
              (dir / "C/PM$REDO.DAT") + "\nHIT THE ENTER KEY TO PROCEED?"))
      << r.out;
}

}  // namespace
}  // namespace zol
