// What a line printer puts on paper for a stream of bytes: sheets of lines.
#ifndef ZOL_PDF_PRINTOUT_H_
#define ZOL_PDF_PRINTOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace zol::pdf {

// How the printer was set to read the text between control codes.
enum class TextEncoding { kCp437, kUtf8 };

// One line of a sheet. Every pass of the print head starts at column 1: a
// carriage return without a line feed starts another pass over the same line,
// whose characters are struck over those of the earlier passes. Each pass
// holds the glyphs as Unicode code points; a line nothing was printed on has
// no pass.
struct PrintedLine {
  std::vector<std::u32string> passes;

  bool operator==(const PrintedLine& other) const { return passes == other.passes; }
};

// One sheet: its lines from the top, at most kLinesPerSheet of them.
struct PrintedSheet {
  std::vector<PrintedLine> lines;

  bool operator==(const PrintedSheet& other) const { return lines == other.lines; }
};

using Printout = std::vector<PrintedSheet>;

// Feeds `stream` to the printer. Line feed (10), form feed (12) and carriage
// return (13) are its control codes; every other byte, or in UTF-8 every
// other character, is a glyph (for code page 437, see cp437_glyph()).
//
// A line feed moves to column 1 of the next line; after line 66 that is the
// top of the next sheet. A form feed ejects the sheet, blank or not, and the
// printing goes on at line 1, column 1 of the next one; so a form feed sent as
// a line of its own (12, 13, 10) leaves line 1 of the new sheet empty. A
// sheet that the stream ends on with nothing printed on it is not part of
// the printout, nor is one that a form feed ejects straight after a full
// sheet moved it to the top of the form.
Printout PrintStream(std::string_view stream, TextEncoding encoding);

// True when nothing but blanks was printed on the sheet (the one a report
// ejects before its first page, or the one between two report sessions).
bool IsBlank(const PrintedSheet& sheet);
// The printout without its blank sheets.
Printout WithoutBlankSheets(Printout printout);

}  // namespace zol::pdf

#endif  // ZOL_PDF_PRINTOUT_H_
