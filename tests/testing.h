// Helpers shared by the tests: scratch folders, files as bytes, a console
// on scripted lines; and, through tests/process.h, whole programs run.
#ifndef ZOL_TESTS_TESTING_H_
#define ZOL_TESTS_TESTING_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/process.h"  // the programs run by the tests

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

// Every cell of rows [from, to) (0-based) in the colours fg,bg.
void ExpectRowColours(const Screen& screen, int from, int to, int fg, int bg);

// Splits text at "\n".
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_TESTING_H_
