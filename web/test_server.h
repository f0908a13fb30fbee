// For the tests: zolweb run as a process with deadlines, a request sent as
// raw bytes, and the small plant typed in through the programs.
#ifndef ZOL_WEB_TEST_SERVER_H_
#define ZOL_WEB_TEST_SERVER_H_

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/testing.h"

namespace zol {
namespace web {
namespace testing {

using namespace std::chrono_literals;

// zolweb with the given arguments; the address line (or the refusal) is
// awaited for at most 10 s; the process is stopped at the end at the latest.
class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {}) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      ::close(out[0]);
      ::close(err[0]);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::string path = zol::testing::ProgramPath("zolweb");
      std::vector<char*> argv = {const_cast<char*>("zolweb")};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    ReadUntil(10s, [this] { return out_text_.find('\n') != std::string::npos || Ended(); });
    size_t at = out_text_.rfind(':');
    if (at != std::string::npos) port_ = std::atoi(out_text_.c_str() + at + 1);
  }
  ~ServerProcess() {
    Stop();
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }

  // Waits at most 10 s for the process to end by itself: its exit status,
  // -1 when it did not end (it is then killed).
  int WaitForExit() {
    ReadUntil(10s, [this] { return Ended(); });
    if (!Ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
      ended_ = true;
      return -1;
    }
    return ExitStatus();
  }

  // SIGTERM; the exit status (-1 when it had to be killed after 10 s).
  int Stop() {
    if (pid_ <= 0 || ended_) return ExitStatus();
    ::kill(pid_, SIGTERM);
    return WaitForExit();
  }

 private:
  bool Ended() {
    if (ended_) return true;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  int ExitStatus() const {
    if (!ended_) return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }
  // Reads the program's output until `done` holds or `most` has passed. A
  // program that ended may have left output in the pipes that was not read
  // yet: it is read to the end (for at most 2 s more), so that what it said
  // last is never lost to a quick exit.
  template <typename Done>
  void ReadUntil(std::chrono::milliseconds most, Done done) {
    ReadWhile(most, [&] { return !done(); });
    if (Ended()) ReadWhile(std::chrono::seconds(2), [this] { return out_open_ || err_open_; });
  }
  template <typename More>
  void ReadWhile(std::chrono::milliseconds most, More more) {
    auto deadline = std::chrono::steady_clock::now() + most;
    while (more() && std::chrono::steady_clock::now() < deadline) {
      struct pollfd fds[2] = {{out_open_ ? out_ : -1, POLLIN, 0},
                              {err_open_ ? err_ : -1, POLLIN, 0}};
      ::poll(fds, 2, 20);
      std::string* sinks[2] = {&out_text_, &err_text_};
      bool* open[2] = {&out_open_, &err_open_};
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<size_t>(n));
        } else {
          *open[i] = false;  // the end of the output: poll it no more
        }
      }
    }
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool out_open_ = true, err_open_ = true;
  int status_ = 0;
  bool ended_ = false;
  int port_ = 0;
  std::string out_text_, err_text_;
};

// Whether a reply holds its header and as many bytes as its Content-Length.
inline bool Whole(const std::string& reply) {
  size_t end = reply.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  size_t length = reply.find("Content-Length: ");
  if (length == std::string::npos || length > end) return false;
  return reply.size() >= end + 4 + std::stoul(reply.substr(length + 16));
}

// Sends bytes to 127.0.0.1:port and returns what came back within 5 s (or
// until the server closed the connection).
inline std::string RawRequest(int port, const std::string& bytes) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return "<refused>";
  }
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    struct pollfd in = {fd, POLLIN, 0};
    if (::poll(&in, 1, 50) <= 0) continue;
    char buffer[65536];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    if (Whole(reply)) break;
  }
  ::close(fd);
  return reply;
}

// A connection to 127.0.0.1:port from the loopback address `from`
// (127.0.0.0/8, host order); -1 when refused.
inline int Connect(int port, uint32_t from = INADDR_LOOPBACK) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in own{};
  own.sin_family = AF_INET;
  own.sin_addr.s_addr = htonl(from);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What came back on `fd` within `most` (or until the server closed it).
inline std::string ReadReply(int fd, std::chrono::milliseconds most, bool until_closed = false) {
  std::string reply;
  auto deadline = std::chrono::steady_clock::now() + most;
  while (std::chrono::steady_clock::now() < deadline) {
    struct pollfd in = {fd, POLLIN, 0};
    if (::poll(&in, 1, 20) <= 0) continue;
    char buffer[65536];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, static_cast<size_t>(n));
    if (!until_closed && Whole(reply)) break;
  }
  return reply;
}

// The peak resident memory of a process so far, in KiB (VmHWM).
inline long PeakMemoryKb(pid_t pid) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// The status code of a raw reply ("HTTP/1.1 404 Not Found" gives 404).
inline int StatusOf(const std::string& reply) {
  if (reply.compare(0, 5, "HTTP/") != 0) return 0;
  size_t blank = reply.find(' ');
  return blank == std::string::npos ? 0 : std::atoi(reply.c_str() + blank + 1);
}

}  // namespace testing
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_TEST_SERVER_H_
