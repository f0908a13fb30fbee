// Printers that fail or stop reading, met by whole programs in line mode:
// every wait on them ends (a timeout of one second here), the fault shows
// once, on the screen of the report it struck, with the printer named and
// what its command said; the run ends, the drive's lock goes with it and
// no spooler is left behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "reports/report_test_fixture.h"
#include "tests/reliability_harness.h"

namespace zol {
namespace {

using report_test::ControlBytes;
using report_test::EquipmentBytes;
using report_test::IndexBytes;
using testing::ReadFileBytes;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kToReports = "\n22JUN91\nC\nR\n";
const std::string kReportPrompt = "ENTER REPORT NUMBER IF PRINTER IS TURNED ON";
// Report 31, then Enter (at the trap's pause, or at the reports menu to go
// back), then the end of the system without a back-up.
const std::string kReport31 = kToReports + "31\n\nq\nno\n";

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class PrinterFaultTest : public ::testing::Test {
 protected:
  PrinterFaultTest() {
    std::filesystem::create_directory(dir_ / "C");
    WriteFileBytes(dir_ / "C/PM$EQUIP.DAT", EquipmentBytes("EQ001", "PRESS NUMBER ONE", "PLANT1"));
    WriteFileBytes(dir_ / "C/PM$INDEX.DAT", IndexBytes("", "EQ001"));
    WriteFileBytes(dir_ / "C/PM$CNTRL.DAT", ControlBytes(1000, "T"));
  }
  std::map<std::string, std::string> Env(const std::string& printer) const {
    return {{"ZOL_PRINTER", printer}, {"ZOL_DRIVE_C", dir_ / "C"}, {"ZOL_PRINTER_TIMEOUT", "1"}};
  }
  RunResult Run(const std::string& printer, const std::string& input = kReport31) {
    return testing::RunProgram("zolmnu", input, dir_.path(), Env(printer));
  }
  // The next run on the drive finds it free.
  void ExpectDriveFree() {
    RunResult next = Run(dir_ / "printer.out", "\n22JUN91\nC\nq\nno\n");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_FALSE(next.Shows("IN USE BY ANOTHER OPERATOR"));
  }

  TempDir dir_;
};

struct TerminatingCase {
  const char* name;
  std::string printer;  // "FIFO" for a FIFO in the test's folder
  int code;
  const char* message;
  std::vector<std::string> notes;  // under the termination line, in order
  bool at_hand_over;               // the fault shows when the reports menu is left
};

// At the hand-over the trap's pause takes one more Enter.
const std::string kReport31AndTrap = kToReports + "31\n\n\nq\nno\n";

TEST_F(PrinterFaultTest, EveryFaultEndsTheRunOnceOnItsOwnScreenNamingThePrinter) {
  const std::string fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const TerminatingCase cases[] = {
      {"a spooler that reads nothing",
       "|sleep 1000",
       24,
       "DEVICE TIMEOUT",
       {"PRINTER: |sleep 1000"},
       false},
      {"a spooler that never ends",
       "|cat >/dev/null; sleep 1000",
       24,
       "DEVICE TIMEOUT",
       {"PRINTER: |cat >/dev/null; sleep 1000"},
       true},
      {"a FIFO nobody reads", "FIFO", 24, "DEVICE TIMEOUT", {"PRINTER: " + fifo}, false},
      {"a spooler that takes nothing", "|true", 25, "DEVICE FAULT", {"PRINTER: |true"}, false},
      {"a spooler that fails",
       "|echo no queue >&2; false",
       25,
       "DEVICE FAULT",
       {"PRINTER: |echo no queue >&2; false", "no queue"},
       false},
      {"a spooler command that is not there",
       "|zol-no-such-spooler",
       25,
       "DEVICE FAULT",
       {"PRINTER: |zol-no-such-spooler", "zol-no-such-spooler: not found"},
       false},
  };
  for (const TerminatingCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r =
        Run(c.printer == "FIFO" ? fifo : c.printer, c.at_hand_over ? kReport31AndTrap : kReport31);
    ASSERT_EQ(r.status, 0) << r.out;
    std::string termination =
        "THE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  " + std::to_string(c.code);
    EXPECT_EQ(Count(r.out, termination), 1u) << r.out;
    EXPECT_EQ(Count(r.out, c.message + std::string("\n\n") + termination), 1u) << r.out;
    size_t trap = r.out.find(termination);
    ASSERT_NE(trap, std::string::npos);
    size_t at = trap;
    for (const std::string& note : c.notes) {
      size_t found = r.out.find(note, at);
      EXPECT_NE(found, std::string::npos) << note << "\n" << r.out;
      EXPECT_LT(found, r.out.find("HIT THE ENTER KEY TO PROCEED", trap)) << note;
      if (found != std::string::npos) at = found;
    }
    // On the report's own screen: no reports menu came back between the
    // report and its fault; or, at the hand-over, after the last one.
    size_t answer = r.out.find(kReportPrompt);
    ASSERT_NE(answer, std::string::npos);
    size_t second_menu = r.out.find(kReportPrompt, answer + 1);
    if (c.at_hand_over) {
      EXPECT_LT(second_menu, trap) << r.out;
    } else {
      EXPECT_GT(second_menu, trap) << r.out;  // npos: the trap went to the main menu
    }
    EXPECT_NE(r.out.find("MAIN MENU", trap), std::string::npos);
    ExpectDriveFree();
  }
}

// Q at the reports menu ends the system; its last form feed goes to a
// spooler that does not end: the trap shows it, and the main menu comes.
TEST_F(PrinterFaultTest, ASpoolerThatDoesNotEndAtTheLastFormFeedIsShown) {
  RunResult r = Run("|cat >/dev/null; sleep 1000", kToReports + "q\n\nq\nno\n");
  ASSERT_EQ(r.status, 0) << r.out;
  size_t trap = r.out.find(
      "DEVICE TIMEOUT\n\nTHE PM SYSTEM HAS BEEN TERMINATED WITH AN ERROR CONDITION #  24\n"
      "PRINTER: |cat >/dev/null; sleep 1000\n");
  ASSERT_NE(trap, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MAIN MENU", trap), std::string::npos);
  ExpectDriveFree();
}

// The input ends and the program waits for its spooler to end (a minute
// here): a stop ends that wait too, with status 130.
TEST_F(PrinterFaultTest, AStopEndsTheLastWaitForTheSpooler) {
  std::map<std::string, std::string> env = Env("|cat >/dev/null; sleep 1000");
  env["ZOL_PRINTER_TIMEOUT"] = "60";
  testing::LiveProgram program("zolmnu", dir_.path(), env);
  program.Send(kToReports + "31\n");
  program.CloseInput();
  ASSERT_TRUE(program.WaitFor("? 31\n")) << program.out();
  ASSERT_TRUE(program.WaitFor("PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE",
                              program.out().find("? 31\n")))
      << program.out();
  ::poll(nullptr, 0, 300);  // the end of the input is read, the spooler waited for
  auto sent = std::chrono::steady_clock::now();
  ::kill(program.pid(), SIGTERM);
  EXPECT_EQ(program.Finish(), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(10));
  ExpectDriveFree();
}

// A spooler that leaves a process of its own behind (as a print daemon
// may): the drive's lock does not go with it.
TEST_F(PrinterFaultTest, WhatASpoolerLeavesBehindHoldsNoLock) {
  const std::string pid_file = dir_ / "left.pid";
  RunResult r = Run("|setsid sh -c 'echo $$ > " + pid_file +
                    "; exec sleep 30' >/dev/null 2>&1 </dev/null & cat >/dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  ExpectDriveFree();
  pid_t left = static_cast<pid_t>(std::atol(ReadFileBytes(pid_file).c_str()));
  if (left > 0) ::kill(left, SIGKILL);
}

TEST_F(PrinterFaultTest, AHungSpoolerIsEndedWithItsJob) {
  const std::string pid_file = dir_ / "spooler.pid";
  RunResult r = Run("|echo $$ > " + pid_file + "; exec sleep 1000");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.Shows("CONDITION #  24"));
  pid_t spooler = static_cast<pid_t>(std::atol(ReadFileBytes(pid_file).c_str()));
  ASSERT_GT(spooler, 0);
  EXPECT_EQ(::kill(spooler, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(PrinterFaultTest, AnEmptySpoolerCommandIsAnUnavailableDeviceAtItsFirstUse) {
  // Each Enter at the prompt tries the printer again; the input then ends.
  RunResult r = Run("|", kToReports + "31\n\n");
  EXPECT_EQ(r.status, 3) << r.out;
  const std::string trap = "\a\a\a\a\a*************************  DEVICE UNAVAILABLE\nPRINTER: |\n";
  EXPECT_EQ(Count(r.out, trap), 2u) << r.out;
  EXPECT_EQ(
      Count(r.out, trap + "*************************  MAKE DEVICE READY & HIT THE ENTER KEY?\n"),
      1u)
      << r.out;
  EXPECT_LT(r.out.find("DEVICE UNAVAILABLE"),
            r.out.find(kReportPrompt, r.out.find(kReportPrompt) + 1));
}

// Out of paper on the report's own screen; the operator loads paper (the
// printer becomes a file) and the report comes out whole.
TEST_F(PrinterFaultTest, OutOfPaperShowsOnTheReportsScreenAndTheReportComesOutWhole) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(Run(dir_ / "whole.out").status, 0);
  const std::string whole = ReadFileBytes(dir_ / "whole.out");
  ASSERT_NE(whole.find("PRESS NUMBER ONE"), std::string::npos);

  const std::string printer = dir_ / "printer";
  std::filesystem::create_symlink("/dev/full", printer);
  testing::LiveProgram program("zolmnu", dir_.path(), Env(printer));
  program.Send(kToReports + "31\n");
  // (line mode shows a prompt once it is answered: the trap's line above
  // it is awaited)
  ASSERT_TRUE(program.WaitFor("PRINTER: " + printer + "\n")) << program.out();
  size_t answer = program.out().find(kReportPrompt);
  EXPECT_EQ(program.out().find(kReportPrompt, answer + 1), std::string::npos)
      << "the reports menu came back before the fault\n"
      << program.out();
  EXPECT_NE(program.out().find(
                "\a\a\a\a\a*************************  PRINTER OUT OF PAPER\nPRINTER: " + printer),
            std::string::npos);
  std::filesystem::remove(printer);
  program.Send("\n\nq\nno\n");
  EXPECT_EQ(program.Finish(), 0) << program.out();
  EXPECT_EQ(ReadFileBytes(printer), whole);
}

}  // namespace
}  // namespace zol
