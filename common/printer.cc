#include "common/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/condition.h"
#include "common/cp437.h"
#include "common/number_format.h"

extern char** environ;

namespace zol {
namespace {

constexpr size_t kBufferLimit = 1 << 16;
constexpr int kPrinterColumns = 80;

std::string PrinterSetting() {
  const char* setting = std::getenv("ZOL_PRINTER");
  return setting && *setting ? setting : "LPT1.PRN";
}

bool Utf8Wanted() {
  const char* charset = std::getenv("ZOL_PRINTER_CHARSET");
  if (!charset) return false;
  std::string value;
  for (const char* p = charset; *p; ++p) value += static_cast<char>(std::tolower(*p));
  return value == "utf-8" || value == "utf8";
}

// Code page 437 to UTF-8, keeping the printer's control codes.
std::string AsUtf8(const std::string& bytes) {
  std::string out;
  for (char b : bytes) {
    if (b == '\r' || b == '\n' || b == '\f') {
      out.push_back(b);
    } else {
      out += Cp437ToUtf8(std::string(1, b));
    }
  }
  return out;
}

}  // namespace

Printer::Printer(DeviceTrouble& trouble) : trouble_(trouble), utf8_(Utf8Wanted()) {}

Printer::~Printer() {
  try {
    Close();
  } catch (...) {
    // At the end of a run nothing can be done about the device any more.
  }
}

void Printer::Print(const char* text) { Print(text, std::strlen(text)); }

void Printer::Print(const char* text, size_t size) {
  if (static_cast<size_t>(column_) + size <= static_cast<size_t>(kPrinterColumns)) {
    buffer_.append(text, size);  // fits the line: no line end on the way
    column_ += static_cast<int>(size);
    if (buffer_.size() >= kBufferLimit) Flush();
    return;
  }
  for (size_t i = 0; i < size; ++i) {
    if (column_ >= kPrinterColumns) EndLine();
    buffer_.push_back(text[i]);
    ++column_;
  }
  if (buffer_.size() >= kBufferLimit) Flush();
}

void Printer::Print(int value) { Print(ListForm(value)); }
void Printer::Print(float value) { Print(ListForm(value)); }

void Printer::Tab(int column) {
  if (column < 1) column = 1;
  if (column > kPrinterColumns) column = kPrinterColumns;
  if (column_ > column - 1) EndLine();
  // The blanks always fit the line: the column is at most the last one.
  buffer_.append(static_cast<size_t>(column - 1 - column_), ' ');
  column_ = column - 1;
  if (buffer_.size() >= kBufferLimit) Flush();
}

void Printer::EndLine() {
  buffer_ += "\r\n";
  column_ = 0;
}

void Printer::FormFeedLine() {
  buffer_ += "\f\r\n";
  column_ = 0;
}

void Printer::FormFeed() {
  buffer_ += "\f";
  column_ = 0;
}

void Printer::Flush() {
  if (buffer_.empty()) return;
  // Taken out first: the operator's prompt of a resumable failure flushes
  // again, and must find nothing left to send twice.
  std::string held;
  held.swap(buffer_);
  Send(utf8_ ? AsUtf8(held) : held);
  // The buffer's room is kept for the next lines, unless the operator's
  // prompt above printed into a new one meanwhile.
  if (buffer_.empty()) {
    held.clear();
    buffer_.swap(held);
  }
}

void Printer::Close() {
  Flush();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (spooler_ > 0 && !SpoolerSucceeded()) {
    throw Condition(kDeviceFault, "the printer command failed");
  }
}

// Waits for the spooler command to end; true when it ended well.
bool Printer::SpoolerSucceeded() {
  pid_t pid = spooler_;
  spooler_ = -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return true;  // not ours to judge any more
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the spooler command with the printer's bytes on its standard input.
// What it says (a job number, say) goes nowhere: the screen is the
// program's, and a failure shows in its exit status.
bool Printer::StartSpooler(const std::string& command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  int failed =
      ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return false;
  }
  fd_ = ends[1];
  spooler_ = pid;
  return true;
}

void Printer::Open() {
  for (;;) {
    std::string setting = PrinterSetting();
    if (setting[0] == '|') {
      if (StartSpooler(setting.substr(1))) return;
    } else {
      fd_ = ::open(setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      if (fd_ >= 0) return;
    }
    trouble_.AwaitDevice(kDeviceUnavailable);
  }
}

void Printer::WriteOut(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int code = PrinterCondition(n == 0 ? ENOSPC : errno);
      if (code == kOutOfPaper || code == kDeviceUnavailable) {
        trouble_.AwaitDevice(code);
        Reopen();  // the same bytes again, on the device as it now is
        continue;
      }
      throw Condition(code, std::string("printer: ") + std::strerror(errno));
    }
    done += static_cast<size_t>(n);
  }
}

void Printer::Reopen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (spooler_ > 0) SpoolerSucceeded();
  Open();
}

void Printer::Send(const std::string& bytes) {
  if (fd_ < 0) Open();
  WriteOut(bytes);
}

}  // namespace zol
