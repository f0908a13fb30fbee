// Helpers shared by the tests: scratch folders, files as bytes, a console
// on scripted lines, and whole programs run in line mode.
#ifndef ZOL_TESTS_TESTING_H_
#define ZOL_TESTS_TESTING_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"

namespace zol {
namespace testing {

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// A console that reads the given lines and collects what line mode shows.
struct ScriptedConsole {
  explicit ScriptedConsole(std::vector<std::string> lines);
  std::vector<std::string> input;
  size_t next = 0;
  std::string output;
  std::unique_ptr<Console> console;
  // The output split into lines (the last one without its line end too).
  std::vector<std::string> OutputLines() const;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
  std::vector<std::string> Lines() const;
  bool Shows(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// Runs build/bin/<program> in `workdir` with `input` on standard input
// (line mode) and the extra environment variables.
// A file size limit in bytes (RLIMIT_FSIZE) makes writes beyond it fail as a
// full disk does.
// `args` follow the program's name on its command line. A run still going
// after kRunDeadlineSeconds is killed and reported with status -1.
inline constexpr int kRunDeadlineSeconds = 300;
RunResult RunProgram(const std::string& program, const std::string& input,
                     const std::string& workdir, const std::map<std::string, std::string>& env = {},
                     long file_size_limit = -1, const std::vector<std::string>& args = {});

// The path of a built program.
std::string ProgramPath(const std::string& program);

// Every cell of rows [from, to) (0-based) in the colours fg,bg.
void ExpectRowColours(const Screen& screen, int from, int to, int fg, int bg);

// Splits text at "\n".
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_TESTING_H_
