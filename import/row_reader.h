// The fields of one imported row, each checked by the rules of the dialogue
// that would take it: texts representable in code page 437, no comma, no
// longer than their field; identifiers valid for the index; dates ISO or
// DDMMMYY and not later than today; numbers in their field's range. Every
// field that breaks a rule adds a refusal naming the file, line and column.
//
// A column the file does not have leaves the value as the caller set it; an
// empty field gives what the add dialogue stores for an empty answer.
#ifndef ZOL_IMPORT_ROW_READER_H_
#define ZOL_IMPORT_ROW_READER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_table.h"

namespace zol {

class RowReader {
 public:
  // `unguard_texts` takes one leading ' off every text field, the guard the
  // export puts before a text a spreadsheet would take as a formula.
  RowReader(const ImportTable& table, const CsvRow& row, float today,
            std::vector<Refusal>* refusals, bool unguard_texts = true);

  long line() const { return row_.line; }
  // The file has the column and the row's field is not empty.
  bool Given(const char* column) const;
  bool ok() const { return ok_; }
  void Refuse(const std::string& what);

  // A part or equipment identifier, upper-cased; an empty one is refused.
  void Identifier(const char* column, std::string* value);
  // A text stored as typed (descriptions, comments), at most `width` characters.
  void Text(const char* column, size_t width, std::string* value);
  // A code stored in upper case (departments, trades).
  void Code(const char* column, size_t width, std::string* value);
  void Date(const char* column, float when_empty, float* value);
  void Single(const char* column, float* value);
  void Whole(const char* column, long low, long high, int16_t* value);
  // I, L or R (either case).
  void PmType(const char* column, std::string* value);
  // D, U or W (either case); empty gives D.
  void PmBasis(const char* column, std::string* value);
  // Man-hours from 0 to 999:59, as a decimal number of hours.
  void ManHours(const char* column, float* value);
  // Man-hours as HHH:MM, hours 0 to 999 and minutes 0 to 59.
  void HoursMinutes(const char* column, float* value);

 private:
  // The row's field, nullptr when the file has no such column.
  const std::string* Field(const char* column) const { return table_.Field(row_, column); }
  // The same for a text field, its guard taken off (into *room when it has one).
  const std::string* TextField(const char* column, std::string* room) const;
  bool StoredText(const char* column, const std::string& field, size_t width, std::string* bytes);

  const ImportTable& table_;
  const CsvRow& row_;
  float today_;
  std::vector<Refusal>* refusals_;
  bool unguard_texts_;
  bool ok_ = true;
};

}  // namespace zol

#endif  // ZOL_IMPORT_ROW_READER_H_
