/*
 * Writes a single as plain decimal text and reads singles and whole numbers back from text. The
 * parsers first walk the text themselves and call strtof or strtol only when every character is
 * accounted for, because those functions skip leading blanks and stop quietly at trailing
 * characters. Failure is a false return, and the caller's output is written only on success.
 */
#include "base/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zol {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the digits of text[i..] end.
size_t SkipDigits(const std::string& text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

// The shortest digits come from to_chars in its scientific form (d.ddde±x),
// which are then laid out in plain decimal.
bool ShortestDecimal(float value, std::string* text) {
  // to_chars would write an infinity or a NaN as a word, with no exponent to find below.
  if (!std::isfinite(value)) return false;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string form(buffer, result.ptr);
  std::string sign;
  // The sign is taken from the text, not from value < 0, so that minus zero keeps it.
  if (form[0] == '-') {
    sign = "-";
    form.erase(0, 1);
  }
  size_t e = form.find('e');
  int exponent = std::atoi(form.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (form[i] != '.') digits += form[i];
  }
  // value = 0.digits x 10^(exponent + 1)
  int point = exponent + 1;  // digits before the decimal point
  // 12.5 arrives as 1.25e+01: digits 125, point 2, giving 12.5. For 1E-08 point is -7, so seven
  // zeros precede the 1; for 1E+07 it is 8, so seven zeros follow.
  std::string out;
  if (point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." +
          digits.substr(static_cast<size_t>(point));
  }
  *text = sign + out;
  return true;
}

bool ParseWhole(const std::string& text, long* value) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t end = SkipDigits(text, i);
  // The limit of twelve digits counts leading zeros but not the sign.
  if (end == i || end != text.size() || end - i > 12) return false;
  *value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

bool ParseSingle(const std::string& text, float* value) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t whole_end = SkipDigits(text, i);
  size_t digits = whole_end - i;
  i = whole_end;
  if (i < text.size() && text[i] == '.') {
    size_t fraction_end = SkipDigits(text, i + 1);
    digits += fraction_end - (i + 1);
    i = fraction_end;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
  // not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    size_t exponent_end = SkipDigits(text, j);
    if (exponent_end == j) return false;
    i = exponent_end;
  }
  if (i != text.size()) return false;
  errno = 0;
  float parsed = std::strtof(text.c_str(), nullptr);
  // "1e39" is well formed but becomes infinite as a single, so it is refused here.
  if (!std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace zol
