// zolexport: writes the data of a PM data folder as CSV files for
// spreadsheets and other maintenance tools. It reads a consistent copy of
// the files, so it works while an operator has the drive open, and changes
// nothing in the data folder.
//
//   zolexport [--out FOLDER] [--today DDMMMYY] DRIVE|FOLDER
//
// Exit status: 0 a clean export, 1 written but with values that are no date
// or no number (each named on standard error), 2 it could not run.
#include <cstdio>
#include <string>

#include "common/data_check.h"
#include "common/plant_data.h"
#include "common/snapshot.h"
#include "common/today.h"
#include "export/csv_export.h"
#include "export/output_files.h"

namespace zol {
namespace {

constexpr const char* kUsage = "usage: zolexport [--out FOLDER] [--today DDMMMYY] DRIVE|FOLDER\n";

struct Options {
  std::string out = ".";
  std::string today_text;
  std::string drive;
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolexport: %s\n", why.c_str());
  return 2;
}

// 0 when the options are read, otherwise the exit status.
int ReadOptions(int argc, char** argv, Options* options, bool* done) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::puts("Writes equipment.csv, parts.csv, history.csv, trades.csv and work_orders.csv");
      std::puts("of the data folder (or drive) into --out (the current folder by default).");
      *done = true;
      return 0;
    }
    if ((arg == "--out" || arg == "--today") && i + 1 < argc) {
      (arg == "--out" ? options->out : options->today_text) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
      return Usage();
    } else if (options->drive.empty()) {
      options->drive = arg;
    } else {
      return Usage();
    }
  }
  return options->drive.empty() ? Usage() : 0;
}

int Main(int argc, char** argv) {
  Options options;
  bool done = false;
  if (int status = ReadOptions(argc, argv, &options, &done); status != 0 || done) return status;
  std::string why;
  float today = 0;
  if (!options.today_text.empty() ? !TodayFromText(options.today_text, &today, &why)
                                  : !TodayFromClock(&today)) {
    return Fail(why.empty() ? "the system clock's date lies outside 1941 to 2040; give --today"
                            : why);
  }
  std::string folder;
  if (!FolderToCheck(options.drive, &folder, &why)) return Fail(why);
  Snapshot snapshot;
  if (!TakeSnapshot(folder, &snapshot, &why)) return Fail(why);
  CsvExport exported = ExportCsv(LoadPlantData(snapshot.files));
  if (!WriteFilesWhole(options.out, exported.files, &why)) return Fail(why);
  for (const std::string& problem : exported.problems) {
    std::fprintf(stderr, "%s\n", problem.c_str());
  }
  const auto& f = exported.files;
  std::printf(
      "%ld equipment, %ld parts, %ld history records, %ld trades, %ld work orders exported\n",
      f[0].rows, f[1].rows, f[2].rows, f[3].rows, f[4].rows);
  return exported.problems.empty() ? 0 : 1;
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
