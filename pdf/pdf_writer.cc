#include "pdf/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "base/utf8.h"
#include "pdf/sheet.h"

namespace zol::pdf {
namespace {

constexpr const char kFontFamily[] = "DejaVu Sans Mono";

struct SurfaceDestroyer {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroyer {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;
using Context = std::unique_ptr<cairo_t, ContextDestroyer>;

// Where cairo's bytes go, and whether they all got there: cairo does not
// always report a failed write from the surface it finishes.
struct Sink {
  std::FILE* out;
  bool failed = false;
  int write_errno = 0;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (std::fwrite(data, 1, length, sink->out) == length) return CAIRO_STATUS_SUCCESS;
  sink->failed = true;
  sink->write_errno = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

// How tall the font's glyph boxes are for a glyph of width 1.
double HeightPerAdvance(cairo_t* cr) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  constexpr double kProbeSize = 100;
  cairo_set_font_size(cr, kProbeSize);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "M", &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  return extents.x_advance > 0 ? (font.ascent + font.descent) / extents.x_advance : 0;
}

// Sizes the font so that its advance is exactly one cell: the glyphs are
// placed cell by cell anyway, but a matching advance keeps rules joined and
// lets text extraction see words rather than scattered letters.
void SetCellFont(cairo_t* cr, const SheetLayout& layout) {
  constexpr double kProbeSize = 100;
  cairo_set_font_size(cr, kProbeSize);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "M", &extents);
  if (extents.x_advance > 0)
    cairo_set_font_size(cr, kProbeSize * layout.cell_width / extents.x_advance);
}

// The baseline's distance below the top of a line's cell. The font's full
// height (a little more than the line pitch) is centred on the cell, so box
// drawing glyphs, which span that height, join from line to line.
double BaselineOffset(cairo_t* cr, const SheetLayout& layout) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  return (layout.line_pitch - (font.ascent + font.descent)) / 2 + font.ascent;
}

int CountCodePoints(const char* utf8, int length) {
  int count = 0;
  for (int i = 0; i < length; ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
  return count;
}

// Draws one pass of the print head along the line whose baseline is
// `baseline`, each glyph at the cell of its column.
cairo_status_t DrawPass(cairo_t* cr, const SheetLayout& layout, const std::u32string& pass,
                        double baseline) {
  const size_t columns = std::min<size_t>(pass.size(), kColumnsPerLine);
  std::string utf8;
  for (size_t i = 0; i < columns; ++i) AppendUtf8(pass[i] == 0 ? U' ' : pass[i], &utf8);

  cairo_glyph_t* glyphs = nullptr;
  int glyph_count = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int cluster_count = 0;
  cairo_text_cluster_flags_t flags;
  const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      cairo_get_scaled_font(cr), layout.left, baseline, utf8.data(), static_cast<int>(utf8.size()),
      &glyphs, &glyph_count, &clusters, &cluster_count, &flags);
  if (status != CAIRO_STATUS_SUCCESS) return status;

  int column = 1;
  int glyph = 0;
  int byte = 0;
  for (int c = 0; c < cluster_count; ++c) {
    for (int g = 0; g < clusters[c].num_glyphs; ++g) glyphs[glyph++].x = layout.ColumnX(column);
    column += CountCodePoints(utf8.data() + byte, clusters[c].num_bytes);
    byte += clusters[c].num_bytes;
  }
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                         clusters, cluster_count, flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
  return cairo_status(cr);
}

cairo_status_t DrawSheet(cairo_t* cr, const SheetLayout& layout, const PrintedSheet& sheet,
                         double baseline_offset) {
  for (size_t i = 0; i < sheet.lines.size(); ++i) {
    const double baseline = layout.LineTop(static_cast<int>(i) + 1) + baseline_offset;
    for (const std::u32string& pass : sheet.lines[i].passes) {
      const cairo_status_t status = DrawPass(cr, layout, pass, baseline);
      if (status != CAIRO_STATUS_SUCCESS) return status;
    }
  }
  cairo_show_page(cr);
  return cairo_status(cr);
}

std::string Describe(cairo_status_t status, const Sink& sink) {
  if (status == CAIRO_STATUS_WRITE_ERROR && sink.write_errno != 0)
    return std::strerror(sink.write_errno);
  return cairo_status_to_string(status);
}

}  // namespace

bool WritePdf(const Printout& printout, const std::string& title, const Paper& paper,
              std::FILE* out, std::string* error) {
  Sink sink{out};
  Surface surface(
      cairo_pdf_surface_create_for_stream(WriteToSink, &sink, paper.width, paper.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "zolpdf");
  Context cr(cairo_create(surface.get()));
  const SheetLayout layout = LayoutFor(paper, HeightPerAdvance(cr.get()));
  SetCellFont(cr.get(), layout);
  const double offset = BaselineOffset(cr.get(), layout);

  cairo_status_t status = cairo_status(cr.get());
  for (const PrintedSheet& sheet : printout) {
    if (status != CAIRO_STATUS_SUCCESS) break;
    status = DrawSheet(cr.get(), layout, sheet, offset);
  }
  if (printout.empty()) cairo_show_page(cr.get());

  cr.reset();
  cairo_surface_finish(surface.get());
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
  if (status == CAIRO_STATUS_SUCCESS && sink.failed) status = CAIRO_STATUS_WRITE_ERROR;
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = Describe(status, sink);
    return false;
  }
  return true;
}

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace zol::pdf
