/*
 * Checks what the error trap says for a condition code in each kind of program, where wording,
 * stars and the number of bells differ. The first test asks for the message text directly; the
 * others run a termination or a device prompt against a scripted console and compare the captured
 * output, bells included. Each empty string in a script answers one wait for the Enter key.
 */
#include "run/error_trap.h"

#include <gtest/gtest.h>

#include "base/condition.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ScriptedConsole;

// One row of the table: a code and the exact text expected for it. An empty string means that the
// program has no message line for the code, as with 6 in the main menu.
struct MessageCase {
  int code;
  const char* reports;    // zolrpt and zolwot
  const char* main_menu;  // zolmnu
};

TEST(ErrorTrapTest, MessageOfEachCondition) {
  const MessageCase cases[] = {
      {6, "OVERFLOW", ""},
      {9, "SUBSCRIPT OUT OF RANGE", ""},
      {11, "DIVISION BY ZERO", ""},
      {24, "DEVICE TIMEOUT", "DEVICE TIMEOUT"},
      {25, "DEVICE FAULT", "DEVICE FAULT"},
      {27, "*************************  PRINTER OUT OF PAPER", "PRINTER OUT OF PAPER"},
      {57, "DEVICE INPUT/OUTPUT ERROR", "DEVICE INPUT/OUTPUT ERROR"},
      {61, "*************************  DISK FULL", "*************************  DISK FULL"},
      {68, "*************************  DEVICE UNAVAILABLE",
       "*************************  DEVICE UNAVAILABLE"},
      {71, "DISK NOT READY", "DISK NOT READY"},
      {72, "DISK MEDIA ERROR", "DISK MEDIA ERROR"},
      {64, "", ""},
      {53, "", ""},
  };
  // The script is empty because looking up a message waits for no key.
  ScriptedConsole s({});
  ErrorTrap reports(ProgramKind::kReports, *s.console);
  ErrorTrap work_orders(ProgramKind::kWorkOrder, *s.console);
  ErrorTrap main_menu(ProgramKind::kMainMenu, *s.console);
  for (const MessageCase& c : cases) {
    EXPECT_EQ(reports.MessageOf(c.code), c.reports) << c.code;
    EXPECT_EQ(work_orders.MessageOf(c.code), c.reports) << c.code;
    EXPECT_EQ(main_menu.MessageOf(c.code), c.main_menu) << c.code;
  }
}

TEST(ErrorTrapTest, TerminationInTheReportsProgram) {
  ScriptedConsole s({""});
  ErrorTrap trap(ProgramKind::kReports, *s.console);
  trap.ShowTermination(61);
  EXPECT_EQ(s.output,
            "\n\n\a\a\a\a\a*************************  DISK FULL\n\n"
            "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  61\n"
            "HIT THE ENTER KEY TO PROCEED?\n");
  EXPECT_EQ(s.console->screen().cells[0][0].bg, 4);
}

// With no message for condition 6 the line break follows the three bells directly, yet the
// termination line must still carry the code.
TEST(ErrorTrapTest, OverflowInTheMainProgramHasNoMessageLine) {
  ScriptedConsole s({""});
  ErrorTrap trap(ProgramKind::kMainMenu, *s.console);
  trap.ShowTermination(6);
  EXPECT_EQ(s.output,
            "\n\n\a\a\a\n"
            "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  6\n"
            "HIT THE ENTER KEY TO PROCEED?\n");
}

TEST(ErrorTrapTest, OutOfPaperPrompts) {
  // Two answers, one for each AwaitDevice call below, since both traps share this console.
  ScriptedConsole s({"", ""});
  ErrorTrap reports(ProgramKind::kReports, *s.console);
  reports.AwaitDevice(27, {});
  ErrorTrap main_menu(ProgramKind::kMainMenu, *s.console);
  main_menu.AwaitDevice(68, {});
  auto lines = s.OutputLines();
  // A wrong count stops the test here, before the indexes below could run past the end. Each
  // prompt takes four lines (two empty, message, prompt), so the second message stands at 4 + 2 =
  // 6.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "\a\a\a\a\a*************************  PRINTER OUT OF PAPER");
  EXPECT_EQ(lines[3], "*************************  LOAD PAPER & HIT THE ENTER KEY?");
  EXPECT_EQ(lines[6], "\a\a\a*************************  DEVICE UNAVAILABLE");
  EXPECT_EQ(lines[7], "*************************  MAKE DEVICE READY & HIT THE ENTER KEY?");
}

TEST(ErrorTrapTest, OutOfPaperInTheMainProgram) {
  // Its own wording: no stars before the message, 26 stars and one blank
  // before the prompt.
  ScriptedConsole s({""});
  ErrorTrap trap(ProgramKind::kMainMenu, *s.console);
  trap.AwaitDevice(27, {});
  EXPECT_EQ(s.output, "\n\n\a\a\aPRINTER OUT OF PAPER\n" + std::string(26, '*') +
                          " LOAD PAPER & HIT THE ENTER KEY?\n");
}

}  // namespace
}  // namespace zol
