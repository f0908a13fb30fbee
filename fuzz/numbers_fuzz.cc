// The number reads on any line: ParseNumber, the 16-bit and single
// conversions, and the console's reads themselves (a refused line is asked
// again, here answered by Enter); and the list form and pictures of any
// single a damaged file may hold.
#include <cmath>
#include <memory>
#include <vector>

#include "base/condition.h"
#include "base/number_format.h"
#include "console/console.h"
#include "fuzz/fuzz_support.h"

namespace zol {
namespace {

std::unique_ptr<Console> ConsoleOn(std::vector<std::string> lines, std::string* shown) {
  auto next = std::make_shared<size_t>(0);
  auto input = std::make_shared<std::vector<std::string>>(std::move(lines));
  return std::make_unique<Console>(MakeLineFrontend(
      [next, input](std::string* line) {
        if (*next >= input->size()) return false;
        *line = (*input)[(*next)++];
        return true;
      },
      [shown](const std::string& text) {
        if (shown->size() < 100000) *shown += text;
      }));
}

void ReadEveryKind(const std::string& line) {
  std::string shown;
  auto console = ConsoleOn({line, "", ""}, &shown);
  try {
    int16_t whole = console->ReadInteger("WHOLE NUMBER");
    (void)whole;
    float real = console->ReadSingle("NUMBER");
    ZOL_FUZZ_EXPECT(!std::isnan(real));
  } catch (const EndOfInput&) {
  } catch (const Condition&) {
  }
  auto text_console = ConsoleOn({line, "", ""}, &shown);
  try {
    std::string text = text_console->ReadText("TEXT");
    ZOL_FUZZ_EXPECT(text.find(',') == std::string::npos);
  } catch (const EndOfInput&) {
  }
}

}  // namespace
}  // namespace zol

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zol::fuzz::Text(data, size);
  double value = 0;
  if (zol::ParseNumber(text, &value)) {
    try {
      zol::ToInt16(value);
    } catch (const zol::Condition& c) {
      ZOL_FUZZ_EXPECT(c.code() == zol::kOverflow);
    }
    try {
      zol::ToSingle(value);
    } catch (const zol::Condition& c) {
      ZOL_FUZZ_EXPECT(c.code() == zol::kOverflow);
    }
  }
  std::string line = text.substr(0, text.find('\n'));
  zol::ReadEveryKind(line);
  float stored = zol::fuzz::FloatAt(text, 0);
  ZOL_FUZZ_EXPECT(!zol::ListForm(stored).empty());
  zol::Picture("###.##", stored);
  zol::Picture("#####", stored);
  return 0;
}
