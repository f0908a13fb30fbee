#include "pdf/sheet.h"

#include <algorithm>
#include <cctype>

namespace zol::pdf {

bool PaperNamed(const std::string& name, Paper* paper) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Paper& each : {kLetter, kA4}) {
    if (lower == each.name) {
      *paper = each;
      return true;
    }
  }
  return false;
}

SheetLayout LayoutFor(const Paper& paper, double height_per_advance) {
  SheetLayout layout;
  layout.width = paper.width;
  layout.height = paper.height;
  // A column's glyphs stand exactly within its cell; a line's glyph boxes
  // reach a little beyond its cell, by a measure of the font.
  layout.cell_width = std::min(kCellWidth, (paper.width - 2 * kClearEdge) / kColumnsPerLine);
  // From the top of line 1's glyph boxes to the bottom of line 66's: 65
  // pitches and one glyph box.
  const double glyph_height = height_per_advance * layout.cell_width;
  const double clear = kClearEdge + kEdgeSafety;
  layout.line_pitch =
      std::min(kLinePitch, (paper.height - 2 * clear - glyph_height) / (kLinesPerSheet - 1));
  layout.left = (paper.width - kColumnsPerLine * layout.cell_width) / 2;
  layout.top = (paper.height - kLinesPerSheet * layout.line_pitch) / 2;
  return layout;
}

}  // namespace zol::pdf
