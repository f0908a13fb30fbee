// Runs the zolpdf program on printouts written here and reads the PDFs back
// with poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/process.h"

namespace {

// A shell command in `folder`, through the tests' process runner (which
// gives it a deadline).
zol::testing::RunResult Shell(const std::string& command, const std::string& folder = ".") {
  zol::testing::Command shell({"/bin/sh", "-c", command});
  shell.workdir = folder;
  return zol::testing::RunCommand(shell);
}

bool HavePoppler() {
  return Shell("command -v pdftotext && command -v pdfinfo && command -v pdffonts").status == 0;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

constexpr char kNoPoppler[] = "pdftotext, pdfinfo and pdffonts (poppler-utils) are not installed";

struct RunResult {
  int status;
  std::string stderr_text;
};

class ZolpdfTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zolpdf_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + name; }

  // Runs zolpdf with `arguments` (shell words, redirections allowed) in the
  // scratch folder.
  RunResult Zolpdf(const std::string& arguments) const {
    const zol::testing::RunResult run = Shell("'" ZOLPDF_PROGRAM "' " + arguments, dir_);
    return {run.status, run.err};
  }

  std::string ShellOutput(const std::string& command) const { return Shell(command, dir_).out; }

  int PageCount(const std::string& pdf) const {
    const std::string info = ShellOutput("pdfinfo '" + pdf + "'");
    std::smatch match;
    if (!std::regex_search(info, match, std::regex("Pages: +([0-9]+)"))) return -1;
    return std::stoi(match[1]);
  }

  // The text of each page; pdftotext ends every page with a form feed.
  std::vector<std::string> PageTexts(const std::string& pdf) const {
    return Split(ShellOutput("pdftotext -enc UTF-8 '" + pdf + "' -"), '\f');
  }

  std::string dir_;
};

// A report as the reports program sends it: a form feed line ejects the sheet
// that was at the top of form, then a page header with a rule, then a second
// page; no form feed at the end.
const char kReport[] =
    "\f\r\n"
    "PAGE # 1  \x01 PARTS\r\n"
    "\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\r\n"
    "\f\r\n"
    "PAGE # 2\r\n"
    "\xCD\xCD\xCD\r\n";

TEST_F(ZolpdfTest, ReportGivesOnePagePerSheetWithItsGlyphs) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  WriteFile(Path("LPT1.PRN"), kReport);
  const RunResult run = Zolpdf("--keep-blank LPT1.PRN");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");

  ASSERT_EQ(PageCount("LPT1.pdf"), 3);
  const std::vector<std::string> pages = PageTexts("LPT1.pdf");
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0].find_first_not_of(" \n"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("PAGE # 1"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("☺ PARTS"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("───── ───"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("PAGE # 2"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("═══"), std::string::npos) << pages[2];
  EXPECT_EQ(pages[2].find("PAGE # 1"), std::string::npos) << pages[2];

  // Only DejaVu Sans Mono, embedded: a fallback font would not line up.
  const std::string fonts = ShellOutput("pdffonts LPT1.pdf | tail -n +3");
  EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
  for (const std::string& font : Split(fonts, '\n'))
    EXPECT_NE(font.find("DejaVuSansMono "), std::string::npos) << font;
}

// Without --keep-blank the blank sheets are left out: the one the report's
// first form feed ejects, and sheets holding nothing but blanks (a form
// feed between two report sessions, a line of blanks).
TEST_F(ZolpdfTest, BlankSheetsAreLeftOut) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  WriteFile(Path("LPT1.PRN"), std::string(kReport) + "\f\r\n\f\r\n   \r\n\xFF\f\r\nLAST\r\n");
  const RunResult run = Zolpdf("LPT1.PRN");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(PageCount("LPT1.pdf"), 3);
  const std::vector<std::string> pages = PageTexts("LPT1.pdf");
  ASSERT_GE(pages.size(), 3u);
  EXPECT_NE(pages[0].find("PAGE # 1"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("PAGE # 2"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("LAST"), std::string::npos) << pages[2];

  ASSERT_EQ(Zolpdf("--keep-blank LPT1.PRN -o all.pdf").status, 0);
  EXPECT_EQ(PageCount("all.pdf"), 6);
}

TEST_F(ZolpdfTest, Utf8PrintoutGivesTheSameGlyphs) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  WriteFile(Path("utf8.prn"), "\xE2\x98\xBA \xE2\x94\x80\xE2\x94\x80\r\n\fB\r\n");
  const RunResult run = Zolpdf("--utf8 utf8.prn -o out.pdf");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  ASSERT_EQ(PageCount("out.pdf"), 2);
  const std::vector<std::string> pages = PageTexts("out.pdf");
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NE(pages[0].find("☺ ──"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("B"), std::string::npos) << pages[1];
}

TEST_F(ZolpdfTest, ReadsStandardInputAndWritesStandardOutput) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  WriteFile(Path("in.prn"), "ONE\r\n\fTWO\r\n\fTHREE\r\n\f");
  const RunResult run = Zolpdf("<in.prn >piped.pdf");
  ASSERT_EQ(run.status, 0) << run.stderr_text;
  EXPECT_EQ(PageCount("piped.pdf"), 3);
}

TEST_F(ZolpdfTest, EmptyInputGivesOneBlankPage) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  WriteFile(Path("empty.prn"), "");
  ASSERT_EQ(Zolpdf("empty.prn").status, 0);
  EXPECT_EQ(PageCount("empty.pdf"), 1);
}

// The corners of the 80 x 66 grid, read back from the PDF as a viewer
// places the text: X in column 1 of line 1, Y in column 80 of line 66. Every
// glyph box stands at least a quarter inch (18 pt) inside the sheet: on
// Letter the columns fill the width to exactly 18 pt at each side and the
// lines close up a little (66 at 6 to the inch would fill its whole height);
// on A4 the lines keep their 12 pt and the columns close up a little.
TEST_F(ZolpdfTest, TheGridStandsAQuarterInchInsideTheSheet) {
  if (!HavePoppler()) GTEST_SKIP() << kNoPoppler;
  std::string stream = "X\r\n";
  for (int line = 2; line < 66; ++line) stream += "\r\n";
  stream += std::string(79, ' ') + "Y\r\n";
  WriteFile(Path("grid.prn"), stream);
  const struct {
    const char* option;
    const char* page_size;  // as pdfinfo names it
    double width, height;
    double y_max;  // the column of Y ends here
    double min_pitch, max_pitch;
  } cases[] = {
      {"", "612 x 792 pts (letter)", 612, 792, 594, 11.0, 11.9},
      {"--paper a4", "595.276 x 841.89 pts (A4)", 595.2756, 841.8898, 577.2756, 11.99, 12.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page_size);
    ASSERT_EQ(Zolpdf(std::string(c.option) + " grid.prn").status, 0);
    ASSERT_EQ(PageCount("grid.pdf"), 1);
    EXPECT_NE(ShellOutput("pdfinfo grid.pdf").find(c.page_size), std::string::npos)
        << ShellOutput("pdfinfo grid.pdf");
    const std::string boxes = ShellOutput("pdftotext -bbox grid.pdf -");
    const std::regex word(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([XY])</word>");
    double x_top = 0, y_top = 0;
    int found = 0;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
      const std::smatch& m = *it;
      const double x_min = std::stod(m[1]), y_min = std::stod(m[2]);
      const double x_max = std::stod(m[3]), y_max = std::stod(m[4]);
      EXPECT_GE(x_min, 18.0 - 0.05) << m[5];
      EXPECT_LE(x_max, c.width - 18.0 + 0.05) << m[5];
      EXPECT_GE(y_min, 18.0) << m[5];
      EXPECT_LE(y_max, c.height - 18.0) << m[5];
      if (m[5] == "X") {
        EXPECT_NEAR(x_min, 18.0, 0.05);
        x_top = y_min;
      } else {
        EXPECT_NEAR(x_max, c.y_max, 0.05);
        y_top = y_min;
      }
      ++found;
    }
    EXPECT_EQ(found, 2) << boxes;
    const double pitch = (y_top - x_top) / 65;  // line 1 to line 66
    EXPECT_GE(pitch, c.min_pitch);
    EXPECT_LE(pitch, c.max_pitch);
  }
}

TEST_F(ZolpdfTest, MissingInputFailsWithOneLine) {
  const RunResult run = Zolpdf("NOSUCH.PRN");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stderr_text, "zolpdf: cannot read NOSUCH.PRN: No such file or directory\n");
  EXPECT_FALSE(Exists(Path("NOSUCH.pdf")));
}

TEST_F(ZolpdfTest, UnwritableOutputFailsWithOneLine) {
  WriteFile(Path("in.prn"), "ONE\r\n");
  const RunResult run = Zolpdf("in.prn -o no/such/folder/out.pdf");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stderr_text,
            "zolpdf: cannot write no/such/folder/out.pdf: No such file or directory\n");
}

TEST_F(ZolpdfTest, FullDeviceFailsWithOneLine) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteFile(Path("in.prn"), "ONE\r\n");
  const RunResult run = Zolpdf("in.prn >/dev/full -o -");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.stderr_text, "zolpdf: cannot write standard output: No space left on device\n");
}

TEST_F(ZolpdfTest, BadCommandLineIsAUsageError) {
  const RunResult run = Zolpdf("--bogus");
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.stderr_text.substr(0, run.stderr_text.find('\n')),
            "zolpdf: unknown option --bogus");
}

}  // namespace
