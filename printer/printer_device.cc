/*
 * Delivers bytes to a path or to a shell command behind a pipe, without blocking for long in any
 * one call. Descriptors are opened or switched to non-blocking, and the waits are loops of short,
 * growing slices that look at the stop signals and the timeout between tries. A spooler is
 * followed through its process id and through the pipe's read end, which is kept open here to
 * count what it has not yet read. Failures leave as a Condition carrying the notes for the
 * operator, and Abandon releases whatever is still held.
 */
#include "printer/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "base/condition.h"
#include "base/cp437.h"
#include "base/signals.h"

extern char** environ;

namespace zol {
namespace {

constexpr int kDefaultTimeoutMs = 30000;
// The longest a wait goes without looking at the stop signals.
constexpr int kLongestSliceMs = 100;
constexpr size_t kNoteWidth = 80;

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Sleeps a slice of a wait; a stop signal cuts it short.
void Pause(int ms) {
  ::poll(nullptr, 0, ms);
  StopPoint();
}

// Waits grow from 1 ms, so a quick device costs little, to the longest slice.
int NextSlice(int slice) { return slice * 2 > kLongestSliceMs ? kLongestSliceMs : slice * 2; }

// Converting first makes one byte one column, so the cut at 80 cannot split a character. Control
// codes become blanks to keep the note on one line.
std::string Shown(const std::string& text) {
  std::string shown = Utf8ToCp437(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return shown.size() > kNoteWidth ? shown.substr(0, kNoteWidth) : shown;
}

// Setting -1 makes a second close harmless, which Abandon relies on after Close.
void CloseFd(int* fd) {
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
}

}  // namespace

int PrinterTimeoutMs() {
  const char* text = std::getenv("ZOL_PRINTER_TIMEOUT");
  if (!text || !*text) return kDefaultTimeoutMs;
  char* end = nullptr;
  double seconds = std::strtod(text, &end);
  // Trailing text, zero, negatives, NaN and more than a day fall back to the default; the negated
  // comparison is what catches NaN. "2.5" gives 2500 ms, and "0.0005" is raised from half a
  // millisecond to 1. The upper limit keeps the product, at most 86400000, within an int.
  if (end == text || *end != '\0' || !(seconds > 0) || seconds > 86400) return kDefaultTimeoutMs;
  double ms = seconds * 1000;
  return ms < 1 ? 1 : static_cast<int>(ms);
}

PrinterDevice::PrinterDevice(std::string setting, int timeout_ms)
    : setting_(std::move(setting)), timeout_ms_(timeout_ms) {}

void PrinterDevice::Open() {
  if (fd_ >= 0) return;
  if (is_spooler()) {
    StartSpooler();
  } else {
    OpenPath();
  }
}

void PrinterDevice::Fail(int code, const std::string& detail) {
  // The notes are gathered while the spooler's error file is still open; once the device is
  // abandoned its first line is gone.
  throw Condition(code, "printer " + setting_ + ": " + detail, Notes());
}

// A FIFO is waited for until something reads it; any other failure to open
// is a device that is not there (or not ready).
void PrinterDevice::OpenPath() {
  struct stat st;
  bool fifo = ::stat(setting_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  Clock::time_point start = Clock::now();
  int slice = 1;
  for (;;) {
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once with ENXIO and does not
    // hang, so the loop can keep time itself.
    fd_ = ::open(setting_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ >= 0) return;
    int err = errno;
    if (err == EINTR) {
      StopPoint();
      continue;
    }
    if (!fifo || err != ENXIO) Fail(kDeviceUnavailable, std::strerror(err));
    if (MsSince(start) >= timeout_ms_) Fail(kDeviceTimeout, "nothing reads the FIFO");
    Pause(slice);
    slice = NextSlice(slice);
  }
}

void PrinterDevice::StartSpooler() {
  std::string command = setting_.substr(1);
  if (command.find_first_not_of(" \t") == std::string::npos) {
    Fail(kDeviceUnavailable, "the printer command is empty");
  }
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) Fail(kDeviceUnavailable, std::strerror(errno));
  // Failure here is not fatal: the descriptor stays negative and the spooler's errors go to
  // /dev/null with its output.
  int errors = ::memfd_create("zol-printer-errors", MFD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  // These actions run in the child in the order added. Descriptors 0 to 2 must be set up before
  // everything from 3 upwards is closed, because the pipe and the error file are among those
  // closed.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errors >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errors, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // Nothing else of the program's goes with it: not the drive's lock, which
  // a spooler that outlived the program would otherwise keep.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Its own process group: a stop of the program reaches the spooler only
  // through the program, and a hung one can be ended with all it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so these two are put back to their defaults for
  // the command, and the empty mask unblocks the rest.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  int failed = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv),
                             environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number, so errno is not consulted.
  if (failed != 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    if (errors >= 0) ::close(errors);
    Fail(kDeviceUnavailable, std::strerror(failed));
  }
  fd_ = ends[1];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // Holding the read end has a second effect: when the spooler dies, writes fill the pipe and give
  // EAGAIN, not EPIPE. Write and Drain therefore have to ask SpoolerEnded themselves.
  spooler_input_ = ends[0];
  spooler_errors_ = errors;
  spooler_ = pid;
  spooler_ended_ = false;
}

bool PrinterDevice::WaitWritable(int slice_ms) {
  struct pollfd out = {fd_, POLLOUT, 0};
  int ready = ::poll(&out, 1, slice_ms);
  StopPoint();
  return ready > 0;
}

bool PrinterDevice::SpoolerEnded() {
  if (spooler_ <= 0) return false;
  // A process can be reaped only once, so the first answer is kept; asking again would lose the
  // status.
  if (spooler_ended_) return true;
  int status = 0;
  pid_t done = ::waitpid(spooler_, &status, WNOHANG);
  if (done == spooler_) {
    spooler_ended_ = true;
    spooler_status_ = status;
  } else if (done < 0 && errno == ECHILD) {
    spooler_ended_ = true;  // reaped elsewhere: its status is unknown, taken as good
    spooler_status_ = 0;
  }
  return spooler_ended_;
}

size_t PrinterDevice::UnreadBytes() const {
  int unread = 0;
  if (spooler_input_ < 0 || ::ioctl(spooler_input_, FIONREAD, &unread) != 0) return 0;
  return unread > 0 ? static_cast<size_t>(unread) : 0;
}

void PrinterDevice::Write(const std::string& bytes) {
  size_t done = 0;
  Clock::time_point progress = Clock::now();
  int slice = 1;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      // The timeout runs from the last byte taken, not from the start. At 30 s, a printer that
      // takes some bytes every 20 s never times out, however long the text.
      progress = Clock::now();
      slice = 1;
      continue;
    }
    // A write that takes nothing and sets no error is treated as a full device, since errno would
    // be stale.
    int err = n == 0 ? ENOSPC : errno;
    if (err == EINTR) {
      StopPoint();
      continue;
    }
    if (err != EAGAIN) Fail(PrinterCondition(err), std::strerror(err));
    if (SpoolerEnded()) Fail(kDeviceFault, "the printer command ended before taking every byte");
    if (MsSince(progress) >= timeout_ms_) Fail(kDeviceTimeout, "the printer takes no byte");
    // The result is not needed: ready or not, the loop tries the write again. Slices run 1, 2, 4
    // up to 64 and then stay at 100 ms.
    WaitWritable(slice);
    slice = NextSlice(slice);
  }
}

void PrinterDevice::Drain() {
  if (spooler_ <= 0 || fd_ < 0) return;
  Clock::time_point progress = Clock::now();
  size_t unread = UnreadBytes();
  int slice = 1;
  while (unread > 0) {
    if (SpoolerEnded()) Fail(kDeviceFault, "the printer command ended before taking every byte");
    if (MsSince(progress) >= timeout_ms_) Fail(kDeviceTimeout, "the printer command takes no byte");
    Pause(slice);
    slice = NextSlice(slice);
    size_t now_unread = UnreadBytes();
    // Only a falling count is progress, so a spooler that stops reading times out even with the
    // pipe partly read.
    if (now_unread < unread) progress = Clock::now();
    unread = now_unread;
  }
  // A spooler ends when its input does; one that has ended already would
  // lose the rest of the print-out.
  if (SpoolerEnded()) Fail(kDeviceFault, "the printer command ended before its input did");
}

void PrinterDevice::Close() {
  if (fd_ < 0) return;
  // Closing the write end gives the spooler its end of input, so it has to come before the wait.
  // The child holds no copy of this end that would keep the pipe open.
  CloseFd(&fd_);
  if (spooler_ <= 0) return;
  Clock::time_point start = Clock::now();
  int slice = 1;
  while (!SpoolerEnded()) {
    // On this failure spooler_ is still set, so a later Abandon, at the latest from the
    // destructor, kills the command.
    if (MsSince(start) >= timeout_ms_) Fail(kDeviceTimeout, "the printer command does not end");
    Pause(slice);
    slice = NextSlice(slice);
  }
  if (!WIFEXITED(spooler_status_) || WEXITSTATUS(spooler_status_) != 0) {
    Fail(kDeviceFault, "the printer command failed");
  }
  // A command can exit with 0 and still leave text in the pipe; the read end held here shows it.
  if (UnreadBytes() > 0) Fail(kDeviceFault, "the printer command ended before taking every byte");
  Abandon();  // nothing is left to end: the records of the spooler go
}

void PrinterDevice::Abandon() noexcept {
  CloseFd(&fd_);
  // A spooler already reaped is not signalled, since its number may belong to another process by
  // then. Otherwise the negative number kills its whole group, and the wait that follows leaves no
  // zombie.
  if (spooler_ > 0 && !SpoolerEnded()) {
    ::kill(-spooler_, SIGKILL);
    while (::waitpid(spooler_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  spooler_ = -1;
  spooler_ended_ = false;
  CloseFd(&spooler_input_);
  CloseFd(&spooler_errors_);
}

std::string PrinterDevice::FirstErrorLine() const {
  if (spooler_errors_ < 0) return "";
  char text[512];
  // The spooler's standard error shares this descriptor's file offset. pread leaves that offset
  // alone, so the spooler's later output still lands after what it wrote before.
  ssize_t n = ::pread(spooler_errors_, text, sizeof text, 0);
  if (n <= 0) return "";
  std::string line(text, static_cast<size_t>(n));
  // Without a line end, find gives npos and the whole text, at most 512 bytes, is taken.
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::vector<std::string> PrinterDevice::Notes() const {
  std::vector<std::string> notes = {Shown("PRINTER: " + setting_)};
  std::string said = FirstErrorLine();
  if (!said.empty()) notes.push_back(Shown(said));
  return notes;
}

}  // namespace zol
