#include "base/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/condition.h"

namespace zol {
namespace {

// The seven significant decimal digits of |value| and its decimal
// exponent: value = 0.d1d2...d7 x 10^exponent. Zero gives "0000000", 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Adds one unit in the last place of a string of decimal digits; returns
// true when the carry runs out of the front ("999" becomes "000").
bool Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Rounded from the exact binary value, halves away from zero (as the
// operator's figures are rounded everywhere else).
Decimal SevenDigits(float value) {
  Decimal d;
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) {
    d.digits = "0000000";
    return d;
  }
  // Eight digits decide, unless the eighth is a 5 that may itself be
  // rounded: then far more digits than a single holds tell.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.7e", magnitude);  // d.dddddddde+XX
  if (buffer[8] == '5') std::snprintf(buffer, sizeof buffer, "%.50e", magnitude);
  d.digits = std::string(1, buffer[0]) + std::string(buffer + 2, 6);
  d.exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  if (buffer[8] >= '5' && Increment(d.digits)) {
    d.digits = "1000000";
    ++d.exponent;
  }
  return d;
}

std::string StripTrailingZeros(std::string digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

}  // namespace

namespace {

// The sign (a blank when not negative), the digits and a blank, written
// from the end of a small buffer: list form is printed for every number of
// every report line.
std::string WholeListForm(bool negative, unsigned long magnitude) {
  char text[32];
  char* end = text + sizeof text;
  char* at = end;
  *--at = ' ';
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = negative ? '-' : ' ';
  return std::string(at, end);
}

}  // namespace

std::string ListForm(int value) {
  long wide = value;
  return WholeListForm(wide < 0, static_cast<unsigned long>(wide < 0 ? -wide : wide));
}

std::string ListForm(float value) {
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  // A whole number of at most seven digits (dates, cycles, counts: most of
  // what the reports print) is written as its digits; the same text as the
  // general way below, without the decimal conversion.
  float magnitude = std::fabs(value);
  if (magnitude < 1e7f && magnitude == std::trunc(magnitude)) {
    return WholeListForm(value < 0, static_cast<unsigned long>(magnitude));
  }
  std::string sign = value < 0 ? "-" : " ";
  Decimal d = SevenDigits(value);
  if (value == 0) return " 0 ";
  std::string significant = StripTrailingZeros(d.digits);
  std::string body;
  // Fixed form while it needs at most seven digits: .0000001 still is,
  // .00000001 and .03333333 are written 1E-08 and 3.333333E-02.
  bool too_small = d.exponent <= 0 && static_cast<size_t>(-d.exponent) + significant.size() > 7;
  if (d.exponent > 7 || too_small) {
    body = significant.substr(0, 1);
    if (significant.size() > 1) body += "." + significant.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%+03d", d.exponent - 1);
    body += exponent;
  } else if (d.exponent <= 0) {
    body = "." + std::string(static_cast<size_t>(-d.exponent), '0') + significant;
  } else {
    size_t whole = static_cast<size_t>(d.exponent);
    if (significant.size() <= whole) {
      body = significant + std::string(whole - significant.size(), '0');
    } else {
      body = significant.substr(0, whole) + "." + significant.substr(whole);
    }
  }
  return sign + body + " ";
}

std::string Picture(const std::string& picture, float value) {
  size_t point = picture.find('.');
  size_t int_positions = point == std::string::npos ? picture.size() : point;
  size_t decimals = point == std::string::npos ? 0 : picture.size() - point - 1;
  if (!std::isfinite(value)) return "%" + ListForm(value);

  // The decimal digits as list form shows them, then rounded to `decimals`
  // places, halves away from zero.
  Decimal d = SevenDigits(value);
  std::string whole, fraction;
  if (d.exponent > 0) {
    std::string digits = d.digits + std::string(d.exponent > 7 ? d.exponent - 7 : 0, '0');
    whole = digits.substr(0, static_cast<size_t>(d.exponent));
    fraction = digits.substr(static_cast<size_t>(d.exponent));
  } else {
    whole = "";
    fraction = std::string(static_cast<size_t>(-d.exponent), '0') + d.digits;
  }
  fraction.resize(std::max(fraction.size(), decimals + 1), '0');
  bool round_up = fraction[decimals] >= '5';
  fraction.resize(decimals);
  if (round_up) {
    std::string all = whole + fraction;
    if (Increment(all)) all = "1" + all;
    whole = all.substr(0, all.size() - decimals);
    fraction = all.substr(all.size() - decimals);
  }
  size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  bool is_zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !is_zero) whole = "-" + whole;

  std::string text = whole + (point == std::string::npos ? "" : "." + fraction);
  if (whole.size() > int_positions) return "%" + text;
  return std::string(int_positions - whole.size(), ' ') + text;
}

int16_t ToInt16(double value) {
  if (std::isnan(value)) throw Condition(kOverflow, "overflow");
  double rounded = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
  if (rounded < -32768 || rounded > 32767) throw Condition(kOverflow, "overflow");
  return static_cast<int16_t>(rounded);
}

float ToSingle(double value) {
  if (std::isnan(value) || std::fabs(value) > FLT_MAX) throw Condition(kOverflow, "overflow");
  return static_cast<float>(value);
}

}  // namespace zol
