// What zolpdf is asked to do, read from its command line.
#ifndef ZOL_PDF_PDF_OPTIONS_H_
#define ZOL_PDF_PDF_OPTIONS_H_

#include <string>

#include "base/command_line.h"
#include "pdf/printout.h"
#include "pdf/sheet.h"

namespace zol::pdf {

// "-" names standard input or standard output.
inline constexpr char kStandardStream[] = "-";

// The command line of zolpdf, for ReadCommandLine.
const ProgramUsage& PdfUsage();

struct PdfOptions {
  std::string input = kStandardStream;
  std::string output;  // already defaulted from the input when not given
  TextEncoding encoding = TextEncoding::kCp437;
  bool keep_blank = false;  // blank sheets stay in the PDF
  Paper paper = kLetter;
};

// The options of a command line that PdfUsage() accepted; false with the
// reason when one of their values is none it takes (a --paper it does not
// know).
bool PdfOptionsOf(const CommandLine& line, PdfOptions* options, std::string* why);

// The PDF made from `input` when -o is not given: standard output for
// standard input, otherwise the input's name with its extension (if any)
// replaced by ".pdf", so LPT1.PRN gives LPT1.pdf. An input that already ends
// in ".pdf" gets ".pdf" added rather than being overwritten.
std::string DefaultOutputName(const std::string& input);

}  // namespace zol::pdf

#endif  // ZOL_PDF_PDF_OPTIONS_H_
