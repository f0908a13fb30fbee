/*
 * Drives a scripted console in line mode and checks the text it sends out, the values its reads
 * return and the screen model it keeps. Each console test builds its own console from a list of
 * input lines, so nothing carries over between tests. Reads take those lines in order and a
 * refused line is used up, so a script lists bad entries ahead of the good one that ends the read.
 * The number parser is tested directly, without a console.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "base/condition.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::ScriptedConsole;

TEST(ConsoleLineModeTest, WaysOfWritingALine) {
  ScriptedConsole s({});
  Console& c = *s.console;
  c.TextLine("HELLO   ");
  c.EmptyLine();
  c.Write("AB");
  c.FullWidthLine();
  c.TextLine(std::string(80, 'X'));  // fills the line: moves once
  c.TextLine("NEXT");
  // 80 characters fill one row and the other 5 stand on the next; the EmptyLine that follows only
  // ends that row, adding no blank one.
  c.Write(std::string(85, 'Y'));  // wraps at column 80
  c.EmptyLine();
  EXPECT_EQ(s.output, "HELLO\n\nAB\n" + std::string(80, 'X') + "\nNEXT\n" + std::string(80, 'Y') +
                          "\nYYYYY\n");
}

TEST(ConsoleLineModeTest, ClearWritesAFormFeedLineAfterTheLineInProgress) {
  ScriptedConsole s({});
  Console& c = *s.console;
  c.TextLine("ONE");
  c.Clear();
  c.Write("PARTIAL");
  // PARTIAL is still in progress here, so its row is sent before the form feed; after ONE the
  // cursor had already moved on and no extra line appears.
  c.Clear();
  EXPECT_EQ(s.output, "ONE\n\f\nPARTIAL\n\f\n");
}

TEST(ConsoleLineModeTest, BellSoundsWhereItIs) {
  ScriptedConsole s({});
  Console& c = *s.console;
  c.TextLine("MESSAGE");
  c.Beep();
  c.EmptyLine();
  // The bell sends the row only up to its last nonblank, "AB"; the two blanks are held back and go
  // out once "CD" follows them.
  c.Write("AB  ");
  c.Beep();
  c.Write("CD");
  c.EmptyLine();
  EXPECT_EQ(s.output, "MESSAGE\n\a\nAB\a  CD\n");
}

TEST(ConsoleLineModeTest, TabPositions) {
  ScriptedConsole s({});
  Console& c = *s.console;
  c.Write("AB");
  c.Tab(5);
  c.Write("C");
  c.Tab(3);  // already past column 3: column 3 of the next line
  c.Write("D");
  c.EmptyLine();
  EXPECT_EQ(s.output, "AB  C\n  D\n");
  EXPECT_EQ(c.cursor_column(), 1);
}

TEST(ConsoleLineModeTest, PromptAndTypedTextShareALine) {
  ScriptedConsole s({"abc", "", "x\r"});
  Console& c = *s.console;
  EXPECT_EQ(c.ReadText("NAME"), "abc");
  // The blank after the question mark is trailing when nothing is typed, so the output shows
  // "EMPTY?" without it.
  EXPECT_EQ(c.ReadText("EMPTY"), "");
  EXPECT_EQ(c.ReadText("CR"), "x");
  EXPECT_EQ(s.output, "NAME? abc\nEMPTY?\nCR? x\n");
}

TEST(ConsoleLineModeTest, BarePromptHasNoQuestionMark) {
  ScriptedConsole s({""});
  s.console->PauseBare("HIT ENTER");
  EXPECT_EQ(s.output, "HIT ENTER\n");
}

TEST(ConsoleLineModeTest, CommasAreRefusedAndAskedAgain) {
  ScriptedConsole s({"A,B", "AB"});
  EXPECT_EQ(s.console->ReadText("ID"), "AB");
  auto lines = s.OutputLines();
  ASSERT_EQ(lines.size(), 3u);
  // The refusal message stands between the two prompts, as lines[1].
  EXPECT_EQ(lines[0], "ID? A,B");
  EXPECT_EQ(lines[2], "ID? AB");
}

TEST(ConsoleLineModeTest, IntegerReads) {
  ScriptedConsole s({"12", "", " -7 ", "abc", "40000", "2.5", "1e40", "-32768"});
  Console& c = *s.console;
  EXPECT_EQ(c.ReadInteger("N"), 12);
  EXPECT_EQ(c.ReadInteger("N"), 0);
  EXPECT_EQ(c.ReadInteger("N"), -7);
  EXPECT_EQ(c.ReadInteger("N"), 3);       // "abc" and 40000 refused, 2.5 rounds away from zero
  EXPECT_EQ(c.ReadInteger("N"), -32768);  // 1e40 refused
  // All eight entries are used up: each refusal cost exactly one line and no read ran ahead.
  EXPECT_EQ(s.next, s.input.size());
}

TEST(ConsoleLineModeTest, SingleReads) {
  // The third read passes over NaN, inf and 1e40, which is beyond the largest float (about
  // 3.4e38), and returns -300.
  ScriptedConsole s({"1.5", ".25", "NaN", "inf", "1e40", "-3E2"});
  Console& c = *s.console;
  EXPECT_EQ(c.ReadSingle("X"), 1.5f);
  EXPECT_EQ(c.ReadSingle("X"), 0.25f);
  EXPECT_EQ(c.ReadSingle("X"), -300.0f);
}

TEST(ConsoleLineModeTest, EndOfInputAtAPrompt) {
  ScriptedConsole s({});
  // Running out of input throws instead of passing for an empty answer.
  EXPECT_THROW(s.console->ReadText("ANY"), EndOfInput);
}

TEST(ConsoleLineModeTest, TypedTextIsStoredAsCodePage437) {
  ScriptedConsole s({"caf\xc3\xa9 \xe2\x98\xba \xe2\x94\x80"});
  EXPECT_EQ(s.console->ReadText("T"), "caf\x82 \x01 \xc4");
  EXPECT_EQ(s.OutputLines()[0], "T? caf\xc3\xa9 \xe2\x98\xba \xe2\x94\x80");
}

// Text the files cannot hold is refused by the reading routine, naming the
// first character, and asked for again; it is never stored with a "?".
TEST(ConsoleLineModeTest, TextWithoutCodePage437BytesIsAskedAgain) {
  // The literal is split before "50" because a hex escape would otherwise take those digits as its
  // own.
  ScriptedConsole s(
      {"K\xc3\xbchlwasserpumpe \xc3\x98"
       "50",
       "caf\xe4\xb8\xad \xff", "\xff", "K\xc3\xbchlwasserpumpe D50"});
  EXPECT_EQ(s.console->ReadText("T"), "K\x81hlwasserpumpe D50");
  const std::vector<std::string> lines = s.OutputLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "T? K\xc3\xbchlwasserpumpe ?50");
  EXPECT_EQ(lines[1], "THE CHARACTER U+00D8 IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER");
  EXPECT_EQ(lines[3], "THE CHARACTER U+4E2D IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER");
  EXPECT_EQ(lines[4], "T? ?");
  EXPECT_EQ(lines[5], "THE ANSWER IS NOT UTF-8 TEXT; PLEASE RE-ENTER");
  EXPECT_EQ(lines[6], "T? K\xc3\xbchlwasserpumpe D50");
}

// Numbers are read through the same routine.
TEST(ConsoleLineModeTest, NumbersWithoutCodePage437BytesAreAskedAgain) {
  // The digit before the superscript one is not salvaged as 5; the whole entry is refused.
  ScriptedConsole s({"5\xc2\xb9", "51"});
  EXPECT_EQ(s.console->ReadInteger("N"), 51);
  EXPECT_EQ(s.OutputLines()[1],
            "THE CHARACTER U+00B9 IS NOT IN THE PC CHARACTER SET; PLEASE RE-ENTER");
}

TEST(ConsoleScreenTest, ClearUsesTheCurrentBackground) {
  ScriptedConsole s({});
  Console& c = *s.console;
  c.SetColours(7, 1);
  c.Clear();
  // Colours set after the clear touch only cells written later: row 5 keeps background 1, while
  // row 0 gets 4 out to column 79.
  c.SetColours(7, 4);
  c.FullWidthLine("RED");
  const Screen& screen = c.screen();
  EXPECT_EQ(screen.cells[5][10].bg, 1);
  EXPECT_EQ(screen.cells[0][79].bg, 4);
  EXPECT_EQ(screen.cells[0][79].fg, 7);
  EXPECT_EQ(screen.RowText(0), "RED");
  EXPECT_EQ(screen.row, 1);
}

TEST(ConsoleScreenTest, ScrollsPastTheBottomLine) {
  ScriptedConsole s({});
  Console& c = *s.console;
  for (int i = 1; i <= 26; ++i) c.TextLine("LINE " + std::to_string(i));
  EXPECT_EQ(c.screen().RowText(0), "LINE 3");
  EXPECT_EQ(c.screen().RowText(23), "LINE 26");
  EXPECT_EQ(c.screen().row, 24);
}

TEST(ParseNumberTest, Grammar) {
  double v;
  EXPECT_TRUE(ParseNumber("  +12.5e1 ", &v));
  EXPECT_EQ(v, 125);
  EXPECT_TRUE(ParseNumber("1D2", &v));
  EXPECT_EQ(v, 100);
  EXPECT_TRUE(ParseNumber("5.", &v));
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(ParseNumber("1E-00001", &v));  // leading zeros of an exponent count for nothing
  EXPECT_EQ(v, 0.1);
  EXPECT_TRUE(ParseNumber("25E000002", &v));
  EXPECT_EQ(v, 2500);
  EXPECT_TRUE(ParseNumber("7E-0", &v));
  EXPECT_EQ(v, 7);
  // An exponent needs digits on both sides, a lone point is no number, and the hex, nan and inf
  // forms that strtod takes are refused.
  for (const char* bad : {"1.2.3", "--1", "e5", "1e", "0x10", "12abc", "nan", "inf", "."}) {
    EXPECT_FALSE(ParseNumber(bad, &v)) << bad;
  }
}

}  // namespace
}  // namespace zol
