#include "tests/testing.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zol {
namespace testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zoltest.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

ScriptedConsole::ScriptedConsole(std::vector<std::string> lines) : input(std::move(lines)) {
  console = std::make_unique<Console>(MakeLineFrontend(
      [this](std::string* line) {
        if (next >= input.size()) return false;
        *line = input[next++];
        return true;
      },
      [this](const std::string& text) { output += text; }));
}

std::vector<std::string> ScriptedConsole::OutputLines() const { return SplitLines(output); }

std::vector<std::string> RunResult::Lines() const { return SplitLines(out); }

std::string ProgramPath(const std::string& program) {
  return std::string(ZOL_BIN_DIR) + "/" + program;
}

RunResult RunProgram(const std::string& program, const std::string& input,
                     const std::string& workdir, const std::map<std::string, std::string>& env) {
  TempDir scratch;
  WriteFileBytes(scratch / "in", input);
  std::string out_path = scratch / "out", err_path = scratch / "err";
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open((scratch / "in").c_str(), O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    ::unsetenv("ZOL_SHARED_STATE");
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::string path = ProgramPath(program);
    ::execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileBytes(out_path);
  result.err = ReadFileBytes(err_path);
  return result;
}

}  // namespace testing
}  // namespace zol
