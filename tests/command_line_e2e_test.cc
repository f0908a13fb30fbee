// Every program of the system from a shell: --help and --version answer on
// standard output with status 0 and touch no file; an unknown option or a
// stray argument gives the usage on standard error and status 64.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace {

using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// The installed programs. zolmnu, zolrpt and zolwot take no argument.
const char* const kPrograms[] = {"zolmnu",    "zolrpt",    "zolwot",     "zolcheck", "zolpdf",
                                 "zolexport", "zolimport", "zolrestore", "zolweb"};

bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_empty(std::filesystem::path(path));
}

// A run in an empty folder with every place a program could write pointed
// into it: the folder must stay empty.
RunResult RunInEmptyFolder(const TempDir& dir, const std::string& program,
                           const std::vector<std::string>& args) {
  std::map<std::string, std::string> env{{"ZOL_PRINTER", dir / "LPT1.PRN"}};
  for (char letter : std::string("ABC")) env[std::string("ZOL_DRIVE_") + letter] = dir / "drive";
  return RunProgram(program, "\n23DEC26\nC\nQ\nNO\n", dir.path(), env, -1, args);
}

TEST(CommandLineE2eTest, HelpAndVersionOfEveryProgram) {
  std::string version_after_name;
  for (const char* program : kPrograms) {
    for (const char* help : {"--help", "-h"}) {
      TempDir dir;
      RunResult run = RunInEmptyFolder(dir, program, {help});
      EXPECT_EQ(run.status, 0) << program << " " << help << "\n" << run.err;
      EXPECT_EQ(run.out.rfind(std::string("usage: ") + program + " [OPTION]...", 0), 0u)
          << program << " " << help << "\n"
          << run.out;
      EXPECT_NE(run.out.find("--version"), std::string::npos) << program;
      EXPECT_NE(run.out.find("Exit status:"), std::string::npos) << program;
      for (const std::string& line : run.Lines())
        EXPECT_LE(line.size(), 80u) << program << ": " << line;
      EXPECT_EQ(run.err, "") << program << " " << help;
      EXPECT_TRUE(IsEmptyFolder(dir.path())) << program << " " << help << " wrote a file";
    }
    for (const char* version : {"--version", "-V"}) {
      TempDir dir;
      RunResult run = RunInEmptyFolder(dir, program, {version});
      EXPECT_EQ(run.status, 0) << program << " " << version;
      const std::string prefix = std::string(program) + " (PM system) ";
      ASSERT_EQ(run.out.rfind(prefix, 0), 0u) << program << "\n" << run.out;
      EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
      // The same version (and commit) for every program.
      std::string rest = run.out.substr(prefix.size());
      if (version_after_name.empty()) version_after_name = rest;
      EXPECT_EQ(rest, version_after_name) << program;
      EXPECT_EQ(run.err, "") << program;
      EXPECT_TRUE(IsEmptyFolder(dir.path())) << program << " " << version << " wrote a file";
    }
  }
}

// The start of the system names in its help every setting the operator's
// guide lists, since its programs read them all.
TEST(CommandLineE2eTest, TheSystemsHelpNamesEverySetting) {
  TempDir dir;
  RunResult run = RunInEmptyFolder(dir, "zolmnu", {"--help"});
  for (const char* setting : {"ZOL_DRIVE_A", "ZOL_DRIVE_Z", "ZOL_PRINTER,", "ZOL_PRINTER_CHARSET",
                              "ZOL_PRINTER_TIMEOUT", "NO_COLOR"})
    EXPECT_NE(run.out.find(setting), std::string::npos) << setting << "\n" << run.out;
}

TEST(CommandLineE2eTest, UnknownOptionsAndStrayArgumentsAreRefusedWithTheUsage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string first_line;
  };
  const Case cases[] = {
      {"zolmnu", {"--bogus"}, "zolmnu: unknown option --bogus"},
      {"zolmnu", {"-x"}, "zolmnu: unknown option -x"},
      {"zolmnu", {"C"}, "zolmnu: takes no argument (got C)"},
      {"zolrpt", {"--bogus"}, "zolrpt: unknown option --bogus"},
      {"zolrpt", {"11"}, "zolrpt: takes no argument (got 11)"},
      {"zolwot", {"--bogus"}, "zolwot: unknown option --bogus"},
      {"zolwot", {"X"}, "zolwot: takes no argument (got X)"},
      {"zolcheck", {"--bogus", "C"}, "zolcheck: unknown option --bogus"},
      {"zolcheck", {}, "zolcheck: DRIVE|FOLDER missing"},
      {"zolcheck", {"C", "D"}, "zolcheck: takes at most 1 argument (got 2)"},
      {"zolpdf", {"--bogus"}, "zolpdf: unknown option --bogus"},
      {"zolpdf", {"-o"}, "zolpdf: option -o needs FILE"},
      {"zolpdf", {"A.PRN", "B.PRN"}, "zolpdf: takes at most 1 argument (got 2)"},
      {"zolexport", {"--bogus", "C"}, "zolexport: unknown option --bogus"},
      {"zolexport", {"C", "D"}, "zolexport: takes at most 1 argument (got 2)"},
      {"zolimport", {"--bogus", "C", "parts.csv"}, "zolimport: unknown option --bogus"},
      {"zolimport", {"C"}, "zolimport: DRIVE|FOLDER FILE.csv... missing"},
      {"zolrestore", {"--bogus", "A"}, "zolrestore: unknown option --bogus"},
      {"zolrestore", {}, "zolrestore: DRIVE|FOLDER missing"},
      {"zolrestore", {"A", "B"}, "zolrestore: takes at most 1 argument (got 2)"},
      {"zolweb", {"--bogus", "C"}, "zolweb: unknown option --bogus"},
      {"zolweb", {"--listen"}, "zolweb: option --listen needs ADDR:PORT"},
      {"zolweb", {}, "zolweb: DRIVE|FOLDER missing"},
      // A --today that is no date is a bad command line too, checked before
      // anything is opened.
      {"zolweb",
       {"--today", "31FEB27", "C"},
       "zolweb: option --today: 31FEB27 is no date as DDMMMYY (INCORRECT DD DAY ENTERED)"},
      {"zolexport",
       {"--today", "31FEB27", "C"},
       "zolexport: option --today: 31FEB27 is no date as DDMMMYY (INCORRECT DD DAY ENTERED)"},
      {"zolimport",
       {"--today", "32JAN91", "C", "parts.csv"},
       "zolimport: option --today: 32JAN91 is no date as DDMMMYY (INCORRECT DD DAY ENTERED)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunResult run = RunInEmptyFolder(dir, c.program, c.args);
    EXPECT_EQ(run.status, 64) << c.first_line;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line);
    EXPECT_NE(run.err.find(std::string("usage: ") + c.program + " [OPTION]..."), std::string::npos)
        << run.err;
    // Nothing of the system started: no welcome screen, no file.
    EXPECT_EQ(run.out, "") << c.first_line;
    EXPECT_TRUE(IsEmptyFolder(dir.path())) << c.first_line << " wrote a file";
  }
}

}  // namespace
}  // namespace zol
