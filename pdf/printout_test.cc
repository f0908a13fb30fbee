/*
 * Feeds short streams to PrintStream and compares the sheets, lines and passes that come back with
 * ones built by hand. Sheet() builds the expected side from plain strings, and the two Numbered
 * helpers make matching input and expected lines for the cases around the 66-line limit. Further
 * tests cover the glyph chosen for a character in each encoding and the removal of blank sheets.
 */
#include "pdf/printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"

namespace zol::pdf {
namespace {

// A sheet written as its lines in UTF-8, each line's passes joined by "\r";
// "" is a line nothing was printed on.
PrintedSheet Sheet(const std::vector<std::string>& lines) {
  PrintedSheet result;
  for (const std::string& line : lines) {
    PrintedLine printed;
    size_t start = 0;
    // An empty string skips the loop and leaves the line without a pass, which is how PrintStream
    // records a line that was only fed.
    while (start < line.size()) {
      // Without a further "\r", find gives npos and min cuts it to the end of the line.
      const size_t end = std::min(line.find('\r', start), line.size());
      printed.passes.push_back(DecodeUtf8(line.substr(start, end - start)));
      // Steps over the "\r". For "A\rB" the first pass ends at 1, the second runs from 2 to 3, and
      // start becomes 4, past the size, which ends the loop.
      start = end + 1;
    }
    result.lines.push_back(printed);
  }
  return result;
}

// Both ends are included, and the last line is fed too: NumberedLines(1, 66) therefore completes a
// sheet by itself.
std::string NumberedLines(int first, int last) {
  std::string stream;
  for (int n = first; n <= last; ++n) stream += "L" + std::to_string(n) + "\r\n";
  return stream;
}

// The lines that NumberedLines prints for the same range, without their line ends, as Sheet()
// takes them.
std::vector<std::string> NumberedTexts(int first, int last) {
  std::vector<std::string> texts;
  for (int n = first; n <= last; ++n) texts.push_back("L" + std::to_string(n));
  return texts;
}

// One stream and the printout it must give. The name becomes part of the test's name, so it has to
// be alphanumeric and unique within its group.
struct FeedCase {
  const char* name;
  std::string stream;
  Printout expected;
};

class PaperFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(PaperFeedTest, PrintsSheetsAsThePrinterWould) {
  const FeedCase& c = GetParam();
  EXPECT_EQ(PrintStream(c.stream, TextEncoding::kCp437), c.expected);
}

// A form feed keeps the sheet even when it is blank, but the end of the stream drops a last sheet
// without print. In "ONE\r\n\f\r\n" the second sheet holds one empty line, no pass, and so
// disappears.
INSTANTIATE_TEST_SUITE_P(
    FormFeeds, PaperFeedTest,
    testing::Values(
        FeedCase{"BareFormFeedEndsTheSheet", "ONE\r\n\fTWO\r\n", {Sheet({"ONE"}), Sheet({"TWO"})}},
        FeedCase{"FormFeedLineLeavesLineOneEmpty",
                 "ONE\r\n\f\r\nTWO\r\n",
                 {Sheet({"ONE"}), Sheet({"", "TWO"})}},
        FeedCase{"LeadingFormFeedEjectsTheBlankTopSheet",
                 "\f\r\nPAGE # 1\r\n",
                 {Sheet({}), Sheet({"", "PAGE # 1"})}},
        FeedCase{"TextBeforeFormFeedStaysOnItsSheet", "ONE\fTWO", {Sheet({"ONE"}), Sheet({"TWO"})}},
        FeedCase{"TwoFormFeedsEjectABlankSheet",
                 "ONE\f\fTWO",
                 {Sheet({"ONE"}), Sheet({}), Sheet({"TWO"})}},
        FeedCase{"TrailingFormFeedMakesNoSheet", "ONE\r\n\f", {Sheet({"ONE"})}},
        FeedCase{"TrailingFormFeedLineMakesNoSheet", "ONE\r\n\f\r\n", {Sheet({"ONE"})}}),
    [](const auto& test) { return std::string(test.param.name); });

// A carriage return only marks the head as returned; the next glyph opens the pass. Three in a row
// before B therefore give two passes, A and B, with no empty ones between.
INSTANTIATE_TEST_SUITE_P(
    Lines, PaperFeedTest,
    testing::Values(
        FeedCase{"EmptyStreamPrintsNothing", "", {}},
        FeedCase{"LineEndsAlonePrintNothing", "\r\n\r\n", {}},
        FeedCase{"EmptyLinesBetweenTextAreKept", "A\r\n\r\n\r\nB\r\n", {Sheet({"A", "", "", "B"})}},
        FeedCase{"LastLineNeedsNoLineEnd", "A\r\nB", {Sheet({"A", "B"})}},
        FeedCase{"LineFeedAloneStartsTheNextLine", "A\nB\n", {Sheet({"A", "B"})}},
        FeedCase{"CarriageReturnAloneOverprints", "TOTAL\r_____\r\n", {Sheet({"TOTAL\r_____"})}},
        FeedCase{"ShorterPassOverprintsTheStart", "ABC\rxy\r\n", {Sheet({"ABC\rxy"})}},
        FeedCase{"RepeatedCarriageReturnsMakeOnePass", "A\r\r\rB\r\n", {Sheet({"A\rB"})}},
        FeedCase{"SpacesArePrinted", "  A \r\n", {Sheet({"  A "})}}),
    [](const auto& test) { return std::string(test.param.name); });

// The sheet holds 66 lines: the 67th starts the next one, as at the end of a
// form on the printer.
TEST(SheetOverflowTest, Line67StartsTheNextSheet) {
  // The line feed after L66 completes the first sheet, so L67 to L70 land on the second.
  const Printout printout = PrintStream(NumberedLines(1, 70), TextEncoding::kCp437);
  ASSERT_EQ(printout.size(), 2u);
  EXPECT_EQ(printout[0], Sheet(NumberedTexts(1, 66)));
  EXPECT_EQ(printout[1], Sheet(NumberedTexts(67, 70)));
}

TEST(SheetOverflowTest, FullSheetAtTheEndMakesNoEmptySheet) {
  // The 66th line feed has already started another sheet, which is dropped at the end because
  // nothing was printed on it.
  EXPECT_EQ(PrintStream(NumberedLines(1, 66), TextEncoding::kCp437),
            Printout{Sheet(NumberedTexts(1, 66))});
}

TEST(SheetOverflowTest, FormFeedRightAfterAFullSheetWastesNoSheet) {
  const Printout printout =
      PrintStream(NumberedLines(1, 66) + "\f\r\nNEXT\r\n", TextEncoding::kCp437);
  EXPECT_EQ(printout, (Printout{Sheet(NumberedTexts(1, 66)), Sheet({"", "NEXT"})}));
}

TEST(SheetOverflowTest, FormFeedAfterLinesOnTheNextSheetEjectsIt) {
  // L67 already stands on the second sheet, so here the form feed does eject it.
  const Printout printout = PrintStream(NumberedLines(1, 67) + "\fNEXT", TextEncoding::kCp437);
  EXPECT_EQ(printout, (Printout{Sheet(NumberedTexts(1, 66)), Sheet({"L67"}), Sheet({"NEXT"})}));
}

TEST(SheetOverflowTest, FormFeedOnLine66EndsThatSheet) {
  // L66 has no line feed, so the form feed itself stores it as the 66th line and ejects the sheet.
  // The full-sheet step of a line feed never runs, and NEXT follows without a blank sheet between.
  const Printout printout = PrintStream(NumberedLines(1, 65) + "L66\fNEXT", TextEncoding::kCp437);
  EXPECT_EQ(printout, (Printout{Sheet(NumberedTexts(1, 66)), Sheet({"NEXT"})}));
}

struct GlyphCase {
  const char* name;
  TextEncoding encoding;
  std::string stream;
  std::u32string expected_line;
};

class GlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, StrikesTheGlyphOfEachCharacter) {
  const GlyphCase& c = GetParam();
  const Printout printout = PrintStream(c.stream, c.encoding);
  // These sizes are asserted, not expected, because the final comparison indexes into each level.
  ASSERT_EQ(printout.size(), 1u);
  ASSERT_EQ(printout[0].lines.size(), 1u);
  ASSERT_EQ(printout[0].lines[0].passes.size(), 1u);
  EXPECT_EQ(printout[0].lines[0].passes[0], c.expected_line);
}

// The string with a zero byte is given its length of 6, as it would otherwise end at the zero. In
// the last row each \xC4 opens a UTF-8 sequence that nothing continues, so each becomes its own
// U+FFFD and the hyphen survives.
INSTANTIATE_TEST_SUITE_P(
    Encodings, GlyphTest,
    testing::Values(
        GlyphCase{"Cp437FaceAndRules", TextEncoding::kCp437, "\x01\xC4\xCD\r\n",
                  U"\u263A\u2500\u2550"},
        GlyphCase{"Cp437BoxCorners", TextEncoding::kCp437, "\xDA\xC4\xBF", U"\u250C\u2500\u2510"},
        GlyphCase{"Cp437LettersAndSymbols", TextEncoding::kCp437, "A\x82\x9C\xE1",
                  U"A\u00E9\u00A3\u00DF"},
        // Only 10, 12 and 13 move the paper or the head; the other low codes
        // are glyphs, and 0 is kept to be drawn as a blank.
        GlyphCase{"Cp437LowCodesAreGlyphs", TextEncoding::kCp437,
                  std::string("\x09\x0B\x1B\x7F\x00Z", 6),
                  std::u32string(U"\u25CB\u2642\u2190\u2302\u0000Z", 6)},
        GlyphCase{"Utf8FaceAndRules", TextEncoding::kUtf8,
                  "\xE2\x98\xBA\xE2\x94\x80\xE2\x95\x90\r\n", U"\u263A\u2500\u2550"},
        GlyphCase{"Utf8LowCodesAreGlyphs", TextEncoding::kUtf8, "\x01\x7F", U"\u263A\u2302"},
        GlyphCase{"Cp437ByteIsNotUtf8", TextEncoding::kUtf8, "\xC4\xC4-\r\n", U"\uFFFD\uFFFD-"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf8StreamTest, FormFeedsAndLineEndsAreControlCodesToo) {
  const Printout printout = PrintStream("\xC3\xA9\r\n\f\r\n\xE2\x94\x80\rX", TextEncoding::kUtf8);
  EXPECT_EQ(printout, (Printout{Sheet({"é"}), Sheet({"", "─\rX"})}));
}

TEST(BlankSheetTest, OnlySheetsWithNothingButBlanksAreLeftOut) {
  std::string stream = "\f\r\nA\r\n\f   \r\n\xFF\r\n";
  // Appended by itself, since a zero inside the literal would end the string there.
  stream += '\0';
  stream += "\fB\r\n\f\xC4\r\n";
  const Printout printout = PrintStream(stream, TextEncoding::kCp437);
  // PrintStream keeps the third sheet because blanks are struck like other glyphs; only IsBlank
  // looks at what was struck.
  ASSERT_EQ(printout.size(), 5u);
  EXPECT_TRUE(IsBlank(printout[0]));
  EXPECT_FALSE(IsBlank(printout[1]));
  EXPECT_TRUE(IsBlank(printout[2]));  // blanks, a no-break space and a zero byte
  EXPECT_EQ(WithoutBlankSheets(printout),
            (Printout{Sheet({"", "A"}), Sheet({"B"}), Sheet({"\u2500"})}));
}

}  // namespace
}  // namespace zol::pdf
