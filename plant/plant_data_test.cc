/*
 * Builds a folder copy in memory from encoded records and checks what LoadPlantData makes of it:
 * the numbering, an inactive record, a last record cut short and files that are absent.
 */
#include "plant/plant_data.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// The inactive form changes both the marker and the deleted flag, so these tests do not tell which
// of the two IsActive goes by.
EquipmentRecord Equipment(const char* id, bool active) {
  EquipmentRecord e;
  e.record_marker = active ? "PM$" : "   ";
  e.equipment_id = id;
  e.deleted_flag = active ? 0 : 1;
  e.parts_attached = 2;
  return e;
}

TEST(LoadPlantDataTest, EveryRecordWithItsNumberAbsentFilesGiveNone) {
  std::map<std::string, std::string> files;
  files[kEquipmentFile] = Equipment("EQ001", true).Encode() + Equipment("EQ002", false).Encode() +
                          Equipment("EQ003", true).Encode();
  HistoryRecord h;
  h.part_id = "PA001";
  h.man_hours = 2.5f;
  // A last record cut short after its man-hours' first two bytes.
  files[kHistoryFile] = h.Encode() + h.Encode().substr(0, 19);
  files[kControlFile] = std::string(33, '\0');

  PlantData data = LoadPlantData(files);
  ASSERT_EQ(data.equipment.size(), 3u);
  // Numbers count from 1 and inactive records keep theirs: index 1 is record 2, and EQ003 stays
  // record 3 behind the inactive EQ002.
  EXPECT_EQ(data.equipment[1].record, 2);
  EXPECT_EQ(data.equipment[1].value.equipment_id, "EQ002");
  EXPECT_FALSE(data.equipment[1].value.IsActive());
  EXPECT_EQ(data.equipment[2].record, 3);
  EXPECT_EQ(data.equipment[2].value.parts_attached, 2);
  ASSERT_EQ(data.history.size(), 2u);
  EXPECT_EQ(data.history[0].value.man_hours, 2.5f);
  EXPECT_EQ(data.history[1].value.part_id, "PA001");
  EXPECT_NE(data.history[1].value.man_hours, 2.5f) << "its last two bytes read as zero bytes";
  EXPECT_TRUE(data.parts.empty());
  EXPECT_TRUE(data.trades.empty());
  EXPECT_TRUE(data.work_orders.empty());
  EXPECT_FALSE(data.has_work_orders);
}

}  // namespace
}  // namespace zol
