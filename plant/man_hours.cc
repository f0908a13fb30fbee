#include "plant/man_hours.h"

#include <cstdlib>

#include "base/number_format.h"

namespace zol {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends the digits at text[*i] onwards to *number; true when there was one.
bool TakeDigits(const std::string& text, size_t* i, std::string* number) {
  size_t start = *i;
  while (*i < text.size() && IsDigit(text[*i])) number->push_back(text[(*i)++]);
  return *i > start;
}

}  // namespace

double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  bool digits = TakeDigits(text, &i, &number);
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    digits = TakeDigits(text, &i, &number) || digits;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // The exponent counts only when digits follow it ("3E" is 3).
    size_t j = i + 1;
    std::string exponent = "E";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    if (TakeDigits(text, &j, &exponent)) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

ManHours ParseManHours(const std::string& answer) {
  ManHours result;
  size_t colon = answer.find(':');
  if (colon == std::string::npos) {
    result.verdict = ManHours::kNoColon;
    return result;
  }
  // Both numbers are converted before either is checked, so an overflow in
  // either one stops the ticket whatever the other holds.
  result.hours = ToInt16(LeadingNumber(answer.substr(0, colon)));
  result.minutes = ToInt16(LeadingNumber(answer.substr(colon + 1)));
  if (result.minutes < 0 || result.minutes >= 60) {
    result.verdict = ManHours::kMinutesRefused;
  } else if (result.hours < 0 || result.hours >= 1000) {
    result.verdict = ManHours::kHoursRefused;
  } else {
    // Single-precision arithmetic, as the stored value has always been made.
    result.value = static_cast<float>(result.hours) + static_cast<float>(result.minutes) / 60.0f;
  }
  return result;
}

}  // namespace zol
