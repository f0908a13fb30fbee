/*
 * Checks the parser and the default output name with tables of cases. Accepted command lines are
 * compared field by field, refused ones by their complete message, and the naming rule is called
 * directly as well as through the parser.
 */
#include "command_line.h"

#include <gtest/gtest.h>

namespace zol::pdf {
namespace {

// The rows cover the defaults with no arguments, options on either side of the input, and "-"
// given as the output. An -o without an input leaves the input at "-".
TEST(CommandLineTest, ReadsInputOutputAndEncoding) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string output;
    TextEncoding encoding;
  } cases[] = {
      {{}, "-", "-", TextEncoding::kCp437},
      {{"-"}, "-", "-", TextEncoding::kCp437},
      {{"LPT1.PRN"}, "LPT1.PRN", "LPT1.pdf", TextEncoding::kCp437},
      {{"--utf8", "LPT1.PRN"}, "LPT1.PRN", "LPT1.pdf", TextEncoding::kUtf8},
      {{"LPT1.PRN", "-o", "week.pdf"}, "LPT1.PRN", "week.pdf", TextEncoding::kCp437},
      {{"--output", "-", "LPT1.PRN"}, "LPT1.PRN", "-", TextEncoding::kCp437},
      {{"-o", "out.pdf"}, "-", "out.pdf", TextEncoding::kCp437},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<Options> options = parse_command_line(c.args, &error);
    // Has to be an ASSERT: the lines below dereference the optional, which is empty after a
    // refusal.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->input, c.input);
    EXPECT_EQ(options->output, c.output);
    EXPECT_EQ(options->encoding, c.encoding);
    EXPECT_FALSE(options->show_help);
  }
}

TEST(CommandLineTest, Help) {
  for (const char* flag : {"-h", "--help"}) {
    std::string error;
    // Help needs no input file, so the flag alone is an accepted command line.
    const std::optional<Options> options = parse_command_line({flag}, &error);
    ASSERT_TRUE(options) << flag;
    EXPECT_TRUE(options->show_help) << flag;
  }
}

// Messages are matched in full, so a change of wording in the parser must be made here too.
// "--utf-8" shows that a near miss of a real option is refused and not taken as a file name.
TEST(CommandLineTest, RejectsWhatItCannotFollow) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"-o"}, "option -o needs a file name"},
      {{"a.prn", "--output"}, "option --output needs a file name"},
      {{"--utf-8"}, "unknown option --utf-8"},
      {{"a.prn", "b.prn"}, "only one input file, please (got a.prn and b.prn)"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(parse_command_line(c.args, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Each odd row guards one condition: a dot in a folder name, a leading dot, a trailing dot, and an
// input that already has the target name.
TEST(DefaultOutputNameTest, ReplacesTheExtension) {
  const struct {
    std::string input;
    std::string output;
  } cases[] = {
      {"-", "-"},
      {"LPT1.PRN", "LPT1.pdf"},
      {"out/LPT1.PRN", "out/LPT1.pdf"},
      {"printout", "printout.pdf"},
      {"week.1/printout", "week.1/printout.pdf"},
      {".hidden", ".hidden.pdf"},
      {"trailing.", "trailing..pdf"},
      {"copy.pdf", "copy.pdf.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(default_output_name(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace zol::pdf
