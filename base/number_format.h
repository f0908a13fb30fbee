// Numbers as the screen and the printer show them: list form (a sign
// position, the digits, a trailing blank) and the report pictures.
#ifndef ZOL_BASE_NUMBER_FORMAT_H_
#define ZOL_BASE_NUMBER_FORMAT_H_

#include <cstdint>
#include <string>

namespace zol {

// " 6 ", "-2 ".
std::string ListForm(int value);
// At most 7 significant digits, no trailing zeros, no "0" before the point,
// exponent form from ten million: " 1234.5 ", "-2.5 ", " .25 ", " 1.234568E+07 ".
std::string ListForm(float value);

// A picture of '#' digit positions and one '.', such as "###.##": the value
// rounded to two decimals from its seven-digit decimal form, halves away
// from zero, right-aligned; too wide a value is written in full after "%".
std::string Picture(const std::string& picture, float value);

// Converts a real to a 16-bit integer, halves rounded away from zero; a
// result outside -32768..32767 (or not a number) is condition 6.
int16_t ToInt16(double value);

// The single of a computed real; beyond the range of a single is condition 6.
float ToSingle(double value);

}  // namespace zol

#endif  // ZOL_BASE_NUMBER_FORMAT_H_
