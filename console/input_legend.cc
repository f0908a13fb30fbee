/*
 * Prints the input legend in the caller's colours, with one line worded by dialogue, then sets the
 * colours for what follows.
 */
#include "console/input_legend.h"

#include <string>

namespace zol {

void ShowInputLegend(Console& console, int fg, int bg, LegendWording wording) {
  console.SetColours(fg, bg);
  console.FullWidthLine(
      " ENTER DATA AS REQUESTED: NOTE MAXIMUM # OF CHARACTERS ALLOWED IN PARENTHESIS   ");
  console.FullWidthLine(std::string(80, ' '));
  if (wording == LegendWording::kEquipment) {
    console.FullWidthLine(
        " INPUT DATA LABELED WITH AN 'A' ALLOWS NUMBERS OR LETTERS                       ");
  } else {
    console.FullWidthLine(
        " INPUT DATA LABELED WITH AN 'A' WILL ALLOW NUMBERS OR LETTERS                   ");
  }
  console.FullWidthLine(
      " INPUT DATA LABELED WITH AN 'N' ACCEPTS NUMERIC DIGITS ONLY                     ");
  console.FullWidthLine(
      " INPUT DATA LABELED WITH AN 'R' IS REQUIRED FOR SYSTEM OPERATIONS               ");
  console.FullWidthLine(std::string(80, ' '));
  // The caller's earlier colours are not restored: whatever fg and bg were, later text is white on
  // blue until the colours are set again.
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
}

}  // namespace zol
