// The due list by report 11's rule: a cycle of 0 or less blocks its PM type
// out, as the ticket entry takes it, so it is never due, even when it was
// never done. Today is 22 JUN 1991 (91173).
#include "web/due_list.h"

#include <gtest/gtest.h>

namespace zol {
namespace web {
namespace {

TEST(DueListTest, ACycleOfZeroOrLessIsNeverDue) {
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "E0001";
  e.department = "ASSY";
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "P0001";
  p.equipment_id = "E0001";
  p.inspection_cycle = -5;  // never done, but blocked out
  p.last_inspection_date = 0;
  p.lubrication_cycle = -1;  // a last date long ago, but blocked out
  p.last_lubrication_date = 91100;
  p.replacement_cycle = 30;  // last 01 JAN 91: due 31 JAN 91, late
  p.last_replacement_date = 91001;
  Snapshot snapshot;
  snapshot.files[kEquipmentFile] = e.Encode();
  snapshot.files[kPartsFile] = p.Encode();
  Plant plant(std::move(snapshot), 91173);
  std::vector<DuePm> due = DuePms(plant, 30);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].kind, kReplacement);
  EXPECT_FALSE(due[0].never_done);
  EXPECT_EQ(CountDue(plant).late, 1);
}

}  // namespace
}  // namespace web
}  // namespace zol
