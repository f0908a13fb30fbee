// zolsync: copies the data of a plant's PM data folder into the tables of a
// central PostgreSQL database, where the company's view of all its plants
// reads them. It reads a consistent copy of the files, so it runs while an
// operator works, and changes nothing in the data folder.
//
//   zolsync --database URL --plant NAME [--today DDMMMYY] DRIVE|FOLDER
//
// Exit status: 0 synced, 1 synced with values the files hold that are no
// date or no number (each named on standard error), 2 it could not run.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "base/records.h"
#include "base/today.h"
#include "base/utf8.h"
#include "base/version.h"
#include "plant/data_check.h"
#include "plant/iso_date.h"
#include "storage/snapshot.h"
#include "sync/plant_sync.h"
#include "sync/schema.h"

namespace zol {
namespace {

const ProgramUsage kUsage{
    "zolsync",
    "DRIVE|FOLDER",
    "Copies the data of the PM system on a drive (C: $ZOL_DRIVE_C, or the folder\n"
    "./C) or in a folder into the tables of a central PostgreSQL database, as the\n"
    "plant NAME: equipment, parts, history, trades, work_orders and returns, each\n"
    "column named as the column of the CSV files of zolexport. Only the rows that\n"
    "changed are written, all in one transaction. It reads a consistent copy of the\n"
    "files, so it may run while an operator works, and changes nothing on the drive.",
    {{"database", 'd', "URL",
      "the database: a postgresql:// URL or key=value settings (default: the PG* variables)"},
     {"plant", 'p', "NAME", "the plant's name in the tables (required)"},
     {"today", 0, "DDMMMYY", "today's date (default: the system clock's)"}},
    1,
    1,
    "The password is best kept in ~/.pgpass (or $PGPASSFILE); it never appears in a\n"
    "message. Exit status: 0 synced, 1 synced, but with stored values that are no\n"
    "date or no number (each named on standard error), 2 it could not run, 64 bad\n"
    "command line.\n"};

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolsync: %s\n", why.c_str());
  return 2;
}

// A name the tables can hold and a message can show: UTF-8 of printable
// characters, at most 200 bytes. Quotes, backslashes and the like are fine:
// the name only ever travels as a parameter.
bool UsablePlantName(const std::string& name, std::string* why) {
  if (name.empty() || name.size() > 200) {
    *why = "the plant's name (--plant) must be 1 to 200 bytes long";
    return false;
  }
  std::string again;
  for (char32_t c : DecodeUtf8(name)) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
      *why = "the plant's name (--plant) holds a control character";
      return false;
    }
    AppendUtf8(c, &again);
  }
  if (again != name) {
    *why = "the plant's name (--plant) is not UTF-8";
    return false;
  }
  return true;
}

// The newest change of the folder's data files, none when it has none.
std::optional<long long> FilesDate(const std::string& folder, const Snapshot& snapshot) {
  std::optional<long long> newest;
  for (const auto& [name, bytes] : snapshot.files) {
    struct stat info;
    if (::stat((folder + "/" + name).c_str(), &info) != 0) continue;
    long long seconds = static_cast<long long>(info.st_mtime);
    if (!newest || seconds > *newest) newest = seconds;
  }
  return newest;
}

PlantFacts FactsOf(const std::string& name, float today, const std::string& folder,
                   const Snapshot& snapshot) {
  PlantFacts facts;
  facts.name = name;
  IsoDate(today, &facts.today);
  facts.files_date = FilesDate(folder, snapshot);
  const std::pair<const char*, const char*> kTableFiles[] = {
      {"equipment", kEquipmentFile}, {"parts", kPartsFile},           {"history", kHistoryFile},
      {"trades", kTradeFile},        {"work_orders", kWorkOrderFile}, {"returns", kReturnsFile}};
  for (const auto& [table, file] : kTableFiles) {
    if (const std::string* bytes = snapshot.Find(file)) {
      facts.table_bytes[table] = static_cast<long long>(bytes->size());
    }
  }
  facts.synced_by = std::string("zolsync ") + ProjectVersion();
  return facts;
}

int Main(int argc, char** argv) {
  CommandLine line;
  if (std::optional<int> status = ReadCommandLine(kUsage, argc, argv, &line)) return *status;
  std::string why;
  std::string plant = line.Value("plant");
  if (!line.Has("plant") || !UsablePlantName(plant, &why)) {
    std::fprintf(stderr, "zolsync: %s\n%s",
                 line.Has("plant") ? why.c_str() : "--plant NAME is required",
                 HelpText(kUsage).c_str());
    return kExitUsage;
  }
  float today = 0;
  if (std::optional<int> status = TodayOfCommandLine(kUsage, line, &today, 2)) return *status;
  std::string folder;
  if (!FolderToCheck(line.operands()[0], &folder, &why)) return Fail(why);
  Snapshot snapshot;
  if (!TakeSnapshot(folder, &snapshot, &why)) return Fail(why);
  // A folder without the master files (a drive not mounted, a wrong path)
  // would empty the plant's tables in the centre: refused instead.
  if (!snapshot.Find(kPartsFile) && !snapshot.Find(kEquipmentFile)) {
    return Fail(folder + " holds no data files of the PM system (" + kPartsFile + ", " +
                kEquipmentFile + "): nothing synced");
  }
  PlantFacts facts = FactsOf(plant, today, folder, snapshot);
  PlantTables tables = BuildPlantTables(snapshot.files);
  snapshot.files.clear();
  SyncCounts counts;
  try {
    Database database(line.Value("database"));
    UpgradeSchema(database);
    counts = SyncPlant(database, facts, tables);
  } catch (const DatabaseError& error) {
    return Fail(std::string("the database refused: ") + error.what());
  }
  for (const std::string& problem : tables.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  std::printf("plant %s synced: %ld rows added, %ld changed, %ld removed\n", plant.c_str(),
              counts.added, counts.changed, counts.removed);
  return tables.problems.empty() ? 0 : 1;
}

}  // namespace
}  // namespace zol

int main(int argc, char** argv) { return zol::Main(argc, argv); }
