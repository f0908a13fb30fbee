/*
 * Runs the parser on argument lists and compares the status, both texts and the parsed line with
 * what is expected. Most cases share one sample program, whose synopsis and option list are also
 * spelled out as literal text, so a change of layout shows up as a difference. Parse gathers
 * everything a call gives into one value. The tables then cover the three outcomes: text with
 * status 0, a refusal, and a line handed back.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include "base/version.h"

namespace zol {
namespace {

// A program with a flag, an option with a value and one or two operands.
ProgramUsage SampleUsage() {
  // The values fill ProgramUsage in the order of its fields, so a field added or moved there must
  // be followed here. The line end inside the help of "out" exercises the indent of a second line.
  return ProgramUsage{"zolsample",
                      "FOLDER [NAME]",
                      "Does a sample thing.",
                      {{"dry-run", 'n', "", "change nothing"},
                       {"out", 'o', "FOLDER", "where the files go,\nthe current folder otherwise"}},
                      1,
                      2,
                      "Exit status: 0 done.\n"};
}

// Its usage as --help and the refusals show it.
constexpr const char* kSampleSynopsis = "usage: zolsample [OPTION]... FOLDER [NAME]\n";
// The widest name, "-o, --out=FOLDER", has 16 characters; with two blanks on either side the help
// starts after 20, and so does its second line.
constexpr const char* kSampleOptions =
    "\n"
    "Options:\n"
    "  -n, --dry-run     change nothing\n"
    "  -o, --out=FOLDER  where the files go,\n"
    "                    the current folder otherwise\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n";

struct Parsed {
  std::optional<int> status;
  CommandLine line;
  std::string out;
  std::string err;
};

// Each call starts from a fresh Parsed, so no option or text carries over from one case to the
// next.
Parsed Parse(const std::vector<std::string>& args, const ProgramUsage& usage = SampleUsage()) {
  Parsed p;
  p.status = ParseCommandLine(usage, args, &p.line, &p.out, &p.err);
  return p;
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutputAndEndWithZero) {
  // Taken from VersionLine itself, because the version and commit depend on the build; the form of
  // the line has its own test below.
  const std::string version_line = VersionLine("zolsample");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, HelpText(SampleUsage())},
      {{"-h"}, HelpText(SampleUsage())},
      {{"--version"}, version_line},
      {{"-V"}, version_line},
      // They win over a missing operand and over the options before them.
      {{"-n", "--help"}, HelpText(SampleUsage())},
      {{"a", "b", "c", "-V"}, version_line},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.status, 0) << c.args[0];
    EXPECT_EQ(p.out, c.out) << c.args[0];
    EXPECT_EQ(p.err, "") << c.args[0];
  }
}

TEST(CommandLineTest, HelpTextShowsSynopsisSummaryOptionsAndDetails) {
  EXPECT_EQ(HelpText(SampleUsage()), std::string(kSampleSynopsis) +
                                         "\n"
                                         "Does a sample thing.\n" +
                                         kSampleOptions +
                                         "\n"
                                         "Exit status: 0 done.\n");
}

// A help too long for 80 columns is broken between words, its lines under
// one another.
TEST(CommandLineTest, LongOptionHelpIsWrappedAt80Columns) {
  // The name column is 21 wide: four blanks for the missing letter, then "--token-file=FILE". The
  // indent is therefore 25 and 55 columns remain. The text up to "least" takes 53, and " 32" would
  // make it 56, so the break falls before "32".
  ProgramUsage usage{
      "zolwide",
      "",
      "Wide.",
      {{"token-file", 0, "FILE",
        std::string(
            "every request must carry the secret in FILE (at least 32 characters); needed to listen "
            "beyond loopback")}},
      0,
      0,
      ""};
  const std::string help = HelpText(usage);
  EXPECT_NE(
      help.find("      --token-file=FILE  every request must carry the secret in FILE (at least\n"
                "                         32 characters); needed to listen beyond loopback\n"),
      std::string::npos)
      << help;
  size_t start = 0;
  // `end - start` is a line's length without its '\n'; the next search begins just after it.
  for (size_t end = help.find('\n'); end != std::string::npos; end = help.find('\n', start)) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
}

TEST(CommandLineTest, VersionLineNamesTheProgramTheVersionAndTheCommit) {
  std::string expected = std::string("zolsample (PM system) ") + ProjectVersion();
  // The commit is expected under the same condition as in VersionLine, so the test holds for
  // builds with and without one.
  if (SourceCommit()[0] != '\0') expected += std::string(" (commit ") + SourceCommit() + ")";
  EXPECT_EQ(VersionLine("zolsample"), expected + "\n");
  EXPECT_NE(std::string(ProjectVersion()), "");
}

// The reasons quote the argument as it was typed, "--help=yes" with its value, but an option's
// missing value by its value_name. "-n" alone shows that a flag does not count as an operand.
TEST(CommandLineTest, RefusalsGiveTheReasonAndTheUsageOnStandardError) {
  const std::string usage_lines = std::string(kSampleSynopsis) + kSampleOptions;
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"--bogus", "C"}, "unknown option --bogus"},
      {{"-x", "C"}, "unknown option -x"},
      {{"--help=yes"}, "option --help=yes takes no value"},
      {{"C", "-o"}, "option -o needs FOLDER"},
      {{"C", "--out"}, "option --out needs FOLDER"},
      {{}, "FOLDER [NAME] missing"},
      {{"-n"}, "FOLDER [NAME] missing"},
      {{"A", "B", "C"}, "takes at most 2 arguments (got 3)"},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.status, kExitUsage) << c.reason;
    EXPECT_EQ(p.err, "zolsample: " + c.reason + "\n" + usage_lines);
    EXPECT_EQ(p.out, "");
  }
}

// With max_operands 0 the reason names the first stray operand instead of a limit. The comparison
// stops at the first line end, as the usage after it is checked elsewhere.
TEST(CommandLineTest, AProgramWithoutArgumentsRefusesAStrayOne) {
  ProgramUsage usage{"zolnone", "", "Nothing.", {}, 0, 0, ""};
  Parsed p = Parse({"C"}, usage);
  EXPECT_EQ(p.status, kExitUsage);
  EXPECT_EQ(p.err.substr(0, p.err.find('\n')), "zolnone: takes no argument (got C)");
  EXPECT_EQ(Parse({}, usage).status, std::nullopt);
}

// The word "fallback" tells an option not given from one given empty: "--out=" must hand back "".
TEST(CommandLineTest, OptionsAndOperandsAreHandedBack) {
  const struct {
    std::vector<std::string> args;
    bool dry_run;
    std::string out;
    std::vector<std::string> operands;
  } cases[] = {
      {{"C"}, false, "fallback", {"C"}},
      {{"-n", "C"}, true, "fallback", {"C"}},
      {{"C", "--dry-run", "NAME"}, true, "fallback", {"C", "NAME"}},
      {{"-o", "x", "C"}, false, "x", {"C"}},
      {{"-ox", "C"}, false, "x", {"C"}},
      {{"--out=x", "C"}, false, "x", {"C"}},
      {{"--out", "x", "--out", "y", "C"}, false, "y", {"C"}},  // the last one counts
      {{"--out=", "C"}, false, "", {"C"}},
      {{"-", "-n"}, true, "fallback", {"-"}},                         // "-" is an operand
      {{"--", "-n", "--help"}, false, "fallback", {"-n", "--help"}},  // "--" ends the options
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.args);
    // Fatal, since the checks after it mean nothing for a refused line; the refusal is shown as
    // the reason.
    ASSERT_EQ(p.status, std::nullopt) << p.err;
    EXPECT_EQ(p.line.Has("dry-run"), c.dry_run);
    EXPECT_EQ(p.line.Value("out", "fallback"), c.out);
    EXPECT_EQ(p.line.operands(), c.operands);
    EXPECT_EQ(p.out + p.err, "");
  }
}

}  // namespace
}  // namespace zol
