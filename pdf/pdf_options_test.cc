/*
 * Runs argument lists through the parser with the zolpdf usage table and, where it lets them pass,
 * through PdfOptionsOf, checking the resulting fields or the message. Bad syntax is expected to
 * stop at the parser, while an unknown paper gets past it and is refused by PdfOptionsOf. The
 * default output name is also checked by itself, without a command line.
 */
#include "pdf/pdf_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace zol::pdf {
namespace {

TEST(PdfOptionsTest, ReadsInputOutputEncodingAndBlankSheets) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string output;
    TextEncoding encoding;
    bool keep_blank;
  } cases[] = {
      {{}, "-", "-", TextEncoding::kCp437, false},
      {{"-"}, "-", "-", TextEncoding::kCp437, false},
      {{"LPT1.PRN"}, "LPT1.PRN", "LPT1.pdf", TextEncoding::kCp437, false},
      {{"--utf8", "LPT1.PRN"}, "LPT1.PRN", "LPT1.pdf", TextEncoding::kUtf8, false},
      {{"LPT1.PRN", "-o", "week.pdf"}, "LPT1.PRN", "week.pdf", TextEncoding::kCp437, false},
      {{"--output", "-", "LPT1.PRN"}, "LPT1.PRN", "-", TextEncoding::kCp437, false},
      {{"--output=x.pdf", "LPT1.PRN"}, "LPT1.PRN", "x.pdf", TextEncoding::kCp437, false},
      {{"-o", "out.pdf"}, "-", "out.pdf", TextEncoding::kCp437, false},
      {{"--keep-blank", "LPT1.PRN"}, "LPT1.PRN", "LPT1.pdf", TextEncoding::kCp437, true},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string out, err;
    // nullopt means the parser asks for no exit, so line can be read; a refused row ends the test
    // before that.
    ASSERT_EQ(ParseCommandLine(PdfUsage(), c.args, &line, &out, &err), std::nullopt) << err;
    // Fresh for each row, since PdfOptionsOf leaves some fields alone when their option is absent.
    PdfOptions options;
    std::string why;
    ASSERT_TRUE(PdfOptionsOf(line, &options, &why)) << why;
    EXPECT_EQ(options.input, c.input);
    EXPECT_EQ(options.output, c.output);
    EXPECT_EQ(options.encoding, c.encoding);
    EXPECT_EQ(options.keep_blank, c.keep_blank);
  }
}

TEST(PdfOptionsTest, ThePaperIsLetterUnlessNamed) {
  const struct {
    std::vector<std::string> args;
    bool taken;
    // Letter is 612 wide, and the width is enough to tell it from A4. The 0 of a refused row is
    // not compared.
    double width;
  } cases[] = {
      {{}, true, 612},
      {{"--paper", "a4"}, true, kA4.width},
      {{"--paper=Letter"}, true, 612},
      {{"--paper", "legal"}, false, 0},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string out, err, why;
    ASSERT_EQ(ParseCommandLine(PdfUsage(), c.args, &line, &out, &err), std::nullopt) << err;
    PdfOptions options;
    EXPECT_EQ(PdfOptionsOf(line, &options, &why), c.taken);
    if (c.taken) {
      EXPECT_EQ(options.paper.width, c.width);
    } else {
      EXPECT_EQ(why, "option --paper: legal is none of letter and a4");
    }
  }
}

TEST(PdfOptionsTest, RejectsWhatItCannotFollow) {
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"-o"}, "zolpdf: option -o needs FILE"},
      {{"a.prn", "--output"}, "zolpdf: option --output needs FILE"},
      {{"--utf-8"}, "zolpdf: unknown option --utf-8"},
      {{"--utf8=yes"}, "zolpdf: option --utf8=yes takes no value"},
      {{"a.prn", "b.prn"}, "zolpdf: takes at most 1 argument (got 2)"},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string out, err;
    EXPECT_EQ(ParseCommandLine(PdfUsage(), c.args, &line, &out, &err), kExitUsage);
    // Text after the first newline is not compared; without a newline, find gives npos and substr
    // takes the whole message.
    EXPECT_EQ(err.substr(0, err.find('\n')), c.first_line);
    EXPECT_EQ(out, "");
  }
}

// Dots that start no extension have their own rows: one in a directory, one that begins the name
// and one that ends it.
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
  for (const auto& c : cases) EXPECT_EQ(DefaultOutputName(c.input), c.output) << c.input;
}

}  // namespace
}  // namespace zol::pdf
