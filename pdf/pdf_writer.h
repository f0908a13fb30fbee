// Draws a printout as a PDF, sheet for page, the way the printer would have
// struck it.
#ifndef ZOL_PDF_PDF_WRITER_H_
#define ZOL_PDF_PDF_WRITER_H_

#include <cstdio>
#include <string>

#include "pdf/printout.h"
#include "pdf/sheet.h"

namespace zol::pdf {

// Writes `printout` to `out` as a PDF titled `title`: one page of `paper` per
// sheet, every glyph in DejaVu Sans Mono at its own cell of the 80 x 66 grid
// placed on the page as LayoutFor places it.
// Columns past 80 fall off the sheet and are not drawn. A printout without
// sheets gives one blank page, as a PDF must have a page.
//
// Returns false with the reason in *error when drawing fails or `out` does
// not take the bytes; `out` is left open and unflushed either way.
bool WritePdf(const Printout& printout, const std::string& title, const Paper& paper,
              std::FILE* out, std::string* error);

// Lets go of the fonts that cairo and fontconfig keep for the life of the
// process, so that a leak checker at exit sees only real leaks. Call it last:
// no drawing may follow.
void ReleaseFontCaches();

}  // namespace zol::pdf

#endif  // ZOL_PDF_PDF_WRITER_H_
