// Numbers as other tools read and write them: plain decimal text, never the
// list form of the screen or a picture of the printer.
#ifndef ZOL_BASE_NUMBER_TEXT_H_
#define ZOL_BASE_NUMBER_TEXT_H_

#include <string>

namespace zol {

// A single with the fewest digits that read back to the same single, in
// plain decimal (no exponent): "30", "0.1", "12.5", "-2.25", "10000000"
// for 1E+07, "0.00000001" for 1E-08, "-0" for minus zero. False for a NaN or
// an infinity, which no text of this kind can hold.
bool ShortestDecimal(float value, std::string* text);

// A whole decimal text: an optional sign and digits, nothing else.
bool ParseWhole(const std::string& text, long* value);

// A decimal text that a single can hold: an optional sign, digits with at
// most one decimal point (at least one digit), an optional exponent (E or e,
// a sign, digits); nothing else, and finite once rounded to a single.
bool ParseSingle(const std::string& text, float* value);

}  // namespace zol

#endif  // ZOL_BASE_NUMBER_TEXT_H_
