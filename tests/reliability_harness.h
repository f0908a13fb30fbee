// Programs of the system run as live processes for the reliability tests:
// input sent a piece at a time, output awaited, the process killed at a
// chosen moment; and the sizes of the sweeps, small by default and larger
// on demand through $ZOL_RELIABILITY_SCALE.
#ifndef ZOL_TESTS_RELIABILITY_HARNESS_H_
#define ZOL_TESTS_RELIABILITY_HARNESS_H_

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace testing {

// How many times larger than the CI size a sweep runs ($ZOL_RELIABILITY_SCALE,
// 1 when unset).
inline int SweepScale() {
  const char* text = std::getenv("ZOL_RELIABILITY_SCALE");
  int scale = text ? std::atoi(text) : 1;
  return scale < 1 ? 1 : scale;
}

// A program of the system running in line mode on pipes.
class LiveProgram {
 public:
  LiveProgram(const std::string& program, const std::string& workdir,
              const std::map<std::string, std::string>& env = {}) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::close(in[1]);
      ::close(out[0]);
      if (::chdir(workdir.c_str()) != 0) ::_exit(126);
      ::unsetenv("ZOL_SHARED_STATE");
      ::unsetenv("ZOL_LOCK_FD");
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::string path = ProgramPath(program);
      ::execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_program_ = in[1];
    from_program_ = out[0];
  }
  ~LiveProgram() {
    if (pid_ > 0) Kill();
    CloseInput();
    if (from_program_ >= 0) ::close(from_program_);
  }
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;

  void Send(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = ::write(to_program_, text.data() + done, text.size() - done);
      if (n <= 0) return;  // the program has ended
      done += static_cast<size_t>(n);
    }
  }

  // Reads what the program shows until `text` appears after `from` (true)
  // or the program ends or the time runs out (false).
  bool WaitFor(const std::string& text, size_t from = 0, int timeout_ms = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (out_.find(text, from) == std::string::npos) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0 || !ReadSome(left)) return false;
    }
    return true;
  }

  void CloseInput() {
    if (to_program_ >= 0) ::close(to_program_);
    to_program_ = -1;
  }

  // Closes the input, reads the rest and returns the exit status (or 128 +
  // the signal).
  int Finish() {
    CloseInput();
    while (ReadSome(20000)) {
    }
    return Wait();
  }

  int Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
  }

  // The exit status (or 128 + the signal) once the program ends within
  // `timeout_ms` without its output being read; -1 when it is still running.
  int EndedWithin(int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      ::poll(nullptr, 0, 10);
    }
    return status_;
  }

  const std::string& out() const { return out_; }
  pid_t pid() const { return pid_; }

 private:
  bool ReadSome(int timeout_ms) {
    if (from_program_ < 0) return false;
    struct pollfd fd = {from_program_, POLLIN, 0};
    int ready = ::poll(&fd, 1, timeout_ms);
    if (ready <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(from_program_, buffer, sizeof buffer);
    if (n <= 0) {
      ::close(from_program_);
      from_program_ = -1;
      return false;
    }
    out_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int Wait() {
    if (pid_ <= 0) return status_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

  pid_t pid_ = -1;
  int status_ = -1;
  int to_program_ = -1;
  int from_program_ = -1;
  std::string out_;
};

// RunProgram with a deadline: a program still running after `timeout_ms`
// is killed and reported with status -1 (it hung). `args` follow the
// program's name; `errors_too` sends its standard error with its output.
inline RunResult RunWithin(const std::string& program, const std::string& input,
                           const std::string& workdir,
                           const std::map<std::string, std::string>& env, int timeout_ms,
                           long file_size_limit = -1, const std::vector<std::string>& args = {},
                           bool errors_too = false) {
  TempDir scratch;
  WriteFileBytes(scratch / "in", input);
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open((scratch / "in").c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(errors_too ? out[1] : null, 2);
    ::close(out[0]);
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    ::unsetenv("ZOL_SHARED_STATE");
    ::unsetenv("ZOL_LOCK_FD");
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (file_size_limit >= 0) {
      struct rlimit limit = {static_cast<rlim_t>(file_size_limit),
                             static_cast<rlim_t>(file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string path = ProgramPath(program);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  RunResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool hung = false;
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      hung = true;
      break;
    }
    struct pollfd fd = {out[0], POLLIN, 0};
    int ready = ::poll(&fd, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[65536];
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    // Only the start and the end of a long output are kept.
    if (result.out.size() < (1u << 20)) result.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  if (hung) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = hung ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_RELIABILITY_HARNESS_H_
