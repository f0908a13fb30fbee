#include "tests/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "tests/testing.h"

extern char** environ;

namespace zol {
namespace testing {
namespace {

// Output beyond this is read and dropped, so that a program printing in a
// loop until its deadline cannot fill the test's memory.
constexpr size_t kKeptOutput = size_t{64} << 20;

// The steady clock keeps deadlines in place when the system time is changed.
long NowMs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

// A name without a slash, as the shell finds it in $PATH.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    // With "/a:/b" the first pass takes positions 0 to 2, the second 3 to 5, and start = 6 then
    // passes the size and ends the loop.
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;  // the exec fails: status 127
}

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& env) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // An inherited entry also set in `env` is left out, so the name appears once, with the test's
    // value. The two ZOL_ names are dropped only from what is inherited: a test can still pass
    // them through `env`.
    if (name == "ZOL_SHARED_STATE" || name == "ZOL_LOCK_FD" || env.count(name)) continue;
    entries.push_back(entry);
  }
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until the
// exec. The null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void Pipe(int ends[2]) {
  // Without close-on-exec a program would inherit the write end of its own input pipe and never
  // see its input end.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// Starts the command with `stdin_fd` as its standard input, in a process
// group of its own (so that a kill reaches what it started too). Its
// standard output and error come back on fds[0] and fds[1]; fds[2] becomes
// readable when it ends. Everything the child needs is made before the
// fork: after it, only calls safe in a forked child are made.
pid_t Start(const Command& command, int stdin_fd, int fds[3]) {
  if (command.argv.empty()) throw std::invalid_argument("a command needs a program");
  std::vector<std::string> argv = command.argv;
  // The search uses the test's own $PATH, not one set in command.env. A relative path with a slash
  // is resolved only at the exec, after the chdir, so it counts from workdir.
  std::string path = FindProgram(argv[0]);
  std::vector<std::string> env = ChildEnvironment(command.env);
  std::vector<char*> argv_pointers = Pointers(argv), env_pointers = Pointers(env);
  int out[2], err[2];
  Pipe(out);
  Pipe(err);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::setpgid(0, 0);
    // dup2 clears close-on-exec on the copies; every other pipe end closes.
    if (::dup2(stdin_fd, 0) < 0 || ::dup2(out[1], 1) < 0 ||
        ::dup2(command.errors_to_out ? out[1] : err[1], 2) < 0)
      ::_exit(126);
    // Status 126 means the setup before the exec failed, 127 that the exec itself did.
    if (::chdir(command.workdir.c_str()) != 0) ::_exit(126);
    // A negative limit means none; 0 is a real limit.
    if (command.file_size_limit >= 0) {
      struct rlimit limit = {static_cast<rlim_t>(command.file_size_limit),
                             static_cast<rlim_t>(command.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(path.c_str(), argv_pointers.data(), env_pointers.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent has closed its copies of the write ends, as the reads would otherwise never reach
  // an end. With errors_to_out the error pipe has no writer after the exec and simply ends empty.
  fds[0] = out[0];
  fds[1] = err[0];
  // The child has not been waited for yet, so its id cannot have passed to another process.
  fds[2] = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fds[2] < 0) throw std::runtime_error("pidfd_open failed");
  return pid;
}

void CloseAll(int fds[3]) {
  for (int i = 0; i < 3; ++i) {
    if (fds[i] >= 0) ::close(fds[i]);
    fds[i] = -1;
  }
}

// Tells whether a descriptor is open, not whether the process lives: something the program started
// and left behind keeps this true while it holds the output open.
bool Running(const int fds[3]) { return fds[0] >= 0 || fds[1] >= 0 || fds[2] >= 0; }

// Takes what is there on the descriptors of Start() within `timeout_ms`,
// closing each at its end (the output's, the program's). False when all are
// closed or nothing came in time.
bool ReadSome(int fds[3], std::string* sinks[2], int timeout_ms) {
  if (!Running(fds)) return false;
  struct pollfd polled[3] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}, {fds[2], POLLIN, 0}};
  int ready = ::poll(polled, 3, timeout_ms < 0 ? 0 : timeout_ms);
  // An interrupted poll counts as progress; the callers loop and work out the time left anew.
  if (ready < 0 && errno == EINTR) return true;
  if (ready <= 0) return false;
  if (fds[2] >= 0 && polled[2].revents) {  // the program has ended
    ::close(fds[2]);
    // Closing this does not collect the exit status; that is left to WaitForExit().
    fds[2] = -1;
  }
  for (int i = 0; i < 2; ++i) {
    // poll skips negative descriptors. POLLHUP must lead to a read too, since the read returning 0
    // is what closes the descriptor.
    if (fds[i] < 0 || !(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[65536];
    ssize_t n = ::read(fds[i], buffer, sizeof buffer);
    if (n > 0) {
      // The size is checked before the append, so the text can pass the limit by less than one
      // buffer.
      if (sinks[i]->size() < kKeptOutput) sinks[i]->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      ::close(fds[i]);
      fds[i] = -1;
    }
  }
  return true;
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // As in a shell, death by a signal gives 128 plus its number: SIGKILL, 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tail(const std::string& text) {
  return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

void ReportTimeout(const std::string& name, int deadline_ms, const std::string& out,
                   const std::string& err) {
  ADD_FAILURE() << name << " was still running after its deadline of " << deadline_ms
                << " ms and was killed.\nThe end of its output:\n"
                << Tail(out) << "\nThe end of its error output:\n"
                << Tail(err);
}

// Standard input as a file in memory: the program reads it at its own pace
// and meets its end, and no write of ours can block.
int InputFile(const std::string& input) {
  int fd = ::memfd_create("stdin", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  size_t done = 0;
  while (done < input.size()) {
    ssize_t n = ::write(fd, input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("writing the input failed");
    done += static_cast<size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  // The child's copy of the descriptor shares this one's offset; without the rewind the program
  // would start at the end and read nothing.
  return fd;
}

Command BuiltProgram(const std::string& program, const std::string& workdir,
                     const std::map<std::string, std::string>& env, int deadline_ms) {
  Command command;
  command.argv = {ProgramPath(program)};
  command.workdir = workdir;
  command.env = env;
  command.deadline_ms = deadline_ms;
  return command;
}

}  // namespace

std::vector<std::string> RunResult::Lines() const { return SplitLines(out); }

std::string ProgramPath(const std::string& program) {
  return std::string(ZOL_BIN_DIR) + "/" + program;
}

RunResult RunCommand(const Command& command) {
  RunResult result;
  int input = InputFile(command.input);
  int fds[3];
  pid_t pid = Start(command, input, fds);
  ::close(input);
  std::string* sinks[2] = {&result.out, &result.err};
  long deadline = NowMs() + command.deadline_ms;
  bool in_time = true;
  while (in_time && Running(fds)) {
    long left = deadline - NowMs();
    // Running() was true just before, so false from ReadSome() here means that the time ran out.
    in_time = left > 0 && ReadSome(fds, sinks, static_cast<int>(left));
  }
  CloseAll(fds);
  // The negative id addresses the whole process group. This must come before WaitForExit(), which
  // waits without a limit.
  if (!in_time) ::kill(-pid, SIGKILL);
  int status = WaitForExit(pid);
  if (in_time) {
    result.status = status;
  } else {
    ReportTimeout(command.argv[0], command.deadline_ms, result.out, result.err);
  }
  return result;
}

RunResult RunProgram(const std::string& program, const std::string& input,
                     const std::string& workdir, const std::map<std::string, std::string>& env,
                     long file_size_limit, const std::vector<std::string>& args) {
  Command command = BuiltProgram(program, workdir, env, kDefaultDeadlineMs);
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.input = input;
  command.file_size_limit = file_size_limit;
  return RunCommand(command);
}

RunResult RunWithin(const std::string& program, const std::string& input,
                    const std::string& workdir, const std::map<std::string, std::string>& env,
                    int deadline_ms, long file_size_limit, const std::vector<std::string>& args,
                    bool errors_to_out) {
  Command command = BuiltProgram(program, workdir, env, deadline_ms);
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.input = input;
  command.file_size_limit = file_size_limit;
  command.errors_to_out = errors_to_out;
  return RunCommand(command);
}

LiveProgram::LiveProgram(const std::string& program, const std::string& workdir,
                         const std::map<std::string, std::string>& env, int deadline_ms)
    : LiveProgram(BuiltProgram(program, workdir, env, deadline_ms)) {}

// The name is read with a check for an empty argv because Start() rejects that only later, in the
// body. command.input is not used here: input comes through Send().
LiveProgram::LiveProgram(const Command& command)
    : name_(command.argv.empty() ? "" : command.argv[0]),
      deadline_ms_(command.deadline_ms),
      deadline_(NowMs() + command.deadline_ms) {
  int in[2];
  Pipe(in);
  pid_ = Start(command, in[0], fds_);
  ::close(in[0]);
  to_program_ = in[1];
}

LiveProgram::~LiveProgram() {
  if (pid_ > 0) Kill();
  CloseInput();
  CloseAll(fds_);
}

void LiveProgram::Send(const std::string& text) {
  // A program that has just ended (a test may stop it and type on) leaves
  // a pipe without a reader: its SIGPIPE is held back and taken here, so
  // that the write fails instead of ending the test.
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  size_t done = 0;
  while (to_program_ >= 0 && done < text.size()) {
    ssize_t n = ::write(to_program_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program has ended
    done += static_cast<size_t>(n);
  }
  timespec now{0, 0};
  while (sigtimedwait(&pipe_signal, nullptr, &now) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Searches all output kept so far, starting at index `from`, so text split over several reads is
// found and earlier matches can be skipped. Also false, before the timeout, once all descriptors
// are closed without a match.
bool LiveProgram::WaitFor(const std::string& text, size_t from, int timeout_ms) {
  long until = NowMs() + timeout_ms;
  std::string* sinks[2] = {&out_, &err_};
  while (out_.find(text, from) == std::string::npos) {
    long left = until - NowMs();
    if (left <= 0 || !ReadSome(fds_, sinks, static_cast<int>(left))) return false;
  }
  return true;
}

void LiveProgram::CloseInput() {
  if (to_program_ >= 0) ::close(to_program_);
  to_program_ = -1;
}

int LiveProgram::Finish() {
  // A program that reads until its input ends would otherwise run into the deadline.
  CloseInput();
  std::string* sinks[2] = {&out_, &err_};
  while (Running(fds_)) {
    long left = deadline_ - NowMs();
    if (left <= 0 || !ReadSome(fds_, sinks, static_cast<int>(left))) break;
  }
  // After an earlier Kill() or EndedWithin() the status is already known, but the loop above has
  // still gathered the remaining output.
  if (pid_ <= 0) return status_;
  if (Running(fds_)) {  // the deadline came first
    Kill();
    ReportTimeout(name_, deadline_ms_, out_, err_);
    // Replaces the status Kill() stored, so that later calls report the timeout too.
    status_ = kTimedOut;
    return status_;
  }
  return Reap();
}

// Gives the program's own status if it had ended before the signal, and the stored one if it was
// already reaped.
int LiveProgram::Kill() {
  if (pid_ > 0) ::kill(-pid_, SIGKILL);
  return Reap();
}

// Watches only the program's end and leaves its output unread for WaitFor() or Finish(). On a
// timeout the program keeps running and status_ is unchanged.
int LiveProgram::EndedWithin(int timeout_ms) {
  if (pid_ <= 0) return status_;
  long until = NowMs() + timeout_ms;
  while (fds_[2] >= 0) {
    struct pollfd end = {fds_[2], POLLIN, 0};
    long left = until - NowMs();
    // Time already used up still allows one poll, so a timeout of 0 asks whether the program has
    // ended by now.
    int ready = ::poll(&end, 1, left < 0 ? 0 : static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return kTimedOut;
    ::close(fds_[2]);
    fds_[2] = -1;
  }
  return Reap();
}

int LiveProgram::Reap() {
  if (pid_ <= 0) return status_;
  status_ = WaitForExit(pid_);
  // Once waited for, the id may be given to another process; -1 keeps a later Kill() from
  // signalling it.
  pid_ = -1;
  return status_;
}

}  // namespace testing
}  // namespace zol
