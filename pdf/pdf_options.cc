/*
 * Declares what zolpdf accepts on its command line and turns a parsed line into the settings of a
 * run. The usage table has to go through the parser first; the CommandLine it fills is then read
 * option by option. The output name is settled after the input, from which it is derived when none
 * was given.
 */
#include "pdf/pdf_options.h"

namespace zol::pdf {

const ProgramUsage& PdfUsage() {
  static const ProgramUsage usage{
      "zolpdf",
      "[INPUT]",
      "Shows what the line printer would print for INPUT (a printer file such as\n"
      "LPT1.PRN) as a PDF: one page per sheet, 80 columns by 66 lines at 10\n"
      "characters and 6 lines per inch, in DejaVu Sans Mono, at least a quarter\n"
      "inch from every edge (on US Letter the lines a little closer, to fit). INPUT\n"
      "is standard input when absent or \"-\".",
      {
          {"output", 'o', "FILE",
           "the PDF to write; \"-\" is standard output. Default: INPUT\n"
           "with its extension replaced by .pdf (LPT1.PRN gives\n"
           "LPT1.pdf), or standard output when reading standard input"},
          {"utf8", 0, "", "the text is UTF-8 (the printer's UTF-8 setting)"},
          {"keep-blank", 0, "", "keep the sheets that nothing was printed on"},
          {"paper", 0, "SIZE", "letter (the default) or a4"},
      },
      0,
      1,
      "The stream is read as the printer reads it: carriage return and line feed end\n"
      "a line, a carriage return alone starts the line again to overprint it, and\n"
      "character 12 (form feed) ejects the sheet, so a form feed sent as a line of\n"
      "its own leaves line 1 of the next sheet empty. Line 67 starts a new sheet.\n"
      "Every other byte is printed with its code page 437 glyph (1 is a face, 196 a\n"
      "rule). Sheets with nothing but blanks on them (the one a report ejects\n"
      "first, say) are left out unless --keep-blank is given; an input that prints\n"
      "nothing gives one blank page. Columns past 80 are not printed.\n"
      "\n"
      "Exit status: 0 done, 1 the input cannot be read or the PDF cannot be\n"
      "written, 64 bad command line.\n"};
  return usage;
}

bool PdfOptionsOf(const CommandLine& line, PdfOptions* options, std::string* why) {
  // The usage table admits one operand at most; with none, input keeps its default.
  if (!line.operands().empty()) options->input = line.operands()[0];
  options->output = line.Value("output", DefaultOutputName(options->input));
  // Without --utf8 the encoding stays as the caller's struct had it, whereas keep_blank is set
  // either way.
  if (line.Has("utf8")) options->encoding = TextEncoding::kUtf8;
  options->keep_blank = line.Has("keep-blank");
  // PaperNamed ignores case and writes the paper only on a match, so a refused name leaves the
  // paper as it was, though the fields above are already set.
  if (line.Has("paper") && !PaperNamed(line.Value("paper"), &options->paper)) {
    *why = "option --paper: " + line.Value("paper") + " is none of letter and a4";
    return false;
  }
  return true;
}

std::string DefaultOutputName(const std::string& input) {
  if (input == kStandardStream) return kStandardStream;
  const size_t name_start = input.find_last_of('/') + 1;  // npos + 1 is 0
  const size_t dot = input.find_last_of('.');
  // The dot must lie in the last path component, past its first character, with something after
  // it. In week.1/printout the dot is at 4 and the name starts at 7, so there is no extension to
  // replace.
  const bool has_extension = dot != std::string::npos && dot > name_start && dot + 1 < input.size();
  const std::string stem = has_extension ? input.substr(0, dot) : input;
  const std::string output = stem + ".pdf";
  // The comparison is exact: copy.pdf becomes copy.pdf.pdf, but COPY.PDF gives COPY.pdf.
  return output == input ? input + ".pdf" : output;
}

}  // namespace zol::pdf
