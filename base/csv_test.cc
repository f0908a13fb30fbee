/*
 * Checks the CSV writer, the reader and the formula guard, mostly by running tables of cases
 * through one call. Writer cases compare the exact bytes; reader cases compare cells and starting
 * lines apart, and rejected input is checked for its line and message. Each case gets fresh
 * outputs, so none depends on the one before.
 */
#include "base/csv.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// A leading blank and bytes above 127 are written bare. A quote is doubled and forces quotes
// around the field: the 8 characters of SAY "HI" become 8 + 2 + 2 = 12.
TEST(CsvWriteTest, QuotesOnlyWhatMustBeQuoted) {
  struct {
    const char* field;
    const char* written;
  } cases[] = {
      {"PLAIN TEXT", "PLAIN TEXT"},
      {"", ""},
      {"A,B", "\"A,B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
      {"LF\nONLY", "\"LF\nONLY\""},
      {" LEADING BLANK", " LEADING BLANK"},
      {"\xE2\x94\x80", "\xE2\x94\x80"},
      {"\xEF\xBB\xBFMARK FIRST", "\"\xEF\xBB\xBFMARK FIRST\""},  // else read as a file's mark
  };
  for (const auto& c : cases) {
    std::string out;
    AppendCsvField(c.field, &out);
    EXPECT_EQ(out, c.written) << c.field;
  }
  std::string row;
  AppendCsvRow({"1", "A,B", ""}, &row);
  // The empty last field leaves only its comma before the CR LF.
  EXPECT_EQ(row, "1,\"A,B\",\r\n");
}

// Drops the line numbers, so the cells can be compared as plain nested lists.
std::vector<std::vector<std::string>> Fields(const std::vector<CsvRow>& rows) {
  std::vector<std::vector<std::string>> fields;
  for (const CsvRow& row : rows) fields.push_back(row.fields);
  return fields;
}

TEST(CsvReadTest, RowsWithTheirLines) {
  using Table = std::vector<std::vector<std::string>>;
  struct {
    const char* name;
    std::string bytes;
    Table fields;
    std::vector<long> lines;
  } cases[] = {
      {"CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"LF only", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"CR only", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"no line end at the end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"a byte order mark first", "\xEF\xBB\xBFx,y\r\n", {{"x", "y"}}, {1}},
      {"quotes doubled", "\"say \"\"hi\"\"\",2\r\n", {{"say \"hi\"", "2"}}, {1}},
      {"a line end inside quotes",
       "\"a\r\nb\",c\r\nd,e\r\n",
       {{"a\r\nb", "c"}, {"d", "e"}},
       {1, 3}},
      {"empty fields", ",,\r\n", {{"", "", ""}}, {1}},
      {"an empty line", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
      {"nothing", "", {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<CsvRow> rows;
    long line = 0;
    std::string error;
    ASSERT_TRUE(ReadCsv(c.bytes, &rows, &line, &error)) << c.name << ": " << error;
    EXPECT_EQ(Fields(rows), c.fields) << c.name;
    std::vector<long> lines;
    for (const CsvRow& row : rows) lines.push_back(row.line);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// For a quote never closed, the line is the one where the quoted field opens, here 2, not the one
// where the bytes run out.
TEST(CsvReadTest, WhatIsNoCsvIsNamedWithItsLine) {
  struct {
    const char* name;
    std::string bytes;
    long line;
    const char* error;
  } cases[] = {
      {"never closed", "a\r\n\"b\r\nc\r\n", 2, "a quoted field is never closed"},
      {"text after the quote", "a\r\nb\r\n\"c\"d,e\r\n", 3,
       "text after the closing quote of a field"},
      {"a stray quote", "ab\"c,d\r\n", 1, "a quote inside a field that is not quoted"},
  };
  for (const auto& c : cases) {
    std::vector<CsvRow> rows;
    // Rows count from 1, so a 0 left here would show that the line was never set.
    long line = 0;
    std::string error;
    EXPECT_FALSE(ReadCsv(c.bytes, &rows, &line, &error)) << c.name;
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(CsvReadTest, ALongFieldReadsWhole) {
  std::string big(100000, 'x');
  std::vector<CsvRow> rows;
  long line = 0;
  std::string error;
  ASSERT_TRUE(ReadCsv("a\r\n\"" + big + "\"\r\n", &rows, &line, &error));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].fields, std::vector<std::string>{big});
}

// What a spreadsheet would run as a formula gets one quote; the import takes
// exactly one off, so every text comes back as it went out.
TEST(CsvFormulaGuardTest, ALeadingFormulaCharacterOrQuoteGetsOneQuote) {
  // A text that already begins with ' gets another, otherwise the import would take its own off. A
  // formula character further in, as in A-1, needs no guard.
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
      {"+1 SPARE", "'+1 SPARE"},
      {"-5 BOLT", "'-5 BOLT"},
      {"@HOME", "'@HOME"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "'\rCR"},
      {"'QUOTED", "''QUOTED"},
      {"PUMP = 3", "PUMP = 3"},
      {"", ""},
      {"A-1", "A-1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuardedTextCell(c.text), c.cell) << c.text;
    EXPECT_EQ(UnguardedTextCell(c.cell), c.text) << c.cell;
  }
  EXPECT_EQ(UnguardedTextCell("''"), "'") << "only one quote comes off";
}

}  // namespace
}  // namespace zol
