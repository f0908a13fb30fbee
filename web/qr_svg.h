// A QR code as an SVG image, made by libqrencode.
#ifndef ZOL_WEB_QR_SVG_H_
#define ZOL_WEB_QR_SVG_H_

#include <string>

namespace zol {
namespace web {

// The SVG of `text` at error correction level M with a quiet zone of four
// modules, `size` CSS pixels wide (0: the module count). Empty when the
// text cannot be encoded.
std::string QrSvg(const std::string& text, int size = 0);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_QR_SVG_H_
