// zolpdf: a print preview of the line printer's output as a PDF.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "pdf_writer.h"
#include "printout.h"

namespace zol::pdf {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int fail(const std::string& message) {
  std::fprintf(stderr, "zolpdf: %s\n", message.c_str());
  return kExitFailure;
}

bool is_standard(const std::string& name) { return name == kStandardStream; }

std::string display_name(const std::string& name, const char* standard) {
  return is_standard(name) ? standard : name;
}

// Reads all of `in`; false with errno set when it fails part way.
bool read_all(std::FILE* in, std::string* bytes) {
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, got);
  return !std::ferror(in);
}

bool read_input(const std::string& name, std::string* bytes, std::string* error) {
  std::FILE* in = is_standard(name) ? stdin : std::fopen(name.c_str(), "rb");
  bool ok = in != nullptr && read_all(in, bytes);
  if (!ok) *error = std::strerror(errno);
  if (in != nullptr && in != stdin) std::fclose(in);
  return ok;
}

bool is_regular_file(std::FILE* file) {
  struct stat status;
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// Writes the PDF. A regular file that could not be completed is removed, so
// that a broken PDF is never left behind under the name the operator asked
// for; a device or a pipe is left alone.
bool write_output(const Printout& printout, const Options& options, std::string* error) {
  const bool to_stdout = is_standard(options.output);
  std::FILE* out = to_stdout ? stdout : std::fopen(options.output.c_str(), "wb");
  if (out == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const bool removable = !to_stdout && is_regular_file(out);
  const std::string title = display_name(options.input, "standard input");
  bool ok = write_pdf(printout, title, out, error);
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

int run(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<Options> options = parse_command_line(args, &error);
  if (!options) {
    std::fprintf(stderr, "zolpdf: %s (try zolpdf --help)\n", error.c_str());
    return kExitUsage;
  }
  if (options->show_help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  if (is_standard(options->output) && isatty(STDOUT_FILENO))
    return fail("will not write a PDF to the terminal; name a file with -o");

  std::string stream;
  if (!read_input(options->input, &stream, &error))
    return fail("cannot read " + display_name(options->input, "standard input") + ": " + error);
  const Printout printout = print_stream(stream, options->encoding);
  if (!write_output(printout, *options, &error))
    return fail("cannot write " + display_name(options->output, "standard output") + ": " + error);
  return 0;
}

}  // namespace
}  // namespace zol::pdf

int main(int argc, char** argv) {
  const int status = zol::pdf::run(std::vector<std::string>(argv + 1, argv + argc));
  zol::pdf::release_font_caches();
  return status;
}
