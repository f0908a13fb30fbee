/*
 * Checks the types of the columns, the values of parts rows built from hand-made records, and the
 * digest that tells changed rows. The rows come from BuildPlantTables with a PlantData filled in
 * memory, so no data files are read. Part gives the sound record from which the odd and the
 * deleted one are made, and ByName lets an expectation name a column instead of its place.
 */
#include "sync/plant_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace zol {
namespace {

// The values of a row by column name.
std::map<std::string, SqlValue> ByName(const PlantTable& table, size_t row) {
  // The row is a place in the table, not a record number. Looking up a name the table lacks gives
  // std::nullopt through the map's operator[], so an expected NULL needs its column spelled right.
  std::map<std::string, SqlValue> values;
  for (size_t c = 0; c < table.shape->columns.size(); ++c) {
    values[table.shape->columns[c].name] = table.rows[row].values[c];
  }
  return values;
}

PartRecord Part() {
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "PA001";
  p.part_description = "BEARING";
  p.equipment_id = "EQ001";
  p.pm_basis = "D";
  p.trade_craft = "MECH";
  p.inspection_cycle = 30;
  p.last_inspection_date = 91143;  // 23 May 1991: due on day 173, 22 Jun 1991
  p.lubrication_cycle = 90.5f;
  p.last_lubrication_date = 91173;
  p.replacement_cycle = 0;  // blocked out
  p.last_replacement_date = 91173;
  p.inspection_flag = 1001;
  return p;
}

TEST(PlantTablesTest, EachColumnOfTheExportHasItsType) {
  const std::vector<TableShape>& shapes = PlantTableShapes();
  // An ASSERT, since the lines below index into the shapes.
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_EQ(shapes[1].name, "parts");
  EXPECT_EQ(shapes[1].columns.size(), 32u);  // as parts.csv
  EXPECT_EQ(shapes[3].name, "trades");
  ASSERT_EQ(shapes[3].columns.size(), 3u);  // the record number, then trades.csv's two
  EXPECT_EQ(shapes[3].columns[0].name, "record");
  struct Case {
    const char* column;
    SqlType type;
  };
  const Case kCases[] = {
      {"record", SqlType::kInteger},          {"inspection_flag", SqlType::kInteger},
      {"sequence_number", SqlType::kInteger}, {"inspection_cycle", SqlType::kNumeric},
      {"hourly_rate", SqlType::kNumeric},     {"man_hours", SqlType::kNumeric},
      {"inspection_last", SqlType::kDate},    {"replacement_due", SqlType::kDate},
      {"purchase_date", SqlType::kDate},      {"pm_date", SqlType::kDate},
      {"hours_minutes", SqlType::kText},      {"pm_basis", SqlType::kText},
      {"comment_4", SqlType::kText},          {"order", SqlType::kInteger},
      {"date_done", SqlType::kDate},          {"recorded_at", SqlType::kText},
  };
  for (const Case& c : kCases) EXPECT_EQ(SqlTypeOf(c.column), c.type) << c.column;
}

TEST(PlantTablesTest, APartsRowHoldsItsValuesTyped) {
  PlantData data;
  PartRecord odd = Part();
  // The length is given because a string made from the literal alone would end at its first zero
  // byte. The eight bytes take in one zero after the X.
  odd.part_description = std::string("12\" \xC4\0X\0\0", 8);  // a zero byte inside and after
  odd.last_lubrication_date = 99999;                          // a day of no year
  odd.units_to_date = NAN;
  PartRecord deleted = Part();
  deleted.record_marker = "   ";
  data.parts = {{1, Part()}, {2, deleted}, {3, odd}};
  PlantTables tables = BuildPlantTables(data, {});
  const PlantTable& parts = tables.tables[1];
  ASSERT_EQ(parts.rows.size(), 2u);  // the deleted part has no row
  EXPECT_EQ(parts.rows[1].record, 3);

  auto first = ByName(parts, 0);
  EXPECT_EQ(first["record"], "1");
  EXPECT_EQ(first["part_id"], "PA001");
  EXPECT_EQ(first["inspection_cycle"], "30");
  EXPECT_EQ(first["inspection_last"], "1991-05-23");
  EXPECT_EQ(first["inspection_flag"], "1001");
  EXPECT_EQ(first["inspection_due"], "1991-06-22");
  EXPECT_EQ(first["lubrication_cycle"], "90.5");
  EXPECT_EQ(first["replacement_due"], std::nullopt);  // blocked out
  EXPECT_EQ(first["inspection_comment_1"], "");

  auto third = ByName(parts, 1);
  EXPECT_EQ(third["description"], "12\" \u2500 X");
  EXPECT_EQ(third["lubrication_last"], std::nullopt);
  EXPECT_EQ(third["units_to_date"], std::nullopt);
  // Comparing the whole list also shows that the bad lubrication date is not reported a second
  // time for lubrication_due, and that the lines follow the order of the columns.
  EXPECT_EQ(tables.problems,
            (std::vector<std::string>{"parts record 3: lubrication_last 99999 is no date",
                                      "parts record 3: units_to_date NaN is no number"}));
}

TEST(PlantTablesTest, TheDigestTellsEveryChangeOfARow) {
  std::vector<SqlValue> row = {"1", "PA001", std::nullopt, ""};
  int64_t digest = RowDigest(row);
  // The last case only adds an empty text, which still mixes in its mark and its length, five
  // bytes in all.
  const std::vector<std::vector<SqlValue>> kChanged = {
      {"1", "PA002", std::nullopt, ""},  // one character
      {"1", "PA001", "", ""},            // NULL is no empty text
      {"1", "PA001", std::nullopt, std::nullopt},
      {"1", "PA00", "1", ""},  // the same bytes split otherwise
      {"1", "PA001", std::nullopt, "", ""},
  };
  for (const auto& changed : kChanged) EXPECT_NE(RowDigest(changed), digest);
  // Digests are kept in the database between syncs, so the same values must give the same digest
  // again.
  EXPECT_EQ(RowDigest(row), digest);
}

}  // namespace
}  // namespace zol
