// The writing of an import on a drive in memory, stopped at each change it
// makes: by a kill, or by a power cut that loses what was not synced (the
// bytes written since each file's last sync, the names since the folder's).
// Whatever the stop, the next open finds the files as they were or with the
// whole import, read back whole, and the check finds nothing wrong.
#include "import/import_apply.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/records.h"
#include "plant/data_check.h"
#include "storage/backup_set.h"
#include "testing/memory_file_system.h"
#include "tests/small_plant.h"

namespace zol {
namespace {

constexpr const char* kFolder = "drive/C";

// New equipment, parts on old and new equipment, a trade and history:
// every kind of write the import makes.
const std::vector<std::pair<std::string, std::string>> kImportFiles = {
    {"equipment.csv",
     "equipment_id,description,department\r\nEQ010,PUMP,PLANT2\r\nEQ011,FAN,PLANT2\r\n"},
    {"parts.csv",
     "part_id,description,equipment_id,inspection_cycle,inspection_last\r\n"
     "PB001,IMPELLER,EQ010,30,1991-05-01\r\nPB002,BLADE,EQ011,60,\r\n"
     "PB003,GUARD,EQ001,90,1991-06-01\r\n"},
    {"trades.csv", "trade,hourly_rate\r\nMECH,14.5\r\n"},
    {"history.csv",
     "equipment_id,part_id,pm_date,pm_type,hours_minutes\r\n"
     "EQ001,PA001,1991-06-01,I,1:30\r\n"},
};

class ImportApplySweepTest : public ::testing::Test {
 protected:
  ImportApplySweepTest() { ::setenv("ZOL_DRIVE_C", kFolder, 1); }
  ~ImportApplySweepTest() override { ::unsetenv("ZOL_DRIVE_C"); }

  static void Lay(MemoryFileSystem& fs) {
    for (const auto& [name, bytes] : testing::Plant().Files()) {
      fs.PutFile(std::string(kFolder) + "/" + name, bytes);
    }
  }

  // The import as zolimport makes it: planned against the files, written,
  // the files closed.
  static void Import(MemoryFileSystem& fs) {
    std::vector<ImportTable> tables;
    std::vector<Refusal> refusals;
    for (const auto& [name, text] : kImportFiles) {
      ImportTable table;
      ASSERT_TRUE(ReadImportTable(name, text, &table, &refusals)) << name;
      tables.push_back(std::move(table));
    }
    CurrentData current = CurrentDataOf(ReadSetFiles(fs, kFolder));
    ImportOptions options;
    options.today = 91173;  // 22JUN91
    ImportPlan plan;
    refusals = PlanImport(tables, current, options, &plan);
    ASSERT_TRUE(refusals.empty()) << refusals.front().Text();
    DataFiles files('C', fs);
    OpenImportFiles(files);
    ApplyImport(files, &plan, &current);
    files.CloseAll();
  }

  // The data files as the next open leaves them, the empty ones left out
  // (an empty file is no change the next start could see).
  static std::map<std::string, std::string> NextOpen(MemoryFileSystem& fs) {
    fs.Restart();
    {
      DataFiles files('C', fs);
      OpenImportFiles(files);
      files.CloseAll();
    }
    std::map<std::string, std::string> found;
    for (const auto& [name, bytes] : ReadSetFiles(fs, kFolder)) {
      if (!bytes.empty()) found[name] = bytes;
    }
    return found;
  }
};

TEST_F(ImportApplySweepTest, StoppedAtAnyChangeTheFilesAreAsBeforeOrWithTheWholeImport) {
  std::map<std::string, std::string> before, after;
  long changes = 0;
  {
    MemoryFileSystem fs;
    Lay(fs);
    before = NextOpen(fs);
    long start = fs.changes();
    Import(fs);
    changes = fs.changes() - start;
    after = NextOpen(fs);
  }
  ASSERT_NE(after, before);
  ASSERT_TRUE(CheckDataFiles(after).consistent());
  int as_before = 0, whole = 0;
  for (bool power_cut : {false, true}) {
    for (long at = 1; at <= changes; ++at) {
      SCOPED_TRACE(std::string(power_cut ? "power cut" : "kill") + " at change " +
                   std::to_string(at) + " of " + std::to_string(changes));
      MemoryFileSystem fs;
      Lay(fs);
      NextOpen(fs);
      fs.KillAt(fs.changes() + at, at % 2 == 0);
      EXPECT_THROW(Import(fs), MemoryFileSystem::Killed);
      if (power_cut) fs.LosePower();
      std::map<std::string, std::string> now = NextOpen(fs);
      EXPECT_TRUE(now == before || now == after) << "an import on the files in part";
      DataCheck check = CheckDataFiles(now);
      EXPECT_TRUE(check.consistent()) << (check.problems.empty() ? "" : check.problems[0]);
      ++(now == before ? as_before : whole);
    }
  }
  EXPECT_GT(as_before, 0);
  EXPECT_GT(whole, 0) << "a stop after the journal's commit finds the whole import";
  std::printf("import stops: %ld changes x kill and power cut (%d as before, %d whole)\n", changes,
              as_before, whole);
}

}  // namespace
}  // namespace zol
