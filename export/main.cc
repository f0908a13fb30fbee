// zolexport: writes the data of a PM data folder as CSV files for
// spreadsheets and other maintenance tools. It reads a consistent copy of
// the files, so it works while an operator has the drive open, and changes
// nothing in the data folder.
//
//   zolexport [--out FOLDER] [--raw] [--today DDMMMYY] DRIVE|FOLDER
//
// Exit status: 0 a clean export, 1 written but with values that are no date
// or no number (each named on standard error), 2 it could not run.
#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "base/today.h"
#include "export/csv_export.h"
#include "export/output_files.h"
#include "plant/data_check.h"
#include "storage/snapshot.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolexport",
    "DRIVE|FOLDER",
    "Writes the data of the PM system on a drive (C: $ZOL_DRIVE_C, or the folder\n"
    "./C) or in a folder as CSV files for spreadsheets and other tools:\n"
    "equipment.csv, parts.csv, history.csv, trades.csv, work_orders.csv and\n"
    "returns.csv (the work recorded in the web view). It reads a consistent copy\n"
    "of the files, so it may run while an operator works, and changes nothing on\n"
    "the drive. A text that a spreadsheet would take as a formula (one beginning\n"
    "with =, +, -, @, a tab or a carriage return), or one beginning with ', is\n"
    "written with one ' before it, which zolimport takes off.",
    {{"out", 'o', "FOLDER",
      "write the CSV files into FOLDER, made when missing (default: the current folder)"},
     {"raw", 0, "", "write every text as it is stored, without the formula guard"},
     {"today", 0, "DDMMMYY", "today's date (default: the system clock's)"}},
    1,
    1,
    "Exit status: 0 a clean export, 1 written, but with stored values that are no\n"
    "date or no number (each named on standard error), 2 it could not run, 64 bad\n"
    "command line.\n"};

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolexport: %s\n", why.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  float today = 0;
  if (std::optional<int> status = TodayOfCommandLine(kUsage, line, &today, 2)) return *status;
  std::string why;
  std::string folder;
  if (!FolderToCheck(line.operands()[0], &folder, &why)) return Fail(why);
  Snapshot snapshot;
  if (!TakeSnapshot(folder, &snapshot, &why)) return Fail(why);
  WholeFiles out(line.Value("out", "."));
  if (!out.MakeReady(CsvFileNames(), &why)) return Fail(why);
  CsvExport exported = ExportCsv(
      snapshot.files, [&out](const std::string& name) -> CsvSink& { return out.Open(name); },
      !line.Has("raw"));
  snapshot.files.clear();
  if (!out.Commit(&why)) return Fail(why);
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
