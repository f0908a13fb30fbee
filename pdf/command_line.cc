/*
 * Turns the arguments into an Options value or a reason for refusing them, and holds the help
 * text. The parser goes through the arguments once from left to right, so options may stand before
 * or after the input. The output name is therefore derived from the input only after the loop.
 */
#include "command_line.h"

namespace zol::pdf {

// On success *error is left untouched. A repeated -o overrides the earlier one, and --help does
// not stop the parsing, so a bad option after it is still refused.
std::optional<Options> parse_command_line(const std::vector<std::string>& args,
                                          std::string* error) {
  Options options;
  // Kept apart from options.input, which already starts as "-": a typed "-" followed by a second
  // name must still count as two inputs.
  bool input_given = false;
  bool output_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.show_help = true;
    } else if (arg == "--utf8") {
      options.encoding = TextEncoding::kUtf8;
    } else if (arg == "-o" || arg == "--output") {
      if (i + 1 == args.size()) {
        *error = "option " + arg + " needs a file name";
        return std::nullopt;
      }
      // Takes the next argument as it stands and steps over it, so "-o --utf8" names a file
      // "--utf8" and leaves the encoding alone.
      options.output = args[++i];
      output_given = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *error = "unknown option " + arg;
      return std::nullopt;
    } else if (input_given) {
      *error = "only one input file, please (got " + options.input + " and " + arg + ")";
      return std::nullopt;
    } else {
      // A lone "-" arrives here as well, because the option test above asks for more than one
      // character.
      options.input = arg;
      input_given = true;
    }
  }
  if (!output_given) options.output = default_output_name(options.input);
  return options;
}

std::string default_output_name(const std::string& input) {
  if (input == kStandardStream) return kStandardStream;
  const size_t name_start = input.find_last_of('/') + 1;  // npos + 1 is 0.
  const size_t dot = input.find_last_of('.');
  // The dot must lie inside the last path component, neither first nor last in it. In
  // "week.1/printout" the dot is at 4 and the name starts at 7, so there is no extension;
  // ".hidden" and "trailing." have none either.
  const bool has_extension = dot != std::string::npos && dot > name_start && dot + 1 < input.size();
  const std::string stem = has_extension ? input.substr(0, dot) : input;
  const std::string output = stem + ".pdf";
  // "copy.pdf" has the stem "copy", which would lead back to "copy.pdf", so the result is
  // "copy.pdf.pdf".
  return output == input ? input + ".pdf" : output;
}

// The text states the same options and defaults as the parser and default_output_name, and has to
// change along with them.
std::string usage_text() {
  return R"(usage: zolpdf [--utf8] [-o OUTPUT.pdf] [INPUT]

Shows what the line printer would print for INPUT (a printer file such as
LPT1.PRN) as a PDF: one US Letter page per sheet, 80 columns by 66 lines at
10 characters and 6 lines per inch, in DejaVu Sans Mono.

  INPUT         the printer stream; standard input when absent or "-"
  -o, --output  the PDF to write; "-" is standard output. Default: INPUT with
                its extension replaced by .pdf (LPT1.PRN gives LPT1.pdf), or
                standard output when reading standard input
  --utf8        the text is UTF-8 (the printer's UTF-8 setting) rather than
                code page 437
  -h, --help    show this text

The stream is read as the printer reads it: carriage return and line feed end
a line, a carriage return alone starts the line again to overprint it, and
character 12 (form feed) ejects the sheet, so a form feed sent as a line of
its own leaves line 1 of the next sheet empty. Line 67 starts a new sheet.
Every other byte is printed with its code page 437 glyph (1 is a face, 196 a
rule). A form feed at the end makes no empty page; an input that prints
nothing gives one blank page. Columns past 80 are not printed.

Exit status: 0 done, 1 the input cannot be read or the PDF cannot be
written, 2 bad command line.
)";
}

}  // namespace zol::pdf
