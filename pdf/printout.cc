#include "printout.h"

#include <utility>

#include "cp437_glyphs.h"
#include "sheet.h"
#include "utf8.h"

namespace zol::pdf {
namespace {

constexpr char32_t kLineFeed = 10;
constexpr char32_t kFormFeed = 12;
constexpr char32_t kCarriageReturn = 13;

bool is_control_code(char32_t c) {
  return c == kLineFeed || c == kFormFeed || c == kCarriageReturn;
}

// The stream as code points: the three control codes as themselves, every
// other character as the glyph the printer strikes for it. In UTF-8 the other
// C0 codes and DEL are shown as the PC graphic characters too, as they would
// be in code page 437, so that nothing sent to the printer goes unseen.
std::u32string decode(std::string_view stream, TextEncoding encoding) {
  std::u32string text;
  if (encoding == TextEncoding::kUtf8) {
    text = decode_utf8(stream);
  } else {
    text.reserve(stream.size());
    for (char byte : stream) text.push_back(static_cast<unsigned char>(byte));
  }
  for (char32_t& c : text) {
    const bool pc_graphic_range = c < 0x20 || c == 0x7F;
    const bool single_byte = encoding == TextEncoding::kCp437 || pc_graphic_range;
    if (!is_control_code(c) && single_byte) c = cp437_glyph(static_cast<unsigned char>(c));
  }
  return text;
}

bool has_print(const PrintedSheet& sheet) {
  for (const PrintedLine& line : sheet.lines)
    if (!line.passes.empty()) return true;
  return false;
}

// The paper and the print head, moved by the control codes.
class Carriage {
 public:
  void strike(char32_t glyph) {
    if (line_.passes.empty() || head_returned_) line_.passes.emplace_back();
    head_returned_ = false;
    line_.passes.back().push_back(glyph);
  }

  void return_head() { head_returned_ = true; }

  void feed_line() {
    sheet_.lines.push_back(std::move(line_));
    start_line();
    if (static_cast<int>(sheet_.lines.size()) == kLinesPerSheet) {
      sheets_.push_back(std::move(sheet_));
      start_sheet();
      at_top_after_full_sheet_ = true;
    }
  }

  void feed_form() {
    keep_line_if_printed();
    // A full sheet has already brought the next one to the top of the form:
    // a form feed there must not waste it.
    const bool untouched = at_top_after_full_sheet_ && sheet_.lines.empty();
    if (!untouched) sheets_.push_back(std::move(sheet_));
    start_sheet();
    start_line();
  }

  Printout finish() && {
    keep_line_if_printed();
    if (has_print(sheet_)) sheets_.push_back(std::move(sheet_));
    return std::move(sheets_);
  }

 private:
  void keep_line_if_printed() {
    if (!line_.passes.empty()) sheet_.lines.push_back(std::move(line_));
  }

  void start_line() {
    line_ = PrintedLine();
    head_returned_ = false;
  }

  void start_sheet() {
    sheet_ = PrintedSheet();
    at_top_after_full_sheet_ = false;
  }

  Printout sheets_;
  PrintedSheet sheet_;
  PrintedLine line_;
  bool head_returned_ = false;
  bool at_top_after_full_sheet_ = false;
};

}  // namespace

Printout print_stream(std::string_view stream, TextEncoding encoding) {
  Carriage carriage;
  for (char32_t c : decode(stream, encoding)) {
    switch (c) {
      case kLineFeed:
        carriage.feed_line();
        break;
      case kFormFeed:
        carriage.feed_form();
        break;
      case kCarriageReturn:
        carriage.return_head();
        break;
      default:
        carriage.strike(c);
        break;
    }
  }
  return std::move(carriage).finish();
}

}  // namespace zol::pdf
