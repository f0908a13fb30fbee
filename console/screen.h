// The 80 x 25 text screen as the programs see it: cells of a character and
// its colours, a cursor and the current colours.
#ifndef ZOL_CONSOLE_SCREEN_H_
#define ZOL_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>

namespace zol {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Colours are the numbers of the 16-colour text palette.
enum Colour : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kYellow = 14,
  kBrightWhite = 15,
};

struct Cell {
  unsigned char ch = ' ';  // code page 437
  uint8_t fg = kWhite;
  uint8_t bg = kBlack;
};

struct Screen {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells;
  int row = 0;     // 0-based
  int column = 0;  // 0-based; kScreenColumns while a wrap is pending
  uint8_t fg = kWhite;
  uint8_t bg = kBlack;

  // The characters of a row, trailing blanks (and zero bytes) removed.
  std::string RowText(int r) const;
  // The characters of a row from column `from` up to (not including) `to`.
  std::string RowSlice(int r, int from, int to) const;
};

}  // namespace zol

#endif  // ZOL_CONSOLE_SCREEN_H_
