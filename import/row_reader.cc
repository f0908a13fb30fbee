/*
 * Turns the fields of one CSV row into the values the data files hold, and refuses those that
 * break a rule. A reader gets its field by column name and writes the caller's value only once its
 * checks have passed. When the table has no such column, Identifier and PmType refuse the row,
 * while the other readers leave the value as the caller set it. Refusals go to a list shared with
 * the caller, so one row can gather several. Text, codes and identifiers lose their leading ' on
 * request and are converted to code page 437; dates and numbers are read from the field as it
 * stands.
 */
#include "import/row_reader.h"

#include <cmath>
#include <cstdio>

#include "base/cp437.h"
#include "base/csv.h"
#include "base/dates.h"
#include "base/number_text.h"
#include "plant/iso_date.h"
#include "storage/index.h"

namespace zol {
namespace {

// The largest man-hours a ticket can hold: 999 hours and 59 minutes.
const float kMostManHours = 999.0f + 59.0f / 60.0f;

// The stored bytes of a field's text; false with what is wrong when the
// text is not UTF-8 or holds a character that code page 437 does not have.
bool StoredBytes(const std::string& text, std::string* bytes, std::string* why) {
  if (text.find('\0') != std::string::npos) {  // the conversion's "none" is a NUL too
    *why = "holds the character U+0000, which code page 437 does not have";
    return false;
  }
  char32_t unstorable = 0;
  *bytes = Utf8ToCp437(text, &unstorable);
  if (unstorable == 0) return true;
  if (unstorable == 0xFFFD) {
    *why = "is not valid UTF-8";
    return false;
  }
  char code[16];
  // At least four hex digits: the euro sign, absent from code page 437, shows as U+20AC.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unstorable));
  *why = std::string("holds the character ") + code + ", which code page 437 does not have";
  return false;
}

// A field as a refusal shows it: a long one cut after 40 bytes (and before
// a character cut in two).
std::string Shown(const std::string& field) {
  if (field.size() <= 40) return field;
  // Byte 40 is the first one dropped. If it is a UTF-8 continuation byte (10xxxxxx), the cut moves
  // back to the lead byte: a two-byte character at bytes 39 and 40 gives end = 39 and is left out
  // whole.
  size_t end = 40;
  while (end > 0 && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80) --end;
  return field.substr(0, end) + "...";
}

}  // namespace

RowReader::RowReader(const ImportTable& table, const CsvRow& row, float today,
                     std::vector<Refusal>* refusals, bool unguard_texts)
    : table_(table), row_(row), today_(today), refusals_(refusals), unguard_texts_(unguard_texts) {}

// The result points either at the table's own field or at *room, so room must live as long as the
// result is used. It is filled only when a leading ' has to be looked at; other fields are not
// copied.
const std::string* RowReader::TextField(const char* column, std::string* room) const {
  const std::string* field = Field(column);
  if (!field || !unguard_texts_ || field->empty() || (*field)[0] != '\'') return field;
  *room = UnguardedTextCell(*field);
  return room;
}

bool RowReader::Given(const char* column) const {
  const std::string* field = Field(column);
  return field && !field->empty();
}

// Reading goes on after a refusal; ok_ stays false for the row, whatever later fields hold.
void RowReader::Refuse(const std::string& what) {
  refusals_->push_back({table_.file, row_.line, what});
  ok_ = false;
}

// Plain ASCII (blank to tilde) is stored as it is; only other text needs
// the conversion, which most fields of a plant's files never see.
bool PlainAscii(const std::string& text) {
  // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned (above
  // 0x7E).
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool RowReader::StoredText(const char* column, const std::string& field, size_t width,
                           std::string* bytes) {
  std::string why;
  // A UTF-8 character takes at most 4 bytes, so for width 5 a text over 84 bytes holds at least 22
  // characters and cannot fit.
  if (field.size() > 4 * width + 64) {  // long before its characters are counted
    Refuse(std::string(column) + " is longer than " + std::to_string(width) + " characters");
    return false;
  }
  if (PlainAscii(field)) {
    bytes->assign(field);
  } else if (!StoredBytes(field, bytes, &why)) {
    Refuse(std::string(column) + " " + why);
    return false;
  }
  if (bytes->find(',') != std::string::npos) {
    Refuse(std::string(column) + " holds a comma, which the system never accepts");
    return false;
  }
  // Counted after conversion, at one byte a character: an é is two bytes in the CSV file but takes
  // one place of the width.
  if (bytes->size() > width) {
    Refuse(std::string(column) + " is longer than " + std::to_string(width) + " characters");
    return false;
  }
  return true;
}

// Unlike in Text, an empty field is refused just as a missing column is.
void RowReader::Identifier(const char* column, std::string* value) {
  std::string unguarded;
  const std::string* field = TextField(column, &unguarded);
  if (!field || field->empty()) {
    Refuse(std::string(column) + " is missing");
    return;
  }
  std::string bytes;
  std::string why;
  if (!StoredBytes(*field, &bytes, &why)) {
    Refuse(std::string(column) + " " + why);
    return;
  }
  if (bytes.size() > kIdentifierWidth) {
    Refuse(std::string(column) + " " + Shown(*field) + " is longer than five characters");
    return;
  }
  if (bytes.find(',') != std::string::npos) {
    Refuse(std::string(column) + " holds a comma, which the system never accepts");
    return;
  }
  if (ComparesBelowZero(bytes)) {
    Refuse(std::string(column) + " " + Shown(*field) +
           " is no identifier: it starts with a blank or a character that sorts before 0");
    return;
  }
  UpperCase(bytes);
  *value = bytes;
}

// An empty field stores an empty text, whereas a missing column leaves *value untouched.
void RowReader::Text(const char* column, size_t width, std::string* value) {
  std::string unguarded;
  const std::string* field = TextField(column, &unguarded);
  if (!field) return;
  std::string bytes;
  if (StoredText(column, *field, width, &bytes)) *value = std::move(bytes);
}

void RowReader::Code(const char* column, size_t width, std::string* value) {
  std::string unguarded;
  const std::string* field = TextField(column, &unguarded);
  if (!field) return;
  std::string bytes;
  if (!StoredText(column, *field, width, &bytes)) return;
  UpperCase(bytes);
  *value = std::move(bytes);
}

void RowReader::Date(const char* column, float when_empty, float* value) {
  const std::string* field = Field(column);
  if (!field) return;
  if (field->empty()) {
    *value = when_empty;
    return;
  }
  // The ISO form is tried first, then the typed one; both end as a day number, so the test against
  // today covers either. An empty field takes when_empty without that test.
  float day_number = 0;
  if (!ParseIsoDate(*field, &day_number)) {
    DateParts parts;
    std::string message;
    bool typed = field->size() <= 9 && DateToDayNumber(*field, 999999, &parts, &message);
    if (!typed) {
      Refuse(std::string(column) + " " + Shown(*field) +
             " is no date (YYYY-MM-DD or DDMMMYY, 1941 to 2040)");
      return;
    }
    day_number = parts.day_number;
  }
  if (day_number > today_) {
    Refuse(std::string(column) + " " + *field + " is later than today");
    return;
  }
  *value = day_number;
}

void RowReader::Single(const char* column, float* value) {
  const std::string* field = Field(column);
  if (!field) return;
  if (field->empty()) {
    *value = 0;
    return;
  }
  float number = 0;
  if (field->size() > 64 || !ParseSingle(*field, &number)) {
    Refuse(std::string(column) + " " + Shown(*field) + " is no number");
    return;
  }
  *value = number;
}

// The range must lie within int16_t, since the cast follows the range test. An empty field gives 0
// without being held against low and high.
void RowReader::Whole(const char* column, long low, long high, int16_t* value) {
  const std::string* field = Field(column);
  if (!field) return;
  if (field->empty()) {
    *value = 0;
    return;
  }
  long number = 0;
  if (field->size() > 64 || !ParseWhole(*field, &number)) {
    Refuse(std::string(column) + " " + Shown(*field) + " is no whole number");
    return;
  }
  if (number < low || number > high) {
    Refuse(std::string(column) + " " + *field + " is outside " + std::to_string(low) + " to " +
           std::to_string(high));
    return;
  }
  *value = static_cast<int16_t>(number);
}

void RowReader::PmType(const char* column, std::string* value) {
  std::string unguarded;
  const std::string* field = TextField(column, &unguarded);
  // A missing column becomes an empty text here, which fails the test below like any other wrong
  // type.
  std::string type = field ? *field : "";
  UpperCase(type);
  if (type != "I" && type != "L" && type != "R") {
    Refuse(std::string(column) + (field && !field->empty() ? " " + Shown(*field) : "") +
           " is not I, L or R");
    return;
  }
  *value = type;
}

void RowReader::PmBasis(const char* column, std::string* value) {
  std::string unguarded;
  const std::string* field = TextField(column, &unguarded);
  if (!field) return;
  // Empty means D; a missing column has already returned and keeps the caller's basis.
  std::string basis = field->empty() ? "D" : *field;
  UpperCase(basis);
  if (basis != "D" && basis != "U" && basis != "W") {
    Refuse(std::string(column) + " " + Shown(*field) + " is not D, U or W");
    return;
  }
  *value = basis;
}

void RowReader::ManHours(const char* column, float* value) {
  const std::string* field = Field(column);
  if (!field) return;
  float hours = 0;
  if (!field->empty() && (field->size() > 64 || !ParseSingle(*field, &hours))) {
    Refuse(std::string(column) + " " + Shown(*field) + " is no number");
    return;
  }
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused
  // too. An empty field arrives here as 0 and passes.
  if (!(hours >= 0 && hours <= kMostManHours)) {
    Refuse(std::string(column) + " " + *field + " is outside 0 to 999:59");
    return;
  }
  *value = hours;
}

// An empty field leaves *value alone, where ManHours would store 0. "12:30" gives 12 + 30/60 =
// 12.5.
void RowReader::HoursMinutes(const char* column, float* value) {
  const std::string* field = Field(column);
  if (!field || field->empty()) return;
  size_t colon = field->find(':');
  long hours = 0, minutes = 0;
  // One or two characters must follow the colon, and "7:5" is 7 hours 5 minutes, not 50. Signs are
  // tested on the text because "-0:30" would parse as hours 0 and pass the range test.
  bool ok = colon != std::string::npos && colon > 0 && colon + 1 < field->size() &&
            field->size() - colon - 1 <= 2 && ParseWhole(field->substr(0, colon), &hours) &&
            ParseWhole(field->substr(colon + 1), &minutes) && (*field)[0] != '-' &&
            (*field)[0] != '+' && (*field)[colon + 1] != '-' && (*field)[colon + 1] != '+';
  if (!ok || hours > 999 || minutes > 59) {
    Refuse(std::string(column) + " " + Shown(*field) + " is no man-hours from 0:00 to 999:59");
    return;
  }
  *value = static_cast<float>(hours) + static_cast<float>(minutes) / 60.0f;
}

}  // namespace zol
