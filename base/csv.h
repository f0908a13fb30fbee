// Comma-separated values as RFC 4180 writes them: CR LF line ends, a field
// quoted (its quotes doubled) only when it holds a comma, a quote, CR or LF.
// The reader is as lenient as the tools that write such files: CR LF, LF or
// a lone CR ends a line, and a byte order mark before the first line is
// passed over.
#ifndef ZOL_BASE_CSV_H_
#define ZOL_BASE_CSV_H_

#include <functional>
#include <string>
#include <vector>

namespace zol {

// Appends one field (quoted when it must be) to a row being written.
void AppendCsvField(const std::string& field, std::string* out);
// Appends a whole row with its CR LF.
void AppendCsvRow(const std::vector<std::string>& fields, std::string* out);

struct CsvRow {
  long line = 0;  // the line of the file the row starts on, from 1
  std::vector<std::string> fields;
};

// Reads every row of a file's bytes. An empty last line makes no row. False
// on the first row that is not CSV, with its line and what is wrong in
// *error (a quote that is never closed, text after a closing quote, a
// quote inside a field that does not start with one).
bool ReadCsv(const std::string& bytes, std::vector<CsvRow>* rows, long* error_line,
             std::string* error);

// The same a row at a time: `each` sees every row in turn (one CsvRow whose
// room is reused, so a long file costs no allocation a field) and may stop
// the reading by returning false. False only for bytes that are no CSV.
bool ReadCsvRows(const std::string& bytes, const std::function<bool(const CsvRow&)>& each,
                 long* error_line, std::string* error);

// A spreadsheet takes a cell that begins with =, +, -, @, a tab or a
// carriage return as a formula and runs it. The export writes for
// spreadsheets, so a text cell that begins with one of those, or with the
// quote ' that guards them, gets one leading '; the import takes one
// leading ' off a text cell, so a round trip keeps every text byte for
// byte. Numbers and dates are never guarded.
bool TextCellNeedsGuard(const std::string& text);
std::string GuardedTextCell(const std::string& text);
std::string UnguardedTextCell(const std::string& cell);

}  // namespace zol

#endif  // ZOL_BASE_CSV_H_
