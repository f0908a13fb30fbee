/*
 * Pins the byte layout of the stored records and of the field codec beneath them, so that a change
 * that would misread existing files fails here. The codec tests come first; the record tests then
 * fill fields, encode, compare slices of the bytes at fixed offsets, and decode and encode again
 * to show that nothing is lost. The layout tests hold the layout tables against offsets written by
 * hand, so that an error made alike in encoding and decoding still shows.
 */
#include "base/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/field_codec.h"
#include "base/record_layout.h"

namespace zol {
namespace {

// Takes ints so that values above 0x7F can be written plainly; each is cut to its low byte. Zero
// bytes are kept, where a plain string literal would end at the first.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// As a four-byte float 999999 is 0x497423F0 and 1000 is 0x447A0000, so the low byte F0 comes
// first; -2 is 0xFFFE, stored as FE FF. Both floats are whole numbers below 2^24, so they compare
// exactly.
TEST(FieldCodecTest, SinglesAndIntegersAreLittleEndian) {
  FieldWriter w(10);
  w.Single(0, 999999.0f);
  w.Single(4, 1000.0f);
  w.Int16(8, -2);
  EXPECT_EQ(w.bytes(), Bytes({0xF0, 0x23, 0x74, 0x49, 0x00, 0x00, 0x7A, 0x44, 0xFE, 0xFF}));
  FieldReader r(w.bytes());
  EXPECT_EQ(r.Single(0), 999999.0f);
  EXPECT_EQ(r.Single(4), 1000.0f);
  EXPECT_EQ(r.Int16(8), -2);
}

// Two bytes serve reads that run past them: Int16(1) finds 0x12 as its low byte and no high byte,
// giving 0x0012, and Single(4) starts wholly past the end, giving 0. Text keeps the padding, hence
// the explicit length 4 in the comparison.
TEST(FieldCodecTest, ShortRecordReadsAsZeroPadded) {
  std::string bytes = Bytes({0x34, 0x12});
  FieldReader r(bytes);
  EXPECT_EQ(r.Int16(0), 0x1234);
  EXPECT_EQ(r.Int16(1), 0x0012);
  EXPECT_EQ(r.Single(4), 0.0f);
  EXPECT_EQ(r.Text(0, 4), std::string("\x34\x12\0\0", 4));
}

// Text shorter than its field is padded with blanks on the right, longer text is cut. The numbers
// are those of the codec test, so their bytes are already known.
TEST(RecordsTest, PartRecordFieldsAtTheirOffsets) {
  PartRecord p;
  p.record_marker = "PM$";
  p.part_id = "AB1";
  p.part_description = "A DESCRIPTION OF 25 CHARS";  // 25 characters, 20 kept
  p.equipment_id = "EQ001";
  p.inspection_comments[0] = "CHECK";
  p.replacement_comments[3] = "LAST";
  p.pm_basis = "D";
  p.last_inspection_date = 1000;
  p.inspection_cycle = 999999;
  p.inspection_flag = 1;
  p.replacement_flag = -2;
  p.deleted_flag = 0;
  p.trade_craft = "ELEC";
  std::string b = p.Encode();
  ASSERT_EQ(b.size(), 564u);
  EXPECT_EQ(b.substr(0, 3), "PM$");
  EXPECT_EQ(b.substr(3, 5), "AB1  ");
  EXPECT_EQ(b.substr(8, 20), "A DESCRIPTION OF 25 ");
  EXPECT_EQ(b.substr(28, 5), "EQ001");
  EXPECT_EQ(b.substr(33, 40), "CHECK" + std::string(35, ' '));
  // A group of comments is four lines of 40 bytes, so index 3 of the replacement comments starts
  // at 353 + 3 * 40 = 473.
  EXPECT_EQ(b.substr(473, 40), "LAST" + std::string(36, ' '));
  EXPECT_EQ(b.substr(513, 1), "D");
  EXPECT_EQ(b.substr(514, 4), Bytes({0x00, 0x00, 0x7A, 0x44}));
  EXPECT_EQ(b.substr(526, 4), Bytes({0xF0, 0x23, 0x74, 0x49}));
  EXPECT_EQ(b.substr(538, 2), Bytes({0x01, 0x00}));
  EXPECT_EQ(b.substr(542, 2), Bytes({0xFE, 0xFF}));
  EXPECT_EQ(b.substr(551, 2), Bytes({0x00, 0x00}));
  EXPECT_EQ(b.substr(553, 5), std::string(5, '\0'));  // never assigned
  EXPECT_EQ(b.substr(558, 6), "ELEC  ");

  PartRecord back = PartRecord::Decode(b);
  // Comparing the whole encoding also covers the fields not looked at above. Decoded text keeps
  // its padding, so part_id needs TrimField before it equals AB1.
  EXPECT_EQ(back.Encode(), b);
  EXPECT_TRUE(back.IsActive());
  EXPECT_EQ(TrimField(back.part_id), "AB1");
}

TEST(RecordsTest, ActiveNeedsMarkerAndNoDeletedFlag) {
  PartRecord p;
  p.record_marker = "PM$";
  EXPECT_TRUE(PartRecord::Decode(p.Encode()).IsActive());
  p.deleted_flag = 1;
  EXPECT_FALSE(PartRecord::Decode(p.Encode()).IsActive());
  // The flag is cleared first, so that the blank marker alone makes the record inactive.
  p.deleted_flag = 0;
  p.record_marker = "   ";
  EXPECT_FALSE(PartRecord::Decode(p.Encode()).IsActive());
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.deleted_flag = 2;  // only 1 means deleted
  EXPECT_TRUE(EquipmentRecord::Decode(e.Encode()).IsActive());
}

TEST(RecordsTest, ZeroBytesOfNeverAssignedTextReadAsEmpty) {
  // TrimField has to strip zero bytes as it strips blanks, or twenty of them would pass for a
  // description. The marker is not PM$ either, so the record is inactive although its deleted_flag
  // is 0.
  PartRecord p = PartRecord::Decode(std::string(564, '\0'));
  EXPECT_EQ(TrimField(p.part_description), "");
  EXPECT_EQ(TrimField(p.trade_craft), "");
  EXPECT_FALSE(p.IsActive());
}

TEST(RecordsTest, EquipmentRecordOffsets) {
  EquipmentRecord e;
  e.record_marker = "PM$";
  e.equipment_id = "PUMP1";
  e.equipment_description = "MAIN PUMP";
  e.department = "maint";  // stored as given; callers upper-case
  e.deleted_flag = 1;
  e.equipment_comments[3] = "END";
  e.purchase_date = 1000;
  e.warranty_days = -2;
  e.parts_attached = 999999;
  std::string b = e.Encode();
  ASSERT_EQ(b.size(), 214u);
  EXPECT_EQ(b.substr(3, 5), "PUMP1");
  EXPECT_EQ(b.substr(8, 20), "MAIN PUMP" + std::string(11, ' '));
  EXPECT_EQ(b.substr(28, 6), "maint ");
  EXPECT_EQ(b.substr(38, 2), Bytes({0x01, 0x00}));
  // The comments start at 40, so index 3 is at 40 + 3 * 40 = 160 and ends where purchase_date
  // begins.
  EXPECT_EQ(b.substr(160, 40), "END" + std::string(37, ' '));
  EXPECT_EQ(b.substr(200, 4), Bytes({0x00, 0x00, 0x7A, 0x44}));
  EXPECT_EQ(b.substr(204, 2), Bytes({0xFE, 0xFF}));
  EXPECT_EQ(b.substr(210, 4), Bytes({0xF0, 0x23, 0x74, 0x49}));
  EXPECT_EQ(EquipmentRecord::Decode(b).Encode(), b);
}

TEST(RecordsTest, ControlRecordKeepsItsReservedBytes) {
  std::string bytes(33, '\0');
  // The three letters fall in reserved_1 (0 to 3), reserved_2 (24 and 25) and reserved_3 (30 and
  // 31). A decoder that skipped these bytes would lose them at the next write, which the
  // comparison of the whole encoding shows.
  bytes[0] = 'x';
  bytes[25] = 'y';
  bytes[31] = 'z';
  bytes[26] = static_cast<char>(0xE8);  // 1000
  bytes[27] = 0x03;
  bytes[28] = 1;
  bytes[32] = 'T';
  ControlRecord c = ControlRecord::Decode(bytes);
  EXPECT_EQ(c.last_work_order_number, 1000);
  EXPECT_EQ(c.initialised_flag, 1);
  EXPECT_EQ(c.ticket_layout, "T");
  EXPECT_EQ(c.Encode(), bytes);
}

TEST(RecordsTest, SmallRecordsRoundTrip) {
  // INV123 is six characters for a field of five, so its 3 is lost. The columns join without a
  // separator, 15 bytes in all.
  IndexRecord k{"AB1", "EQUIP", "INV123"};
  EXPECT_EQ(k.Encode(), "AB1  EQUIPINV12");
  // Values go by position, so the order of the members matters here.
  HistoryRecord h{"EQ1", "P1", 91173, "R", 0, 2.5f};
  std::string hb = h.Encode();
  ASSERT_EQ(hb.size(), 21u);
  EXPECT_EQ(hb.substr(0, 10), "EQ1  P1   ");
  EXPECT_EQ(hb.substr(14, 1), "R");
  EXPECT_EQ(hb.substr(17, 4), Bytes({0x00, 0x00, 0x20, 0x40}));  // 2.5
  EXPECT_EQ(HistoryRecord::Decode(hb).Encode(), hb);
  TradeRecord t{"weld", 12.5f};
  // Encoding leaves the case of letters alone: weld stays lower case.
  EXPECT_EQ(t.Encode(), std::string("weld  ") + Bytes({0x00, 0x00, 0x48, 0x41}));
  WorkOrderRecord o;
  o.part_id = "P1";
  o.sequence_number = 1001;
  std::string ob = o.Encode();
  ASSERT_EQ(ob.size(), 211u);
  // 1001 is 0x03E9, low byte first.
  EXPECT_EQ(ob.substr(198, 2), Bytes({0xE9, 0x03}));
  EXPECT_EQ(ob.substr(206, 5), std::string(5, '\0'));
  EXPECT_EQ(WorkOrderRecord::Decode(ob).Encode(), ob);
}

// Decoding into a record that held another one leaves nothing of the
// first: every field is the second record's, a cut record's missing bytes
// read as zero bytes.
TEST(RecordsTest, DecodingIntoAUsedRecordKeepsNothingOfTheOldOne) {
  // The old record is all x, so a field that the second decode failed to overwrite shows as x in
  // the result.
  const std::string full_part(PartRecord::kLength, 'x');
  std::string part_bytes(PartRecord::kLength, 'a');
  part_bytes[33] = 'I';   // first inspection comment line
  part_bytes[353] = 'R';  // first replacement comment line
  // A whole record, one cut at 40 bytes and an empty one. The cut leaves seven bytes of the first
  // inspection comment line (33 to 39), so one field is partly present and those after it are
  // absent altogether.
  for (const std::string& second : {part_bytes, part_bytes.substr(0, 40), std::string()}) {
    PartRecord reused = PartRecord::Decode(full_part);
    PartRecord::Decode(second, &reused);
    std::string expected = second + std::string(PartRecord::kLength - second.size(), '\0');
    EXPECT_EQ(reused.Encode(), expected) << second.size();
  }
  EquipmentRecord equipment = EquipmentRecord::Decode(std::string(EquipmentRecord::kLength, 'y'));
  std::string equipment_bytes(EquipmentRecord::kLength, 'e');
  // Replaces five bytes with five, so the record keeps its length and the fields after it their
  // offsets.
  equipment_bytes.replace(40, 5, "FIRST");
  EquipmentRecord::Decode(equipment_bytes, &equipment);
  EXPECT_EQ(equipment.equipment_comments[0], "FIRST" + std::string(35, 'e'));
  EXPECT_EQ(equipment.Encode(), equipment_bytes);
  // The marker takes three of the five bytes, and the id gets EQ with zero bytes behind it, not
  // blanks. The last comment line, far past the end, must turn to zero bytes instead of keeping
  // its e.
  EquipmentRecord::Decode("PM$EQ", &equipment);
  EXPECT_EQ(equipment.equipment_id, std::string("EQ\0\0\0", 5));
  EXPECT_EQ(equipment.equipment_comments[3], std::string(40, '\0'));
  WorkOrderRecord order = WorkOrderRecord::Decode(std::string(WorkOrderRecord::kLength, 'z'));
  std::string order_bytes(WorkOrderRecord::kLength, 'o');
  WorkOrderRecord::Decode(order_bytes, &order);
  EXPECT_EQ(order.Encode(), order_bytes);
  // Index 3 covers bytes 150 to 189, the last ones before pm_basis.
  EXPECT_EQ(order.work_comments[3], std::string(40, 'o'));
}

// The layouts against the tables of the files' documentation, written out
// here by hand: every field where the files hold it, none left out, no gap.
struct Place {
  const char* name;
  size_t offset;
  // For a group of comments, its four lines of 40 together: 160.
  size_t width;
};

// Collects the places in the order ForEachPlace gives them and compares row by row, so order
// counts as much as offset. The sizes are asserted first because the loop indexes `expected` by
// positions in `places`; a mismatch there leaves only this helper, and the test goes on to the
// next layout.
template <typename Layout>
void ExpectPlaces(const Layout& layout, const std::vector<Place>& expected, size_t length) {
  std::vector<FieldPlace> places;
  layout.ForEachPlace([&](const FieldPlace& place) { places.push_back(place); });
  ASSERT_EQ(places.size(), expected.size());
  for (size_t i = 0; i < places.size(); ++i) {
    // Compares the characters; EXPECT_EQ on two const char* would compare addresses.
    EXPECT_STREQ(places[i].name, expected[i].name) << i;
    EXPECT_EQ(places[i].offset, expected[i].offset) << expected[i].name;
    EXPECT_EQ(places[i].width, expected[i].width) << expected[i].name;
  }
  EXPECT_EQ(layout.length(), length);
}

// Each row starts where the one before ends, and the last ends at the length: trade_craft gives
// 558 + 6 = 564. Widening a field therefore moves every row after it, and files already written
// would no longer fit.
TEST(RecordLayoutTest, EveryFieldStandsAtItsDocumentedOffset) {
  ExpectPlaces(kPartLayout,
               {{"record_marker", 0, 3},
                {"part_id", 3, 5},
                {"part_description", 8, 20},
                {"equipment_id", 28, 5},
                {"inspection_comments", 33, 160},
                {"lubrication_comments", 193, 160},
                {"replacement_comments", 353, 160},
                {"pm_basis", 513, 1},
                {"last_inspection_date", 514, 4},
                {"last_lubrication_date", 518, 4},
                {"last_replacement_date", 522, 4},
                {"inspection_cycle", 526, 4},
                {"lubrication_cycle", 530, 4},
                {"replacement_cycle", 534, 4},
                {"inspection_flag", 538, 2},
                {"lubrication_flag", 540, 2},
                {"replacement_flag", 542, 2},
                {"percent_wear", 544, 2},
                {"units_to_date", 546, 4},
                {"reserved_code", 550, 1},
                {"deleted_flag", 551, 2},
                {"reserved_text", 553, 5},
                {"trade_craft", 558, 6}},
               564);
  ExpectPlaces(kEquipmentLayout,
               {{"record_marker", 0, 3},
                {"equipment_id", 3, 5},
                {"equipment_description", 8, 20},
                {"department", 28, 6},
                {"units_consumed", 34, 4},
                {"deleted_flag", 38, 2},
                {"equipment_comments", 40, 160},
                {"purchase_date", 200, 4},
                {"warranty_days", 204, 2},
                {"warranty_units", 206, 4},
                {"parts_attached", 210, 4}},
               214);
  ExpectPlaces(kControlLayout,
               {{"reserved_1", 0, 4},
                {"control_label", 4, 20},
                {"reserved_2", 24, 2},
                {"last_work_order_number", 26, 2},
                {"initialised_flag", 28, 2},
                {"reserved_3", 30, 2},
                {"ticket_layout", 32, 1}},
               33);
  ExpectPlaces(kIndexLayout, {{"part_id", 0, 5}, {"equipment_id", 5, 5}, {"inventory_id", 10, 5}},
               15);
  ExpectPlaces(kHistoryLayout,
               {{"equipment_id", 0, 5},
                {"part_id", 5, 5},
                {"pm_date", 10, 4},
                {"pm_type", 14, 1},
                {"percent_wear", 15, 2},
                {"man_hours", 17, 4}},
               21);
  // A work order has no record_marker and starts straight with the part id. Fields it shares by
  // name with a part stand elsewhere: pm_basis is at 190 here and at 513 there.
  ExpectPlaces(kWorkOrderLayout,
               {{"part_id", 0, 5},
                {"equipment_id", 5, 5},
                {"part_description", 10, 20},
                {"work_comments", 30, 160},
                {"pm_basis", 190, 1},
                {"inspection_flag", 191, 2},
                {"lubrication_flag", 193, 2},
                {"replacement_flag", 195, 2},
                {"reserved_code", 197, 1},
                {"sequence_number", 198, 2},
                {"trade_craft", 200, 6},
                {"reserved_text", 206, 5}},
               211);
  ExpectPlaces(kTradeLayout, {{"trade_craft", 0, 6}, {"hourly_rate", 6, 4}}, 10);
}

// Bytes never read one by one keep what they hold, zero bytes included, and
// are cut or padded with zero bytes, never with blanks.
TEST(RecordLayoutTest, ReservedBytesAreKeptAndPaddedWithZeroBytes) {
  PartRecord part;
  // The length is given because the literal holds a zero byte in its middle, which must survive.
  part.reserved_text = std::string("\x01\0\x02", 3);
  EXPECT_EQ(part.Encode().substr(553, 5), std::string("\x01\0\x02\0\0", 5));
  part.reserved_text = "ABCDEFG";
  EXPECT_EQ(part.Encode().substr(553, 5), "ABCDE");
  ControlRecord control;
  control.reserved_1 = "";
  control.reserved_3 = std::string("\xFF\xFE", 2);
  std::string bytes = control.Encode();
  EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(30, 2), std::string("\xFF\xFE", 2));
}

// The places stored files of years have, as the tables give them: an
// equipment's parts_attached at 210, a part's trade at 558 (6 wide), a work
// order's number at 198, the index's equipment and inventory columns at 5
// and 10; a name of no field is at the record's end, 0 wide.
static_assert(kEquipmentLayout.PlaceNamed("parts_attached").offset == 210);
// Checked while compiling, so a moved field stops the build before a test can run.
static_assert(kPartLayout.PlaceNamed("trade_craft").offset == 558);
static_assert(kPartLayout.PlaceNamed("trade_craft").width == 6);
static_assert(kWorkOrderLayout.PlaceNamed("sequence_number").offset == 198);
static_assert(kIndexLayout.PlaceNamed("equipment_id").offset == 5);
static_assert(kIndexLayout.PlaceNamed("inventory_id").offset == 10);
// A misspelled name still compiles: here it gives offset 214, and only the width of 0 tells it
// from a field.
static_assert(kEquipmentLayout.PlaceNamed("no_such_field").offset == EquipmentRecord::kLength);
static_assert(kEquipmentLayout.PlaceNamed("no_such_field").width == 0);

}  // namespace
}  // namespace zol
