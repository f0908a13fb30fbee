/*
 * Turns the records of the data files into byte strings of fixed length and back. An Encode fills
 * a FieldWriter of kLength bytes at literal offsets, and the matching Decode reads the same
 * offsets through a FieldReader, so the two must change together, and a moved field would misread
 * files already stored. For parts, equipment and work orders, the Decode that returns a record
 * calls the one that fills a record in place. Nothing is shared between calls.
 */
#include "common/records.h"

#include "common/field_codec.h"

namespace zol {
namespace {

// A block is four lines of 40 bytes side by side, 160 in all: in a block at 33, the line with i =
// 2 starts at 33 + 80 = 113. The field after a block must start 160 bytes on.
void PutComments(FieldWriter& w, size_t offset, const CommentLines& lines) {
  for (size_t i = 0; i < lines.size(); ++i) w.Text(offset + 40 * i, 40, lines[i]);
}

void GetComments(const FieldReader& r, size_t offset, CommentLines* lines) {
  for (size_t i = 0; i < lines->size(); ++i) r.Text(offset + 40 * i, 40, &(*lines)[i]);
}

// Both signs must agree: the marker has to begin with "PM$" and the flag must not be 1. A blanked
// marker or a flag of 1 is enough to make a record inactive, while a flag of 2 is not. An empty
// marker counts as inactive.
bool IsActiveRecord(const std::string& marker, int16_t deleted_flag) {
  return marker.substr(0, 3) == kActiveMarker && deleted_flag != 1;
}

}  // namespace

bool PartRecord::IsActive() const { return IsActiveRecord(record_marker, deleted_flag); }

// The fields lie end to end with no gaps. The three comment blocks fill 33 to 192, 193 to 352 and
// 353 to 512, and the last field ends at 558 + 6 = 564, which is kLength.
std::string PartRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 3, record_marker);
  w.Text(3, 5, part_id);
  w.Text(8, 20, part_description);
  w.Text(28, 5, equipment_id);
  PutComments(w, 33, inspection_comments);
  PutComments(w, 193, lubrication_comments);
  PutComments(w, 353, replacement_comments);
  w.Text(513, 1, pm_basis);
  w.Single(514, last_inspection_date);
  w.Single(518, last_lubrication_date);
  w.Single(522, last_replacement_date);
  w.Single(526, inspection_cycle);
  w.Single(530, lubrication_cycle);
  w.Single(534, replacement_cycle);
  w.Int16(538, inspection_flag);
  w.Int16(540, lubrication_flag);
  w.Int16(542, replacement_flag);
  w.Int16(544, percent_wear);
  w.Single(546, units_to_date);
  w.Text(550, 1, reserved_code);
  w.Int16(551, deleted_flag);
  // These five bytes default to zeros and go through Raw, so that they are stored as held and not
  // as text.
  w.Raw(553, FieldReader(reserved_text).Text(0, 5));
  w.Text(558, 6, trade_craft);
  return w.bytes();
}

PartRecord PartRecord::Decode(const std::string& bytes) {
  PartRecord p;
  Decode(bytes, &p);
  return p;
}

// Assigns each member, so nothing is left of a record decoded earlier into the same object. A
// member added to PartRecord must be read here too, or a reused object would keep its old value.
void PartRecord::Decode(const std::string& bytes, PartRecord* record) {
  FieldReader r(bytes);
  PartRecord& p = *record;
  r.Text(0, 3, &p.record_marker);
  r.Text(3, 5, &p.part_id);
  r.Text(8, 20, &p.part_description);
  r.Text(28, 5, &p.equipment_id);
  GetComments(r, 33, &p.inspection_comments);
  GetComments(r, 193, &p.lubrication_comments);
  GetComments(r, 353, &p.replacement_comments);
  r.Text(513, 1, &p.pm_basis);
  p.last_inspection_date = r.Single(514);
  p.last_lubrication_date = r.Single(518);
  p.last_replacement_date = r.Single(522);
  p.inspection_cycle = r.Single(526);
  p.lubrication_cycle = r.Single(530);
  p.replacement_cycle = r.Single(534);
  p.inspection_flag = r.Int16(538);
  p.lubrication_flag = r.Int16(540);
  p.replacement_flag = r.Int16(542);
  p.percent_wear = r.Int16(544);
  p.units_to_date = r.Single(546);
  r.Text(550, 1, &p.reserved_code);
  p.deleted_flag = r.Int16(551);
  r.Text(553, 5, &p.reserved_text);
  r.Text(558, 6, &p.trade_craft);
}

bool EquipmentRecord::IsActive() const { return IsActiveRecord(record_marker, deleted_flag); }

std::string EquipmentRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 3, record_marker);
  w.Text(3, 5, equipment_id);
  w.Text(8, 20, equipment_description);
  w.Text(28, 6, department);
  w.Single(34, units_consumed);
  w.Int16(38, deleted_flag);
  // The block takes 40 to 199, which is why the purchase date sits at 200.
  PutComments(w, 40, equipment_comments);
  w.Single(200, purchase_date);
  w.Int16(204, warranty_days);
  w.Single(206, warranty_units);
  w.Single(210, parts_attached);
  return w.bytes();
}

EquipmentRecord EquipmentRecord::Decode(const std::string& bytes) {
  EquipmentRecord e;
  Decode(bytes, &e);
  return e;
}

void EquipmentRecord::Decode(const std::string& bytes, EquipmentRecord* record) {
  FieldReader r(bytes);
  EquipmentRecord& e = *record;
  r.Text(0, 3, &e.record_marker);
  r.Text(3, 5, &e.equipment_id);
  r.Text(8, 20, &e.equipment_description);
  r.Text(28, 6, &e.department);
  e.units_consumed = r.Single(34);
  e.deleted_flag = r.Int16(38);
  GetComments(r, 40, &e.equipment_comments);
  e.purchase_date = r.Single(200);
  e.warranty_days = r.Int16(204);
  e.warranty_units = r.Single(206);
  e.parts_attached = r.Single(210);
}

std::string ControlRecord::Encode() const {
  FieldWriter w(kLength);
  // The reserved bytes go back as Decode read them, so a rewrite that changes only a counter
  // leaves them alone.
  w.Raw(0, FieldReader(reserved_1).Text(0, 4));
  w.Text(4, 20, control_label);
  w.Raw(24, FieldReader(reserved_2).Text(0, 2));
  w.Int16(26, last_work_order_number);
  w.Int16(28, initialised_flag);
  w.Raw(30, FieldReader(reserved_3).Text(0, 2));
  w.Text(32, 1, ticket_layout);
  return w.bytes();
}

ControlRecord ControlRecord::Decode(const std::string& bytes) {
  FieldReader r(bytes);
  ControlRecord c;
  c.reserved_1 = r.Text(0, 4);
  c.control_label = r.Text(4, 20);
  c.reserved_2 = r.Text(24, 2);
  c.last_work_order_number = r.Int16(26);
  c.initialised_flag = r.Int16(28);
  c.reserved_3 = r.Text(30, 2);
  c.ticket_layout = r.Text(32, 1);
  return c;
}

std::string IndexRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 5, part_id);
  w.Text(5, 5, equipment_id);
  w.Text(10, 5, inventory_id);
  return w.bytes();
}

IndexRecord IndexRecord::Decode(const std::string& bytes) {
  FieldReader r(bytes);
  IndexRecord k;
  k.part_id = r.Text(0, 5);
  k.equipment_id = r.Text(5, 5);
  k.inventory_id = r.Text(10, 5);
  return k;
}

std::string HistoryRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 5, equipment_id);
  w.Text(5, 5, part_id);
  w.Single(10, pm_date);
  w.Text(14, 1, pm_type);
  // Starts at the odd offset 15, straight after the one-byte type, as the layout has no alignment
  // padding.
  w.Int16(15, percent_wear);
  w.Single(17, man_hours);
  return w.bytes();
}

HistoryRecord HistoryRecord::Decode(const std::string& bytes) {
  FieldReader r(bytes);
  HistoryRecord h;
  h.equipment_id = r.Text(0, 5);
  h.part_id = r.Text(5, 5);
  h.pm_date = r.Single(10);
  h.pm_type = r.Text(14, 1);
  h.percent_wear = r.Int16(15);
  h.man_hours = r.Single(17);
  return h;
}

std::string WorkOrderRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 5, part_id);
  w.Text(5, 5, equipment_id);
  w.Text(10, 20, part_description);
  // One block of comments is stored here against a part's three, so the next field starts at 30 +
  // 160 = 190.
  PutComments(w, 30, work_comments);
  w.Text(190, 1, pm_basis);
  w.Int16(191, inspection_flag);
  w.Int16(193, lubrication_flag);
  w.Int16(195, replacement_flag);
  w.Text(197, 1, reserved_code);
  w.Int16(198, sequence_number);
  w.Text(200, 6, trade_craft);
  // Carried over from the part as stored, zero bytes included.
  w.Raw(206, FieldReader(reserved_text).Text(0, 5));
  return w.bytes();
}

WorkOrderRecord WorkOrderRecord::Decode(const std::string& bytes) {
  WorkOrderRecord o;
  Decode(bytes, &o);
  return o;
}

// As with parts, no member is left unassigned, so one object can be reused from record to record.
void WorkOrderRecord::Decode(const std::string& bytes, WorkOrderRecord* record) {
  FieldReader r(bytes);
  WorkOrderRecord& o = *record;
  r.Text(0, 5, &o.part_id);
  r.Text(5, 5, &o.equipment_id);
  r.Text(10, 20, &o.part_description);
  GetComments(r, 30, &o.work_comments);
  r.Text(190, 1, &o.pm_basis);
  o.inspection_flag = r.Int16(191);
  o.lubrication_flag = r.Int16(193);
  o.replacement_flag = r.Int16(195);
  r.Text(197, 1, &o.reserved_code);
  o.sequence_number = r.Int16(198);
  r.Text(200, 6, &o.trade_craft);
  r.Text(206, 5, &o.reserved_text);
}

std::string TradeRecord::Encode() const {
  FieldWriter w(kLength);
  w.Text(0, 6, trade_craft);
  w.Single(6, hourly_rate);
  return w.bytes();
}

TradeRecord TradeRecord::Decode(const std::string& bytes) {
  FieldReader r(bytes);
  TradeRecord t;
  t.trade_craft = r.Text(0, 6);
  t.hourly_rate = r.Single(6);
  return t;
}

}  // namespace zol
