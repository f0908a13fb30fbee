// zolpdf: a print preview of the line printer's output as a PDF.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "pdf/pdf_options.h"
#include "pdf/pdf_writer.h"
#include "pdf/printout.h"

namespace zol::pdf {
namespace {

constexpr int kExitFailure = 1;

int Fail(const std::string& message) {
  std::fprintf(stderr, "zolpdf: %s\n", message.c_str());
  return kExitFailure;
}

bool IsStandard(const std::string& name) { return name == kStandardStream; }

std::string DisplayName(const std::string& name, const char* standard) {
  return IsStandard(name) ? standard : name;
}

// Reads all of `in`; false with errno set when it fails part way.
bool ReadAll(std::FILE* in, std::string* bytes) {
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, got);
  return !std::ferror(in);
}

bool ReadInput(const std::string& name, std::string* bytes, std::string* error) {
  std::FILE* in = IsStandard(name) ? stdin : std::fopen(name.c_str(), "rb");
  bool ok = in != nullptr && ReadAll(in, bytes);
  if (!ok) *error = std::strerror(errno);
  if (in != nullptr && in != stdin) std::fclose(in);
  return ok;
}

bool IsRegularFile(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// Writes the PDF. A regular file that could not be completed is removed, so
// that a broken PDF is never left behind under the name the operator asked
// for; a device or a pipe is left alone.
bool WriteOutput(const Printout& printout, const PdfOptions& options, std::string* error) {
  const bool to_stdout = IsStandard(options.output);
  std::FILE* out = to_stdout ? stdout : std::fopen(options.output.c_str(), "wb");
  if (out == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const bool removable = !to_stdout && IsRegularFile(out);
  const std::string title = DisplayName(options.input, "standard input");
  bool ok = WritePdf(printout, title, options.paper, out, error);
  if ((std::fflush(out) != 0 || std::ferror(out)) && ok) {
    *error = std::strerror(errno);
    ok = false;
  }
  if (!to_stdout) {
    if (std::fclose(out) != 0 && ok) {
      *error = std::strerror(errno);
      ok = false;
    }
    if (!ok && removable) std::remove(options.output.c_str());
  }
  return ok;
}

int Run(const PdfOptions& options) {
  if (IsStandard(options.output) && isatty(STDOUT_FILENO))
    return Fail("will not write a PDF to the terminal; name a file with -o");

  std::string stream, error;
  if (!ReadInput(options.input, &stream, &error))
    return Fail("cannot read " + DisplayName(options.input, "standard input") + ": " + error);
  Printout printout = PrintStream(stream, options.encoding);
  if (!options.keep_blank) printout = WithoutBlankSheets(std::move(printout));
  if (!WriteOutput(printout, options, &error))
    return Fail("cannot write " + DisplayName(options.output, "standard output") + ": " + error);
  return 0;
}

}  // namespace
}  // namespace zol::pdf

int main(int argc, char** argv) {
  zol::CommandLine line;
  if (std::optional<int> status = zol::ReadCommandLine(zol::pdf::PdfUsage(), argc, argv, &line))
    return *status;
  zol::pdf::PdfOptions options;
  std::string why;
  if (!zol::pdf::PdfOptionsOf(line, &options, &why))
    return zol::RefuseCommandLine(zol::pdf::PdfUsage(), why);
  const int status = zol::pdf::Run(options);
  zol::pdf::ReleaseFontCaches();
  return status;
}
