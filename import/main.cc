// zolimport: takes CSV files with the columns of the export's
// equipment.csv, parts.csv, history.csv or trades.csv into a PM data
// folder. Every row is checked first by the rules of the dialogues; one
// refused row and nothing is written. Otherwise the whole import is one
// group of writes that commits whole.
//
//   zolimport [--dry-run] [--replace] [--today DDMMMYY] DRIVE|FOLDER FILE.csv...
//
// Exit status: 0 imported (or, with --dry-run, every row would be taken),
// 1 rows refused (each named as FILE:LINE: what is wrong), 2 it could not run.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/condition.h"
#include "common/data_check.h"
#include "common/drive_lock.h"
#include "common/snapshot.h"
#include "common/today.h"
#include "import/import_apply.h"
#include "import/import_plan.h"
#include "import/import_table.h"

namespace zol {
namespace {

constexpr const char* kUsage =
    "usage: zolimport [--dry-run] [--replace] [--today DDMMMYY] DRIVE|FOLDER FILE.csv...\n";

struct Options {
  bool dry_run = false;
  bool replace = false;
  std::string today_text;
  std::string drive;
  std::vector<std::string> files;
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolimport: %s\n", why.c_str());
  return 2;
}

int ReadOptions(int argc, char** argv, Options* options, bool* done) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      *done = true;
      return 0;
    }
    if (arg == "--dry-run") {
      options->dry_run = true;
    } else if (arg == "--replace") {
      options->replace = true;
    } else if (arg == "--today" && i + 1 < argc) {
      options->today_text = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else if (options->drive.empty()) {
      options->drive = arg;
    } else {
      options->files.push_back(arg);
    }
  }
  return options->files.empty() ? Usage() : 0;
}

// The drive letter the data files are opened by: the one named, or for a
// folder a letter that this run points at it.
char DriveLetterFor(const std::string& argument, const std::string& folder) {
  std::string letter = argument;
  if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
  if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0]))) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
  }
  ::setenv("ZOL_DRIVE_Z", folder.c_str(), 1);
  return 'Z';
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* why) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) *why = "cannot read " + path;
  return !failed;
}

bool ReadTables(const Options& options, std::vector<ImportTable>* tables,
                std::vector<Refusal>* refusals, std::string* why) {
  for (const std::string& file : options.files) {
    std::string bytes;
    if (!ReadWholeFile(file, &bytes, why)) return false;
    ImportTable table;
    if (ReadImportTable(file, bytes, &table, refusals)) tables->push_back(std::move(table));
  }
  return true;
}

int Main(int argc, char** argv) {
  Options options;
  bool done = false;
  if (int status = ReadOptions(argc, argv, &options, &done); status != 0 || done) return status;
  std::string why;
  ImportOptions import;
  import.replace = options.replace;
  if (!options.today_text.empty() ? !TodayFromText(options.today_text, &import.today, &why)
                                  : !TodayFromClock(&import.today)) {
    return Fail(why.empty() ? "the system clock's date lies outside 1941 to 2040; give --today"
                            : why);
  }
  std::string folder;
  if (!FolderToCheck(options.drive, &folder, &why)) return Fail(why);
  std::vector<ImportTable> tables;
  std::vector<Refusal> refusals;
  if (!ReadTables(options, &tables, &refusals, &why)) return Fail(why);

  DriveLock lock;
  char letter = DriveLetterFor(options.drive, folder);
  if (!lock.Acquire(folder)) {
    std::string where = letter == 'Z' ? "IN " + folder : std::string("ON DRIVE ") + letter;
    std::printf("THE PM FILES %s ARE IN USE BY ANOTHER OPERATOR; PLEASE TRY AGAIN LATER\n",
                where.c_str());
    return 2;
  }
  Snapshot snapshot;
  if (!TakeSnapshot(folder, &snapshot, &why)) return Fail(why);
  CurrentData current = CurrentDataOf(snapshot.files);
  ImportPlan plan;
  std::vector<Refusal> checked = PlanImport(tables, current, import, &plan);
  refusals.insert(refusals.end(), checked.begin(), checked.end());
  if (!refusals.empty()) {
    for (const Refusal& refusal : refusals) std::fprintf(stderr, "%s\n", refusal.Text().c_str());
    std::fprintf(stderr, "%zu row(s) refused; nothing was imported\n", refusals.size());
    return 1;
  }
  if (options.dry_run) {
    std::printf("every row would be taken: %s\n", PlanSummary(plan).c_str());
    return 0;
  }
  try {
    DataFiles files(letter);
    OpenImportFiles(files);
    ApplyImport(files, plan, &current);
    files.CloseAll();
  } catch (const Condition& condition) {
    return Fail(std::string("the files could not be written (") + condition.what() +
                "); nothing was imported");
  }
  std::printf("%s\n", PlanSummary(plan).c_str());
  return 0;
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
