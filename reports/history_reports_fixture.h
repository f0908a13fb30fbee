// Test data for the reports on the history: a press with one part, a mixer
// with two, and history records of completed PMs.
#ifndef ZOL_REPORTS_HISTORY_REPORTS_FIXTURE_H_
#define ZOL_REPORTS_HISTORY_REPORTS_FIXTURE_H_

#include <string>
#include <vector>

#include "base/cp437.h"
#include "reports/listing_reports_fixture.h"

namespace zol {

inline std::string Done(const std::string& equipment_id, const std::string& part_id, float pm_date,
                        const std::string& pm_type, float man_hours, int16_t percent_wear = 0) {
  HistoryRecord record;
  record.equipment_id = equipment_id;
  record.part_id = part_id;
  record.pm_date = pm_date;
  record.pm_type = pm_type;
  record.percent_wear = percent_wear;
  record.man_hours = man_hours;
  return record.Encode();
}

// A run of character 205.
inline std::string DoubleRule(int length) {
  return std::string(static_cast<size_t>(length), static_cast<char>(kDoubleRule));
}

class HistoryReportTest : public ListingReportTest {
 protected:
  // Equipment PRESS (record 1) with part P0001 (record 1, trade WELD);
  // equipment MIX (record 2) with parts PMP (record 2, trade ELEC) and
  // P0003 (record 3, trade WELD).
  void WritePlant() {
    WriteFile(kEquipmentFile, {ActiveEquipment("PRESS", "HYDRAULIC PRESS", "MAINT").Encode(),
                               ActiveEquipment("MIX", "MIXER", "PROD").Encode()});
    WriteFile(kPartsFile, {ActivePart("P0001", "MAIN CYLINDER", "PRESS", "WELD").Encode(),
                           ActivePart("PMP", "FEED PUMP", "MIX", "ELEC").Encode(),
                           ActivePart("P0003", "AGITATOR", "MIX", "WELD").Encode()});
    WriteFile(kIndexFile, {Slot("P0001", "PRESS"), Slot("PMP", "MIX"), Slot("P0003", "")});
  }

  void WriteHistory(const std::vector<std::string>& records) { WriteFile(kHistoryFile, records); }

  // A fresh printer for the next run.
  void ClearPrinter() { testing::WriteFileBytes(drive_ / "printer.out", ""); }
};

}  // namespace zol

#endif  // ZOL_REPORTS_HISTORY_REPORTS_FIXTURE_H_
