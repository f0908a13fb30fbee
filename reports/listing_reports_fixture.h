// A test fixture for the listing reports: a scratch drive C with the data
// files written byte by byte, a printer file, and one report run on
// scripted answers in line mode.
#ifndef ZOL_REPORTS_LISTING_REPORTS_FIXTURE_H_
#define ZOL_REPORTS_LISTING_REPORTS_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/records.h"
#include "reports/reports.h"
#include "run/program_run.h"
#include "tests/testing.h"

namespace zol {

class ListingReportTest : public ::testing::Test {
 protected:
  ListingReportTest() {
    ::setenv("ZOL_DRIVE_C", drive_.path().c_str(), 1);
    ::setenv("ZOL_PRINTER", (drive_ / "printer.out").c_str(), 1);
    ::unsetenv("ZOL_PRINTER_CHARSET");
  }

  // Writes a data file of drive C as the records' bytes, one after another.
  void WriteFile(const char* name, const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += record;
    testing::WriteFileBytes(drive_ / name, bytes);
  }

  // Runs one report with today 22JUN91 on drive C and returns what went
  // to the printer; what the screen showed is left in screen_lines_.
  std::string Run(void (*report)(ReportsContext&), std::vector<std::string> answers) {
    size_t next = 0;
    std::string shown;
    {
      ProgramRun run(ProgramKind::kReports, MakeLineFrontend(
                                                [&](std::string* line) {
                                                  if (next >= answers.size()) return false;
                                                  *line = answers[next++];
                                                  return true;
                                                },
                                                [&](const std::string& text) { shown += text; }));
      run.state.today = 91173;
      run.state.today_month = 6;
      run.state.today_day = 22;
      run.state.today_year = 91;
      run.state.drive_letter = 'C';
      run.OpenFiles({DataFile::kParts, DataFile::kWorkOrders, DataFile::kEquipment,
                     DataFile::kControl, DataFile::kHistory, DataFile::kIndex, DataFile::kTrades});
      ReportsContext context{run, ControlRecord{}};
      report(context);
      run.CloseAll();
    }
    EXPECT_EQ(next, answers.size()) << "answers left unread";
    screen_lines_ = testing::SplitLines(shown);
    return testing::ReadFileBytes(drive_ / "printer.out");
  }

  testing::TempDir drive_;
  std::vector<std::string> screen_lines_;
};

// Builders of the input records.
inline PartRecord ActivePart(const std::string& part_id, const std::string& description,
                             const std::string& equipment_id, const std::string& trade) {
  PartRecord part;
  part.record_marker = kActiveMarker;
  part.part_id = part_id;
  part.part_description = description;
  part.equipment_id = equipment_id;
  part.pm_basis = "D";
  part.trade_craft = trade;
  return part;
}

inline PartRecord DeletedPart(PartRecord part) {
  part.record_marker = "   ";
  part.deleted_flag = 1;
  return part;
}

inline EquipmentRecord ActiveEquipment(const std::string& equipment_id,
                                       const std::string& description,
                                       const std::string& department) {
  EquipmentRecord equipment;
  equipment.record_marker = kActiveMarker;
  equipment.equipment_id = equipment_id;
  equipment.equipment_description = description;
  equipment.department = department;
  return equipment;
}

inline std::string Slot(const std::string& part_id, const std::string& equipment_id) {
  IndexRecord slot;
  slot.part_id = part_id;
  slot.equipment_id = equipment_id;
  return slot.Encode();
}

// A run of character 196.
inline std::string Rule(int length) {
  return std::string(static_cast<size_t>(length), static_cast<char>(kRule));
}

inline std::string Blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

inline const std::string kFeedLine = "\f\r\n";
inline const std::string kEnd = "\r\n";

// The headings under the header line of the equipment listings (31, 35):
// rules of 5 at 1, 20 at 8, 6 at 31, 8 at 39, 12 at 49, 4 at 65, 5 at 72.
inline const std::string kEquipmentHeadings =
    kEnd + "                                       UNITS      PURCHASE      --WARRANTY--" + kEnd +
    "EQMT:  EQUIPMNT DESCRIPTION    DEPT   CONSUMED      DATE        DAYS   UNITS" + kEnd +
    Rule(5) + "  " + Rule(20) + "   " + Rule(6) + "  " + Rule(8) + "  " + Rule(12) + "    " +
    Rule(4) + "   " + Rule(5) + kEnd + kEnd;

}  // namespace zol

#endif  // ZOL_REPORTS_LISTING_REPORTS_FIXTURE_H_
