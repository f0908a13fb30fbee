// zolimport: takes CSV files with the columns of the export's
// equipment.csv, parts.csv, history.csv or trades.csv into a PM data
// folder. Every row is checked first by the rules of the dialogues; one
// refused row and nothing is written. Otherwise the whole import is one
// group of writes that commits whole.
//
//   zolimport [--dry-run] [--replace] [--raw] [--today DDMMMYY] DRIVE|FOLDER FILE.csv...
//
// Exit status: 0 imported (or, with --dry-run, every row would be taken),
// 1 rows refused (each named as FILE:LINE: what is wrong), 2 it could not run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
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
    "written. Otherwise the whole import commits as one group of writes. One\n"
    "leading ' is taken off each text, the guard zolexport puts before a text a\n"
    "spreadsheet would take as a formula. A FILE of - is the standard input.",
    {{"dry-run", 'n', "", "only check the rows; write nothing"},
     {"replace", 0, "", "change the record of an identifier already on the files"},
     {"raw", 0, "", "take every text as it is, a leading ' too"},
     {"today", 0, "DDMMMYY", "today's date (default: the system clock's)"}},
    2,
    -1,
    "Exit status: 0 imported (with --dry-run: every row would be taken), 1 rows\n"
    "refused (each as FILE:LINE: what is wrong), 2 it could not run (the drive in\n"
    "use, a file that cannot be read or written, a FILE that is no regular file),\n"
    "64 bad command line.\n"};

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolimport: %s\n", why.c_str());
  return 2;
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

// What a path names when it is no regular file, as a refusal says it.
std::string KindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

bool ReadAll(int fd, std::string* bytes) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

// A CSV file's bytes: a regular file (or the standard input for "-"). A
// folder, a FIFO or a device is refused before it is opened, so that the
// import neither waits for a writer nor reads without end.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* why) {
  if (path == "-") {
    if (ReadAll(STDIN_FILENO, bytes)) return true;
    *why = std::string("cannot read the standard input: ") + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    *why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    *why = "cannot read " + path + ": it is " + KindOfNonFile(status.st_mode) + ", not a CSV file";
    return false;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Put in its place since the look: the same refusal.
  bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  bool read = regular && ReadAll(fd, bytes);
  int error = errno;
  ::close(fd);
  if (!regular)
    *why = "cannot read " + path + ": it is " + KindOfNonFile(status.st_mode) + ", not a CSV file";
  else if (!read)
    *why = "cannot read " + path + ": " + std::strerror(error);
  return read;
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

// "2 row(s) refused, with 3 problem(s)": a row (or a header) counted once
// however many of its fields are wrong.
std::string RefusalSummary(const std::vector<Refusal>& refusals) {
  std::set<std::pair<std::string, long>> rows;
  for (const Refusal& refusal : refusals) rows.emplace(refusal.file, refusal.line);
  return std::to_string(rows.size()) + " row(s) refused, with " + std::to_string(refusals.size()) +
         " problem(s)";
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  std::string why;
  ImportOptions import;
  import.replace = line.Has("replace");
  import.raw = line.Has("raw");
  if (std::optional<int> status = TodayOfCommandLine(kUsage, line, &import.today, 2)) {
    return *status;
  }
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
    std::fprintf(stderr, "%s; nothing was imported\n", RefusalSummary(refusals).c_str());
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
