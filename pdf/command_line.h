// What zolpdf is asked to do, read from its command line.
#ifndef ZOL_PDF_COMMAND_LINE_H_
#define ZOL_PDF_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

#include "printout.h"

namespace zol::pdf {

// "-" names standard input or standard output.
inline constexpr char kStandardStream[] = "-";

struct Options {
  std::string input = kStandardStream;
  std::string output;  // Already defaulted from the input when not given.
  TextEncoding encoding = TextEncoding::kCp437;
  bool show_help = false;
};

// Parses the arguments after the program name. Returns nothing and the reason
// in *error for a command line that cannot be followed.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, std::string* error);

// The PDF made from `input` when -o is not given: standard output for
// standard input, otherwise the input's name with its extension (if any)
// replaced by ".pdf", so LPT1.PRN gives LPT1.pdf. An input that already ends
// in ".pdf" gets ".pdf" added rather than being overwritten.
std::string default_output_name(const std::string& input);

// The text of --help.
std::string usage_text();

}  // namespace zol::pdf

#endif  // ZOL_PDF_COMMAND_LINE_H_
