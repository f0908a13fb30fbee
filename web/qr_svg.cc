/*
 * Has libqrencode lay out a text as a square of modules and writes that square as one SVG string,
 * empty when encoding fails.
 */
#include "web/qr_svg.h"

#include <qrencode.h>

#include <memory>

#include "web/html.h"

namespace zol {
namespace web {
namespace {

constexpr int kQuietZone = 4;

// Lets unique_ptr free the code by the library's own function on each return.
struct FreeCode {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::string QrSvg(const std::string& text, int size) {
  // Version 0 leaves the choice of the smallest fitting symbol to the library.
  std::unique_ptr<QRcode, FreeCode> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
  if (!code) return "";
  int width = code->width;
  int whole = width + 2 * kQuietZone;
  std::string view = std::to_string(whole);
  std::string shown = std::to_string(size > 0 ? size : whole);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"qr\" role=\"img\" width=\"" +
                    shown + "\" height=\"" + shown + "\" viewBox=\"0 0 " + view + " " + view +
                    "\" shape-rendering=\"crispEdges\"><title>" + Escape(text) +
                    "</title><rect width=\"" + view + "\" height=\"" + view +
                    "\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
  // One path of unit squares, a run of dark modules of a row as one piece.
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width;) {
      // The lowest bit of a module's byte tells dark from light; the other bits are flags of the
      // library.
      if (!(code->data[y * width + x] & 1)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < width && (code->data[y * width + x + run] & 1)) ++run;
      // A run of 3 from the top left corner gives "M4 4h3v1h-3z".
      svg += "M" + std::to_string(x + kQuietZone) + " " + std::to_string(y + kQuietZone) + "h" +
             std::to_string(run) + "v1h-" + std::to_string(run) + "z";
      x += run;
    }
  }
  return svg + "\"/></svg>";
}

}  // namespace web
}  // namespace zol
