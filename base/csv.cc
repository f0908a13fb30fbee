/*
 * Writes and reads comma-separated text, and marks text cells that a spreadsheet could take for a
 * formula. Writing quotes a field when it must and ends rows with CR LF. Reading is a single pass
 * by CsvReader, which hands each row to a callback as soon as it is complete; ReadCsv is that pass
 * with a callback that collects the rows.
 */
#include "base/csv.h"

namespace zol {
namespace {

// A field that starts with a byte order mark is quoted too: at the start of
// a file the reader would pass the mark over.
bool NeedsQuotes(const std::string& field) {
  if (field.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  for (char c : field) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// What ends the text of a field that is not quoted (a quote there is wrong).
bool EndsUnquoted(char c) { return c == ',' || c == '\r' || c == '\n' || c == '"'; }

// One pass over the bytes, a field at a time.
class CsvReader {
 public:
  // Keeps a reference, so `bytes` must outlive the reader. A leading byte order mark is skipped.
  explicit CsvReader(const std::string& bytes) : bytes_(bytes) {
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
  }

  // One CsvRow serves the whole pass to reuse its strings, so a callback that keeps a row must
  // copy it. A callback that returns false ends the pass, and the result is still true: false
  // means malformed input. Rows before the error have already been handed over.
  bool Read(const std::function<bool(const CsvRow&)>& each, long* error_line, std::string* error) {
    CsvRow row;
    while (at_ < bytes_.size()) {
      row.line = line_;
      size_t used = 0;
      if (!ReadRow(&row.fields, &used)) {
        *error_line = error_line_;
        *error = error_;
        return false;
      }
      // Drops the fields left from a longer row before: after "a,b,c", the row "d" uses one of
      // three.
      row.fields.resize(used);
      if (!each(row)) return true;
    }
    return true;
  }

 private:
  // Consumes a line end at at_ if there is one.
  bool LineEnd() {
    if (at_ >= bytes_.size()) return false;
    if (bytes_[at_] == '\r') {
      ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    } else if (bytes_[at_] == '\n') {
      ++at_;
    } else {
      return false;
    }
    // CR LF, a lone CR and a lone LF each count as one line.
    ++line_;
    return true;
  }

  bool Fail(long line, const char* what) {
    error_line_ = line;
    error_ = what;
    return false;
  }

  // Fills the fields of one row into the room of `fields`, `*used` of them.
  bool ReadRow(std::vector<std::string>* fields, size_t* used) {
    // A comma leads to another field even at the end of the input, so "a," gives two fields, the
    // second empty. An empty line gives one empty field.
    for (;;) {
      if (*used == fields->size()) fields->emplace_back();
      std::string& field = (*fields)[(*used)++];
      field.clear();
      if (at_ < bytes_.size() && bytes_[at_] == '"') {
        if (!ReadQuoted(&field)) return false;
      } else {
        size_t end = at_;
        while (end < bytes_.size() && !EndsUnquoted(bytes_[end])) ++end;
        if (end < bytes_.size() && bytes_[end] == '"') {
          return Fail(line_, "a quote inside a field that is not quoted");
        }
        field.assign(bytes_, at_, end - at_);
        at_ = end;
      }
      if (at_ >= bytes_.size()) return true;
      if (bytes_[at_] == ',') {
        ++at_;
        continue;
      }
      LineEnd();
      return true;
    }
  }

  bool ReadQuoted(std::string* field) {
    // An unclosed quote runs to the end of the input, so the error names the line where the field
    // began.
    long start = line_;
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= bytes_.size()) return Fail(start, "a quoted field is never closed");
      char c = bytes_[at_];
      if (c == '"') {
        if (at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '"') {
          *field += '"';
          at_ += 2;
          continue;
        }
        ++at_;
        if (at_ < bytes_.size() && bytes_[at_] != ',' && bytes_[at_] != '\r' &&
            bytes_[at_] != '\n') {
          return Fail(line_, "text after the closing quote of a field");
        }
        return true;
      }
      if (c == '\r' || c == '\n') {
        size_t before = at_;
        // LineEnd keeps the line count right inside quotes; the bytes it passed are then copied as
        // they were.
        LineEnd();
        field->append(bytes_, before, at_ - before);
        continue;
      }
      *field += c;
      ++at_;
    }
  }

  const std::string& bytes_;
  size_t at_ = 0;
  long line_ = 1;
  long error_line_ = 0;
  std::string error_;
};

}  // namespace

void AppendCsvField(const std::string& field, std::string* out) {
  if (!NeedsQuotes(field)) {
    *out += field;
    return;
  }
  *out += '"';
  for (char c : field) {
    // A quote inside is doubled: a"b is written as "a""b".
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

void AppendCsvRow(const std::vector<std::string>& fields, std::string* out) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) *out += ',';
    AppendCsvField(fields[i], out);
  }
  *out += "\r\n";
}

bool ReadCsv(const std::string& bytes, std::vector<CsvRow>* rows, long* error_line,
             std::string* error) {
  auto keep = [rows](const CsvRow& row) {
    rows->push_back(row);
    return true;
  };
  return CsvReader(bytes).Read(keep, error_line, error);
}

bool ReadCsvRows(const std::string& bytes, const std::function<bool(const CsvRow&)>& each,
                 long* error_line, std::string* error) {
  return CsvReader(bytes).Read(each, error_line, error);
}

// The apostrophe is in the list because it is the guard itself: 'x becomes ''x, and taking one off
// gives 'x back.
bool TextCellNeedsGuard(const std::string& text) {
  if (text.empty()) return false;
  switch (text[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
      return true;
    default:
      return false;
  }
}

std::string GuardedTextCell(const std::string& text) {
  return TextCellNeedsGuard(text) ? "'" + text : text;
}

// Takes off one leading apostrophe, whoever put it there, so it belongs on cells that
// GuardedTextCell wrote: "-5" goes out as "'-5" and comes back as "-5".
std::string UnguardedTextCell(const std::string& cell) {
  if (!cell.empty() && cell[0] == '\'') return cell.substr(1);
  return cell;
}

}  // namespace zol
