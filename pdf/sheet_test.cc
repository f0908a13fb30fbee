#include "pdf/sheet.h"

#include <gtest/gtest.h>

namespace zol::pdf {
namespace {

// Worked by hand for glyph boxes 12/7.2 times their width: 12 points tall at
// 10 to the inch. Letter is 612 x 792 points: 80 columns of 7.2 leave 18 at
// each side; 66 lines of 12 would fill the whole height, so the lines close
// up to keep the glyph boxes 20 points in: (792 - 40 - 12) / 65 = 11.3846.
// A4 is 595.2756 x 841.8898: 80 columns of 7.2 do not fit within 18 at each
// side, so a column is (595.2756 - 36) / 80 = 6.99094 wide (its glyph boxes
// 11.6516 tall); 66 lines of 12 fit, centred: (841.8898 - 792) / 2 = 24.9449.
TEST(SheetLayoutTest, TheGridStandsAQuarterInchInsideLetterAndA4) {
  const double height_per_advance = 12 / 7.2;
  const struct {
    Paper paper;
    double cell_width, line_pitch, left, top;
  } cases[] = {
      {kLetter, 7.2, 740.0 / 65, 18, (792 - 66 * 740.0 / 65) / 2},
      {kA4, 559.2756 / 80, 12, 18, 24.9449},
  };
  for (const auto& c : cases) {
    SheetLayout layout = LayoutFor(c.paper, height_per_advance);
    EXPECT_NEAR(layout.cell_width, c.cell_width, 1e-4) << c.paper.name;
    EXPECT_NEAR(layout.line_pitch, c.line_pitch, 1e-4) << c.paper.name;
    EXPECT_NEAR(layout.left, c.left, 1e-4) << c.paper.name;
    EXPECT_NEAR(layout.top, c.top, 1e-4) << c.paper.name;
    EXPECT_NEAR(layout.ColumnX(80) + layout.cell_width, c.paper.width - c.left, 1e-4);
    // Line 1's glyph box and line 66's, each centred on its cell.
    const double glyph = height_per_advance * layout.cell_width;
    EXPECT_GE(layout.LineTop(1) + (layout.line_pitch - glyph) / 2, 20 - 1e-9) << c.paper.name;
    EXPECT_LE(layout.LineTop(66) + (layout.line_pitch + glyph) / 2, c.paper.height - 20 + 1e-9)
        << c.paper.name;
  }
}

TEST(SheetLayoutTest, PapersByName) {
  Paper paper = kLetter;
  ASSERT_TRUE(PaperNamed("A4", &paper));
  EXPECT_EQ(paper.width, kA4.width);
  ASSERT_TRUE(PaperNamed("letter", &paper));
  EXPECT_EQ(paper.height, 792);
  EXPECT_FALSE(PaperNamed("legal", &paper));
  EXPECT_FALSE(PaperNamed("", &paper));
}

}  // namespace
}  // namespace zol::pdf
