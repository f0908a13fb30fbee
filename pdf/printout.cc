#include "pdf/printout.h"

#include <algorithm>
#include <utility>

#include "base/cp437.h"
#include "base/utf8.h"
#include "pdf/sheet.h"

namespace zol::pdf {
namespace {

constexpr char32_t kLineFeed = 10;
constexpr char32_t kFormFeed = 12;
constexpr char32_t kCarriageReturn = 13;

bool IsControlCode(char32_t c) { return c == kLineFeed || c == kFormFeed || c == kCarriageReturn; }

// The stream as code points: the three control codes as themselves, every
// other character as the glyph the printer strikes for it. In UTF-8 the other
// C0 codes and DEL are shown as the PC graphic characters too, as they would
// be in code page 437, so that nothing sent to the printer goes unseen.
std::u32string Decode(std::string_view stream, TextEncoding encoding) {
  std::u32string text;
  if (encoding == TextEncoding::kUtf8) {
    text = DecodeUtf8(stream);
  } else {
    text.reserve(stream.size());
    for (char byte : stream) text.push_back(static_cast<unsigned char>(byte));
  }
  for (char32_t& c : text) {
    const bool pc_graphic_range = c < 0x20 || c == 0x7F;
    const bool single_byte = encoding == TextEncoding::kCp437 || pc_graphic_range;
    if (!IsControlCode(c) && single_byte) c = Cp437CodePoint(static_cast<unsigned char>(c));
  }
  return text;
}

bool HasPrint(const PrintedSheet& sheet) {
  for (const PrintedLine& line : sheet.lines)
    if (!line.passes.empty()) return true;
  return false;
}

// The paper and the print head, moved by the control codes.
class Carriage {
 public:
  void Strike(char32_t glyph) {
    if (line_.passes.empty() || head_returned_) line_.passes.emplace_back();
    head_returned_ = false;
    line_.passes.back().push_back(glyph);
  }

  void ReturnHead() { head_returned_ = true; }

  void FeedLine() {
    sheet_.lines.push_back(std::move(line_));
    StartLine();
    if (static_cast<int>(sheet_.lines.size()) == kLinesPerSheet) {
      sheets_.push_back(std::move(sheet_));
      StartSheet();
      at_top_after_full_sheet_ = true;
    }
  }

  void FeedForm() {
    KeepLineIfPrinted();
    // A full sheet has already brought the next one to the top of the form:
    // a form feed there must not waste it.
    const bool untouched = at_top_after_full_sheet_ && sheet_.lines.empty();
    if (!untouched) sheets_.push_back(std::move(sheet_));
    StartSheet();
    StartLine();
  }

  Printout Finish() && {
    KeepLineIfPrinted();
    if (HasPrint(sheet_)) sheets_.push_back(std::move(sheet_));
    return std::move(sheets_);
  }

 private:
  void KeepLineIfPrinted() {
    if (!line_.passes.empty()) sheet_.lines.push_back(std::move(line_));
  }

  void StartLine() {
    line_ = PrintedLine();
    head_returned_ = false;
  }

  void StartSheet() {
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

Printout PrintStream(std::string_view stream, TextEncoding encoding) {
  Carriage carriage;
  for (char32_t c : Decode(stream, encoding)) {
    switch (c) {
      case kLineFeed:
        carriage.FeedLine();
        break;
      case kFormFeed:
        carriage.FeedForm();
        break;
      case kCarriageReturn:
        carriage.ReturnHead();
        break;
      default:
        carriage.Strike(c);
        break;
    }
  }
  return std::move(carriage).Finish();
}

bool IsBlank(const PrintedSheet& sheet) {
  for (const PrintedLine& line : sheet.lines) {
    for (const std::u32string& pass : line.passes) {
      for (char32_t c : pass)
        if (c != U' ' && c != 0 && c != 0xA0) return false;
    }
  }
  return true;
}

Printout WithoutBlankSheets(Printout printout) {
  printout.erase(std::remove_if(printout.begin(), printout.end(), IsBlank), printout.end());
  return printout;
}

}  // namespace zol::pdf
