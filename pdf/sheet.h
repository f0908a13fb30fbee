// The printer's form: US Letter paper at 10 characters and 6 lines per inch,
// so that 80 columns by 66 lines fill a sheet.
#ifndef ZOL_PDF_SHEET_H_
#define ZOL_PDF_SHEET_H_

namespace zol::pdf {

inline constexpr int kColumnsPerLine = 80;
inline constexpr int kLinesPerSheet = 66;

// Sizes in PDF points (1/72 inch).
inline constexpr double kSheetWidth = 612;   // 8.5 inch
inline constexpr double kSheetHeight = 792;  // 11 inch
inline constexpr double kCellWidth = 72.0 / 10;
inline constexpr double kLinePitch = 72.0 / 6;
// The 80 columns are centred: (612 - 80 * 7.2) / 2. The 66 lines take the
// whole height, so line 1 starts at the top edge.
inline constexpr double kLeftMargin = (kSheetWidth - kColumnsPerLine * kCellWidth) / 2;

// Where the cell of `column` (counted from 1) starts, from the left edge.
constexpr double ColumnX(int column) { return kLeftMargin + (column - 1) * kCellWidth; }

// Where the cell of `line` (counted from 1) starts, from the top edge.
constexpr double LineTop(int line) { return (line - 1) * kLinePitch; }

}  // namespace zol::pdf

#endif  // ZOL_PDF_SHEET_H_
