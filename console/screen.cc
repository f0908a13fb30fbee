/*
 * Reads rows of screen cells back as code page 437 text, without colours.
 */
#include "console/screen.h"

namespace zol {

std::string Screen::RowSlice(int r, int from, int to) const {
  std::string text;
  for (int c = from; c < to && c < kScreenColumns; ++c)
    text.push_back(static_cast<char>(cells[r][c].ch));
  return text;
}

std::string Screen::RowText(int r) const {
  std::string text = RowSlice(r, 0, kScreenColumns);
  // The explicit length keeps the zero byte in the set of trimmed characters.
  size_t end = text.find_last_not_of(std::string(" \0", 2));
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

}  // namespace zol
