// Programs started by the tests, each as a process of its own with a
// deadline: a run still going at its deadline is killed, and the test that
// started it fails saying so. Every test that starts a program goes through
// here (the built programs, zolcheck, tmux, any tool).
//
//   RunResult r = RunProgram("zolmnu", "\n22JUN91\nC\nq\nno\n", dir.path());
//   EXPECT_EQ(r.status, 0) << r.err;
//
//   Command check({ProgramPath("zolcheck"), "C"});
//   check.workdir = dir.path();
//   RunResult c = RunCommand(check);
#ifndef ZOL_TESTS_PROCESS_H_
#define ZOL_TESTS_PROCESS_H_

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zol {
namespace testing {

// How long a program may run unless the test says otherwise: far beyond any
// run of the tests (they take well under a second each), so that only a
// program that hangs meets it, also under the sanitizers on a loaded machine.
constexpr int kDefaultDeadlineMs = 60000;

// The status of a run killed at its deadline.
constexpr int kTimedOut = -1;

// What to run. The child's environment is the test's own without the
// variables of a hand-over between the programs (ZOL_SHARED_STATE,
// ZOL_LOCK_FD), with `env` set over it.
struct Command {
  Command() = default;
  explicit Command(std::vector<std::string> program_and_arguments)
      : argv(std::move(program_and_arguments)) {}

  std::vector<std::string> argv;  // a path, or a name looked up in $PATH, then the arguments
  std::string input;              // all of standard input
  std::string workdir = ".";
  std::map<std::string, std::string> env;
  long file_size_limit = -1;   // RLIMIT_FSIZE in bytes: writes beyond fail as on a full disk
  bool errors_to_out = false;  // standard error into `out` too, in the order written
  int deadline_ms = kDefaultDeadlineMs;
};

struct RunResult {
  int status = kTimedOut;  // exit status, 128 + signal, or kTimedOut
  std::string out;
  std::string err;
  std::vector<std::string> Lines() const;  // out split into lines
  bool Shows(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// Runs the command to its end or its deadline.
RunResult RunCommand(const Command& command);

// The path of a built program of the system.
std::string ProgramPath(const std::string& program);

// Runs the built `program` (line mode) in `workdir` with `input` on its
// standard input; `args` follow the program's name on its command line.
RunResult RunProgram(const std::string& program, const std::string& input,
                     const std::string& workdir, const std::map<std::string, std::string>& env = {},
                     long file_size_limit = -1, const std::vector<std::string>& args = {});

// RunProgram with a deadline of its own (a run that may take long, or one
// that must end soon).
RunResult RunWithin(const std::string& program, const std::string& input,
                    const std::string& workdir, const std::map<std::string, std::string>& env,
                    int deadline_ms, long file_size_limit = -1,
                    const std::vector<std::string>& args = {}, bool errors_to_out = false);

// A program running on pipes (a built one in line mode), for tests that type a
// piece at a time, wait for what it shows or kill it at a chosen moment.
// It is killed when the object goes; Finish() waits for its end until the
// deadline (counted from the start).
class LiveProgram {
 public:
  LiveProgram(const std::string& program, const std::string& workdir,
              const std::map<std::string, std::string>& env = {},
              int deadline_ms = kDefaultDeadlineMs);
  // Any command (its input is ignored: Send() gives it).
  explicit LiveProgram(const Command& command);
  ~LiveProgram();
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;

  // Writes to the program's standard input (nothing once it has ended).
  void Send(const std::string& text);
  // Reads what the program shows until `text` appears after `from` (true),
  // or the program ends or the time runs out (false).
  bool WaitFor(const std::string& text, size_t from = 0, int timeout_ms = 20000);
  void CloseInput();
  // Closes the input, reads the rest and returns the exit status (or 128 +
  // the signal, or kTimedOut when the deadline came first).
  int Finish();
  // Kills the program now and returns its status.
  int Kill();
  // The status once the program ends within `timeout_ms`, its output left
  // unread; kTimedOut while it still runs (it is not killed).
  int EndedWithin(int timeout_ms);

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  pid_t pid() const { return pid_; }

 private:
  int Reap();

  std::string name_;
  int deadline_ms_;
  long deadline_;  // steady clock, in milliseconds
  pid_t pid_ = -1;
  int status_ = kTimedOut;
  int to_program_ = -1;
  int fds_[3] = {-1, -1, -1};  // its output, its error output, its end
  std::string out_;
  std::string err_;
};

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_PROCESS_H_
