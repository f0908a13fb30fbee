// zoldataset: writes a data folder at the capacity of the system, or of a
// given size, for the benchmarks and for trying the programs on full files.
//
//   zoldataset [--size N] [--history N] [--trades N] [--today DDMMMYY] FOLDER
//
// --size sets the equipment and the parts (32000 each unless given), every
// part due for some PM on --today (22JUN91 unless given); --history the
// history records (32767), newest first; --trades the trade table (99).
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "base/dates.h"
#include "bench/dataset.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: zoldataset [--size N] [--history N] [--trades N] [--today DDMMMYY] "
               "FOLDER\n");
  std::exit(2);
}

int Count(const char* text) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000) Usage();
  return static_cast<int>(value);
}

float Today(const std::string& text) {
  zol::DateParts date;
  std::string message;
  if (!zol::DateToDayNumber(text, 999999, &date, &message) || date.day_number == 0) {
    std::fprintf(stderr, "zoldataset: %s: %s\n", text.c_str(),
                 message.empty() ? "not a date" : message.c_str());
    std::exit(2);
  }
  return date.day_number;
}

}  // namespace

int main(int argc, char** argv) {
  zol::bench::DatasetPlan plan;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--size" && has_value) {
      plan.size.equipment = plan.size.parts = Count(argv[++i]);
    } else if (arg == "--history" && has_value) {
      plan.size.history = Count(argv[++i]);
    } else if (arg == "--trades" && has_value) {
      plan.size.trades = Count(argv[++i]);
    } else if (arg == "--today" && has_value) {
      plan.today = Today(argv[++i]);
    } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
      folder = arg;
    } else {
      Usage();
    }
  }
  if (folder.empty()) Usage();
  try {
    zol::bench::WriteDataset(folder, plan);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zoldataset: %s\n", e.what());
    return 1;
  }
  return 0;
}
