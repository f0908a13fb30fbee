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

#include "base/command_line.h"
#include "base/condition.h"
#include "base/today.h"
#include "import/import_apply.h"
#include "import/import_plan.h"
#include "import/import_table.h"
#include "plant/data_check.h"
#include "storage/drive_lock.h"
#include "storage/snapshot.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolimport",
    "DRIVE|FOLDER FILE.csv...",
    "Takes CSV files with the columns of the export's equipment.csv, parts.csv,\n"
    "history.csv or trades.csv into the data files of a drive or folder. Every row\n"
    "is checked first by the rules of the dialogues; when one is refused nothing is\n"
    "written. Otherwise the whole import commits as one group of writes.",
    {{"dry-run", 'n', "", "only check the rows; write nothing"},
     {"replace", 0, "", "change the record of an identifier already on the files"},
     {"today", 0, "DDMMMYY", "today's date (default: the system clock's)"}},
    2,
    -1,
    "Exit status: 0 imported (with --dry-run: every row would be taken), 1 rows\n"
    "refused (each as FILE:LINE: what is wrong), 2 it could not run (the drive in\n"
    "use, a file that cannot be read or written), 64 bad command line.\n"};

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolimport: %s\n", why.c_str());
  return 2;
}

// Today from --today, else from the system clock.
bool Today(const CommandLine& line, float* today, std::string* why) {
  std::string text = line.Value("today");
  return TodayFromOptionOrClock(line.Has("today") ? &text : nullptr, today, why);
}

// The drive letter the data files are opened by: the one named, or for a
// folder a letter that this run points at it.
char DriveLetterFor(const std::string& argument, const std::string& folder, bool* named) {
  std::string letter = argument;
  if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
  *named = letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0]));
  if (*named) {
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
  bool failed = std::fseek(file, 0, SEEK_END) != 0;
  long size = failed ? -1 : std::ftell(file);
  failed = size < 0 || std::fseek(file, 0, SEEK_SET) != 0;
  if (!failed) {
    bytes->resize(static_cast<size_t>(size));
    failed = std::fread(&(*bytes)[0], 1, bytes->size(), file) != bytes->size();
  }
  std::fclose(file);
  if (failed) *why = "cannot read " + path + " (no regular file?)";
  return !failed;
}

bool ReadTables(const std::vector<std::string>& files, std::vector<ImportTable>* tables,
                std::vector<Refusal>* refusals, std::string* why) {
  for (const std::string& file : files) {
    std::string bytes;
    if (!ReadWholeFile(file, &bytes, why)) return false;
    ImportTable table;
    if (ReadImportTable(file, std::move(bytes), &table, refusals))
      tables->push_back(std::move(table));
  }
  return true;
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  std::string why;
  ImportOptions import;
  import.replace = line.Has("replace");
  if (!Today(line, &import.today, &why)) return Fail(why);
  const std::string drive = line.operands()[0];
  std::string folder;
  if (!FolderToCheck(drive, &folder, &why)) return Fail(why);
  std::vector<ImportTable> tables;
  std::vector<Refusal> refusals;
  std::vector<std::string> csv_files(line.operands().begin() + 1, line.operands().end());
  if (!ReadTables(csv_files, &tables, &refusals, &why)) return Fail(why);

  DriveLock lock;
  bool named = false;  // a drive letter, not a folder
  char letter = DriveLetterFor(drive, folder, &named);
  if (!lock.Acquire(folder)) {
    std::string where = !named ? "IN " + folder : std::string("ON DRIVE ") + letter;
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
  tables.clear();  // their rows are in the plan now
  if (!refusals.empty()) {
    for (const Refusal& refusal : refusals) std::fprintf(stderr, "%s\n", refusal.Text().c_str());
    std::fprintf(stderr, "%zu row(s) refused; nothing was imported\n", refusals.size());
    return 1;
  }
  if (line.Has("dry-run")) {
    std::printf("every row would be taken: %s\n", PlanSummary(plan).c_str());
    return 0;
  }
  try {
    DataFiles files(letter);
    OpenImportFiles(files);
    ApplyImport(files, &plan, &current);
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
