/*
 * Builds CSV rows in a buffer and hands them to the sink in large pieces. A row is Begin, then its
 * fields in column order, then End; a flag that Begin sets keeps the comma away from the first
 * field. A bad value adds a problem line with the record number given to Begin, and its field is
 * still written, so the columns stay aligned.
 */
#include "export/csv_row.h"

#include <cmath>
#include <cstdio>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/csv.h"
#include "base/number_text.h"
#include "plant/due_date.h"
#include "plant/iso_date.h"
#include "plant/man_hours_split.h"

namespace zol {
namespace {

// A value that is no number, as a problem line names it.
std::string RawText(float value) {
  std::string text;
  if (ShortestDecimal(value, &text)) return text;
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

void CsvRowWriter::Header(const std::vector<std::string>& columns) { AppendCsvRow(columns, out_); }

void CsvRowWriter::Begin(long record) {
  record_ = record;
  first_ = true;
}

void CsvRowWriter::End() {
  *out_ += "\r\n";
  // Tested only after a row's line end, so a piece handed over here ends with a whole row, even if
  // it runs past kPieceBytes. The rest waits for Flush, which the destructor also calls, so the
  // sink must outlive the writer.
  if (piece_.size() >= kPieceBytes) Flush();
}

void CsvRowWriter::Flush() {
  if (piece_.empty()) return;
  sink_->Write(piece_);
  piece_.clear();
}

void CsvRowWriter::Field(const std::string& text) {
  if (!first_) *out_ += ',';
  first_ = false;
  AppendCsvField(text, out_);
}

void CsvRowWriter::Problem(const char* column, const std::string& raw, const char* what) {
  problems_->push_back(file_name_ + " record " + std::to_string(record_) + ": " + column + " " +
                       raw + " " + what);
}

// Most stored text is plain ASCII without a comma or a quote: it goes to the
// row as it is, without a conversion or a copy.
void CsvRowWriter::Text(const std::string& stored) {
  // Blanks and zero bytes at the end are padding: "BOLT  " gives an end of 4, and a field of
  // blanks gives 0 and is written empty.
  size_t end = stored.size();
  while (end > 0 && (stored[end - 1] == ' ' || stored[end - 1] == '\0')) --end;
  bool plain = true;
  for (size_t i = 0; i < end && plain; ++i) {
    char c = stored[i];
    // Bytes above 0x7F fail here whether char is signed or not: they are either negative or
    // greater than 0x7E.
    plain = c >= 0x20 && c <= 0x7E && c != ',' && c != '"';
  }
  if (!plain) {
    std::string text = Cp437ToUtf8(stored.substr(0, end));
    Field(guard_formulas_ ? GuardedTextCell(text) : text);
    return;
  }
  if (guard_formulas_ && end > 0 && TextCellNeedsGuard(stored)) {
    Field(GuardedTextCell(stored.substr(0, end)));
    return;
  }
  if (!first_) *out_ += ',';
  first_ = false;
  out_->append(stored, 0, end);
}

void CsvRowWriter::Whole(long value) { Field(std::to_string(value)); }

void CsvRowWriter::Single(const char* column, float value) {
  std::string text;
  if (!ShortestDecimal(value, &text)) Problem(column, RawText(value), "is no number");
  Field(text);
}

void CsvRowWriter::Date(const char* column, float day_number) {
  std::string text;
  // Day number 0 means no date: the field stays empty and no problem is named.
  if (day_number != 0 && !IsoDate(day_number, &text)) {
    ShortestDecimal(day_number, &text);  // the raw number, or empty for a NaN
    Problem(column, RawText(day_number), "is no date");
  }
  Field(text);
}

void CsvRowWriter::Due(float last_date, float cycle) {
  std::string text;
  float due = FirstDueDay(last_date, cycle);
  if (due != 0) IsoDate(due, &text);
  Field(text);
}

void CsvRowWriter::HoursMinutes(const char* column, float man_hours) {
  std::string text;
  if (!std::isfinite(man_hours)) {  // named already as no number
    Field(text);
    return;
  }
  try {
    HoursAndMinutes split = SplitManHours(man_hours);
    char buffer[32];
    // Minutes are padded to two digits, so 2 hours and 5 minutes give "2:05".
    std::snprintf(buffer, sizeof buffer, "%d:%02d", split.hours, split.minutes);
    text = buffer;
  } catch (const Condition&) {
    Problem(column, RawText(man_hours), "is beyond what the reports print");
  }
  Field(text);
}

}  // namespace zol
