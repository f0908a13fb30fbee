// Line mode: the screen's lines go to the output as UTF-8 text, one line per
// screen line the cursor leaves, and each entry is one line of the input.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/signals.h"
#include "console/console.h"

namespace zol {
namespace {

class LineFrontend : public Frontend {
 public:
  LineFrontend(LineSource source, LineSink sink)
      : source_(std::move(source)), sink_(std::move(sink)) {}

  bool interactive() const override { return false; }

  void LineLeft(const Screen& screen, int row) override {
    EmitUpTo(screen, row, kScreenColumns);
    Send("\n");
    emitted_ = 0;
  }

  void Clearing(const Screen& screen, bool in_progress) override {
    if (in_progress) LineLeft(screen, screen.row);
    Send("\f\n");
    emitted_ = 0;
  }

  void Bell(const Screen& screen) override {
    EmitUpTo(screen, screen.row, screen.column);
    Send("\a");
  }

  void Refresh(const Screen&) override {}

  bool ReadLine(std::string* line) override {
    if (!source_(line)) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
  }

  Key ReadKey() override { return Key{Key::kEndOfInput, 0}; }
  void Suspend() override {}
  void Finish(const Screen&) override {}

 private:
  // Sends the row's text from the last emitted column up to `end`, without
  // trailing blanks (they are sent if later text follows them).
  void EmitUpTo(const Screen& screen, int row, int end) {
    std::string text = screen.RowSlice(row, emitted_, end);
    size_t last = text.find_last_not_of(std::string(" \0", 2));
    if (last == std::string::npos) return;
    Send(Cp437ToUtf8(text.substr(0, last + 1)));
    emitted_ += static_cast<int>(last) + 1;
  }

  void Send(const std::string& text) { sink_(text); }

  LineSource source_;
  LineSink sink_;
  int emitted_ = 0;
};

// Reads one line from a descriptor one byte at a time, so that what this
// program leaves unread stays for the program it hands over to.
bool ReadLineFrom(int fd, std::string* line) {
  line->clear();
  for (;;) {
    char c;
    ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) {
      if (StopRequested()) throw Interrupted();
      continue;
    }
    if (n <= 0) return !line->empty();
    if (c == '\n') return true;
    line->push_back(c);
  }
}

// After a stop nothing more is shown: a reader that stopped reading must
// not hold the program up on its way to the next stop point.
void WriteTo(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size() && !StopRequested()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody reads the screen any more
    done += static_cast<size_t>(n);
  }
}

// A program in the background of the terminal on its standard input is
// stopped by its first read there (or, when nobody can bring it to the
// foreground, fails to read). That happens when a shell that runs it as a
// job of its own cannot hand it the terminal: the shell's standard error is
// no terminal (make run 2>&1 | tee log with an older scripts/run-system).
bool InBackgroundOfInputTerminal() {
  if (!::isatty(0)) return false;
  pid_t foreground = ::tcgetpgrp(0);
  return foreground > 0 && foreground != ::getpgrp();
}

constexpr const char* kInBackground =
    "The PM system cannot read its answers from the terminal on its standard input:\n"
    "it runs in that terminal's background, where a read would stop it. Start it\n"
    "in the foreground, or give it its answers from a file or a pipe.";

}  // namespace

std::unique_ptr<Frontend> MakeLineFrontend(LineSource source, LineSink sink) {
  return std::make_unique<LineFrontend>(std::move(source), std::move(sink));
}

std::unique_ptr<Frontend> MakeLineFrontend(int input_fd, int output_fd) {
  return MakeLineFrontend([input_fd](std::string* line) { return ReadLineFrom(input_fd, line); },
                          [output_fd](const std::string& text) { WriteTo(output_fd, text); });
}

std::unique_ptr<Frontend> MakeDefaultFrontend() {
  if (InBackgroundOfInputTerminal()) {
    std::fprintf(stderr, "%s\n", kInBackground);
    return nullptr;
  }
  if (::isatty(0) && ::isatty(1)) {
    std::string why_not;
    std::unique_ptr<Frontend> terminal = MakeTerminalFrontend(&why_not);
    if (!terminal) std::fprintf(stderr, "%s\n", why_not.c_str());
    return terminal;
  }
  return MakeLineFrontend(0, 1);
}

}  // namespace zol
