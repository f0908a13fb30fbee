// The printer's form on today's paper: 80 columns by 66 lines at 10
// characters and 6 lines per inch, placed inside the sheet with at least a
// quarter inch clear at every edge, as a line printer's paper keeps its
// tractor holes and perforations clear. Where a sheet is too short or too
// narrow for that (66 lines at 6 to the inch fill the whole of US Letter's
// 11 inches), the lines or the columns are drawn a little closer together.
#ifndef ZOL_PDF_SHEET_H_
#define ZOL_PDF_SHEET_H_

#include <string>

namespace zol::pdf {

inline constexpr int kColumnsPerLine = 80;
inline constexpr int kLinesPerSheet = 66;

// Sizes in PDF points (1/72 inch).
inline constexpr double kCellWidth = 72.0 / 10;
inline constexpr double kLinePitch = 72.0 / 6;
inline constexpr double kClearEdge = 72.0 / 4;  // nothing printed nearer the edge
// The glyph boxes of the first and the last line keep 2 points more: their
// height is the font's, which viewers measure each a little differently.
inline constexpr double kEdgeSafety = 2;

struct Paper {
  const char* name;  // as --paper names it: "letter", "a4"
  double width;
  double height;
};

inline constexpr Paper kLetter{"letter", 612, 792};    // 8.5 x 11 inch
inline constexpr Paper kA4{"a4", 595.2756, 841.8898};  // 210 x 297 mm

// The paper of a --paper value (either case); false when it is none of them.
bool PaperNamed(const std::string& name, Paper* paper);

// Where the grid stands on a sheet.
struct SheetLayout {
  double width = 0, height = 0;  // the sheet
  double cell_width = 0;         // one column
  double line_pitch = 0;         // one line
  double left = 0;               // column 1's left edge from the sheet's
  double top = 0;                // line 1's cell top from the sheet's

  // Where the cell of `column` (counted from 1) starts, from the left edge.
  double ColumnX(int column) const { return left + (column - 1) * cell_width; }
  // Where the cell of `line` (counted from 1) starts, from the top edge.
  double LineTop(int line) const { return top + (line - 1) * line_pitch; }
};

// The grid on `paper` for a monospaced font whose glyph boxes are
// `height_per_advance` times as tall as its glyphs are wide, sized so that a
// glyph is as wide as a column, each box centred on its line's cell: the
// columns 10 to the inch or as wide as the clear edges allow, the lines 6 to
// the inch or as close as the sheet needs, the whole centred on the sheet.
SheetLayout LayoutFor(const Paper& paper, double height_per_advance);

}  // namespace zol::pdf

#endif  // ZOL_PDF_SHEET_H_
