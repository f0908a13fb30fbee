/*
 * Drives Printer against a scratch directory and checks the bytes that arrive. The destination
 * comes from ZOL_PRINTER: a path, or a shell command after "|". Tests that use a Printer set the
 * environment before building it and close it before reading the output back. Two failure paths
 * are covered: a path that cannot be opened or written goes to DeviceTrouble, which waits and lets
 * printing resume, while a failing spooler command raises a Condition.
 */
#include "printer/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/condition.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// Counts the operator's waits and re-points the printer on the first one,
// as an operator who loads paper would.
class RecordingTrouble : public DeviceTrouble {
 public:
  void AwaitDevice(int code, const std::vector<std::string>&) override {
    codes.push_back(code);
    // Takes effect because the printer looks at ZOL_PRINTER again after a wait. With repoint_to
    // empty the setting stays, which suits tests that expect no wait.
    if (!repoint_to.empty()) ::setenv("ZOL_PRINTER", repoint_to.c_str(), 1);
  }
  std::vector<int> codes;
  std::string repoint_to;
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ZOL_PRINTER", (dir / "LPT1.PRN").c_str(), 1);
    ::unsetenv("ZOL_PRINTER_CHARSET");
  }
  void TearDown() override { ::unsetenv("ZOL_PRINTER"); }
  TempDir dir;
  RecordingTrouble trouble;
};

TEST_F(PrinterTest, LinesTabsAndFormFeeds) {
  {
    Printer p(trouble);
    p.FormFeedLine();
    p.Print("PAGE #");
    p.Print(1);
    p.Tab(20);
    p.Print("X");
    p.Tab(3);  // past column 3: column 3 of the next line
    p.Print(std::string(2, static_cast<char>(0xC4)));
    p.EndLine();
    p.FormFeed();
    p.Close();
  }
  // A number prints with a blank on each side, so "PAGE #" and 1 fill columns 1 to 9; ten blanks
  // then put X in column 20. Tab(3) from column 21 ends the line and adds two blanks.
  std::string expected = "\f\r\nPAGE # 1 " + std::string(10, ' ') + "X\r\n  \xC4\xC4\r\n\f";
  EXPECT_EQ(ReadFileBytes(dir / "LPT1.PRN"), expected);
  EXPECT_TRUE(trouble.codes.empty());
}

TEST_F(PrinterTest, AppendsToWhatThePrinterAlreadyHolds) {
  testing::WriteFileBytes(dir / "LPT1.PRN", "OLD\r\n");
  Printer p(trouble);
  p.Print("NEW");
  p.EndLine();
  p.Close();
  EXPECT_EQ(ReadFileBytes(dir / "LPT1.PRN"), "OLD\r\nNEW\r\n");
}

TEST_F(PrinterTest, Utf8ForSpoolers) {
  ::setenv("ZOL_PRINTER_CHARSET", "UTF-8", 1);
  Printer p(trouble);
  // Each of these bytes becomes three in UTF-8: C4 gives E2 94 80, and even 01 is translated as a
  // character. The form feed and line end pass through unchanged.
  p.Print("\xC4\xCD\x01");
  p.FormFeedLine();
  p.Close();
  ::unsetenv("ZOL_PRINTER_CHARSET");
  EXPECT_EQ(ReadFileBytes(dir / "LPT1.PRN"), "\xE2\x94\x80\xE2\x95\x90\xE2\x98\xBA\f\r\n");
}

TEST_F(PrinterTest, OutOfPaperWaitsAndGoesOn) {
  // /dev/full opens normally but refuses writes for lack of space, so the fault arises on writing.
  // The line must then reach the new file once, neither lost nor doubled.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ::setenv("ZOL_PRINTER", "/dev/full", 1);
  trouble.repoint_to = dir / "LPT1.PRN";
  Printer p(trouble);
  p.Print("LINE");
  p.EndLine();
  p.Close();
  EXPECT_EQ(trouble.codes, std::vector<int>{kOutOfPaper});
  EXPECT_EQ(ReadFileBytes(dir / "LPT1.PRN"), "LINE\r\n");
}

TEST_F(PrinterTest, UnavailableDeviceWaitsAndGoesOn) {
  ::setenv("ZOL_PRINTER", (dir / "no-such-folder/LPT1.PRN").c_str(), 1);
  // Opening does not create the missing folder, so here the open fails, not the write.
  trouble.repoint_to = dir / "LPT1.PRN";
  Printer p(trouble);
  p.Print("X");
  p.Close();
  EXPECT_EQ(trouble.codes, std::vector<int>{kDeviceUnavailable});
  EXPECT_EQ(ReadFileBytes(dir / "LPT1.PRN"), "X");
}

TEST_F(PrinterTest, SpoolerPipe) {
  ::setenv("ZOL_PRINTER", ("|cat > " + (dir / "spooled")).c_str(), 1);
  Printer p(trouble);
  p.Print("TO THE SPOOLER");
  p.EndLine();
  p.Close();
  EXPECT_EQ(ReadFileBytes(dir / "spooled"), "TO THE SPOOLER\r\n");
}

TEST_F(PrinterTest, WhatTheSpoolerSaysStaysOffTheScreen) {
  ::setenv("ZOL_PRINTER",
           ("|echo request id is lp-1; echo oops >&2; cat > " + (dir / "spooled")).c_str(), 1);
  // The spooler inherits descriptors 1 and 2, so they are swapped at that level and not through
  // the C++ streams. They are restored before the checks, so that a failure message reaches the
  // real screen.
  int saved_out = ::dup(1), saved_err = ::dup(2);
  int screen = ::open((dir / "screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(screen, 1);
  ::dup2(screen, 2);
  {
    Printer p(trouble);
    p.Print("PAGE");
    p.EndLine();
    p.Close();
  }
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(screen);
  ::close(saved_out);
  ::close(saved_err);
  EXPECT_EQ(ReadFileBytes(dir / "spooled"), "PAGE\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "screen"), "");
}

TEST_F(PrinterTest, AFailingSpoolerIsADeviceFault) {
  ::setenv("ZOL_PRINTER", "|cat > /dev/null; exit 3", 1);
  Printer p(trouble);
  p.Print("PAGE");
  try {
    // cat takes all the input, so the fault shows only in the exit status, known once Close has
    // waited for the command.
    p.Close();
    FAIL() << "no condition";
  } catch (const Condition& c) {
    EXPECT_EQ(c.code(), kDeviceFault);
  }
}

TEST_F(PrinterTest, NothingPrintedOpensNothing) {
  {
    Printer p(trouble);
    // The file is absent afterwards because the destination is opened at the first output, not by
    // the constructor or Close.
    p.Close();
  }
  EXPECT_FALSE(testing::FileExists(dir / "LPT1.PRN"));
}

// Printers that take no byte, or end too soon: each is a condition within
// the printer timeout, the printer named in its notes with the first line
// its command wrote on its standard error; the printer is closed after it,
// so closing it again raises nothing.
TEST_F(PrinterTest, EveryWaitOnAFailingPrinterEndsInOneCondition) {
  ::setenv("ZOL_PRINTER_TIMEOUT", "0.2", 1);
  struct Case {
    const char* name;
    std::string setting;
    size_t bytes;  // printed before the report's end
    int code;
    std::vector<std::string> notes;
  };
  // 200000 bytes overfill a default pipe that nobody reads, so the writing itself stalls; 10 bytes
  // fit, so the stall comes while waiting for the command to end.
  const Case cases[] = {
      {"a spooler that stops reading, 200 KB",
       "|sleep 1000",
       200000,
       kDeviceTimeout,
       {"PRINTER: |sleep 1000"}},
      {"a spooler that reads nothing, one line",
       "|sleep 1000",
       10,
       kDeviceTimeout,
       {"PRINTER: |sleep 1000"}},
      {"a spooler that ends at once", "|true", 10, kDeviceFault, {"PRINTER: |true"}},
      {"a spooler that reads some and fails",
       "|head -c 5 >/dev/null; echo full >&2; exit 1",
       100000,
       kDeviceFault,
       {"PRINTER: |head -c 5 >/dev/null; echo full >&2; exit 1", "full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::setenv("ZOL_PRINTER", c.setting.c_str(), 1);
    Printer p(trouble);
    try {
      for (size_t i = 0; i < c.bytes; i += 10) p.Print("0123456789");
      p.Deliver();
      FAIL() << "no condition";
    } catch (const Condition& condition) {
      EXPECT_EQ(condition.code(), c.code);
      EXPECT_EQ(condition.notes(), c.notes);
    }
    EXPECT_NO_THROW(p.Close());
  }
  ::unsetenv("ZOL_PRINTER_TIMEOUT");
  EXPECT_TRUE(trouble.codes.empty());
}

TEST(PrinterTimeout, SecondsFromTheEnvironmentThirtyOtherwise) {
  // Fractions count, so 0.25 is 250 ms. Zero, a negative value, words and trailing text as in "2s"
  // give the default of 30000.
  const std::pair<const char*, int> cases[] = {{"", 30000},  {"5", 5000},   {"0.25", 250},
                                               {"0", 30000}, {"-3", 30000}, {"ten", 30000},
                                               {"2s", 30000}};
  for (const auto& [text, ms] : cases) {
    ::setenv("ZOL_PRINTER_TIMEOUT", text, 1);
    EXPECT_EQ(PrinterTimeoutMs(), ms) << text;
  }
  ::unsetenv("ZOL_PRINTER_TIMEOUT");
  EXPECT_EQ(PrinterTimeoutMs(), 30000);
}

}  // namespace
}  // namespace zol
