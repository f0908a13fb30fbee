/*
 * Gives tests scratch folders, whole-file byte access and a console without a terminal.
 * ScriptedConsole's two callbacks share its fields: reads step through input, writes pile up in
 * output. OutputLines then cuts that text with SplitLines.
 */
#include "tests/testing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zol {
namespace testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zoltest.XXXXXX").string();
  // mkdtemp replaces the X's inside this buffer, so pattern holds the real name only after the
  // call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Passing an error_code keeps a failed removal from throwing out of the destructor, which would
  // terminate the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as "", so a caller can poll for one not yet written.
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

void ExpectRowColours(const Screen& screen, int from, int to, int fg, int bg) {
  for (int row = from; row < to; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.cells[row][column];
      // The first wrong cell ends this function, but not the calling test.
      ASSERT_EQ(cell.fg, fg) << "row " << row + 1 << " column " << column + 1;
      ASSERT_EQ(cell.bg, bg) << "row " << row + 1 << " column " << column + 1;
    }
  }
}

// "a\n\nb\n" gives "a", "", "b"; empty text gives no lines.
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
  // Both callbacks capture this, so the object must not move while console is in use.
  console = std::make_unique<Console>(MakeLineFrontend(
      [this](std::string* line) {
        if (next >= input.size()) return false;
        *line = input[next++];
        return true;
      },
      [this](const std::string& text) { output += text; }));
}

std::vector<std::string> ScriptedConsole::OutputLines() const { return SplitLines(output); }

}  // namespace testing
}  // namespace zol
