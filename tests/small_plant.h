// A small consistent plant for the tests of the stored data: equipment
// EQ001 in slot 1 with two parts, PA001 in slot 1 and PA002 in slot 2, one
// history record, the control record after one issued order (1001, open in
// PA001's inspection flag).
#ifndef ZOL_TESTS_SMALL_PLANT_H_
#define ZOL_TESTS_SMALL_PLANT_H_

#include <map>
#include <string>
#include <vector>

#include "base/records.h"
#include "tests/testing.h"

namespace zol {
namespace testing {

struct Plant {
  Plant();
  // The same plant with a second history record of PA001 (an inspection
  // on day 91121).
  static Plant DayLater();
  // Writes the five data files into `dir`.
  void WriteTo(const TempDir& dir) const { WriteTo(dir.path()); }
  void WriteTo(const std::string& folder) const;
  // The bytes of the five data files, by name.
  std::map<std::string, std::string> Files() const;

  std::vector<PartRecord> parts;
  std::string parts_tail;  // bytes after the last whole part record
  std::vector<EquipmentRecord> equipment;
  std::vector<IndexRecord> index;
  std::vector<HistoryRecord> history;
  ControlRecord control;
};

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_SMALL_PLANT_H_
