// The record layouts of the data files. Each record is a struct and, below
// the structs, its layout: the table of its fields in the order of the
// bytes, from which the encode and the decode are made and whose total is
// checked against the record's length. The byte layouts are the contract
// with years of stored data.
// Text members hold the stored bytes at full width after a decode; before an
// encode they may hold any length and are padded with blanks or cut.
#ifndef ZOL_BASE_RECORDS_H_
#define ZOL_BASE_RECORDS_H_

#include <cstdint>
#include <string>

#include "base/record_layout.h"

namespace zol {

// The file names, kept exactly as the operators' folders hold them.
inline constexpr const char* kPartsFile = "PM$PARTS.DAT";
inline constexpr const char* kEquipmentFile = "PM$EQUIP.DAT";
inline constexpr const char* kControlFile = "PM$CNTRL.DAT";
inline constexpr const char* kIndexFile = "PM$INDEX.DAT";
inline constexpr const char* kHistoryFile = "PM$HISTY.DAT";
inline constexpr const char* kWorkOrderFile = "PM$REPRT.DAT";
inline constexpr const char* kTradeFile = "PM$TRADE.DAT";
// The returns log of the web view; no program of the terminal reads it.
inline constexpr const char* kReturnsFile = "PM$RETRN.DAT";

inline constexpr const char* kActiveMarker = "PM$";

// A record's place in its file, from 1; 0 is "not found" or "none".
using RecordNumber = long;

// Identifiers (parts, equipment, inventory) have five characters, stored and
// compared in upper case.
inline constexpr size_t kIdentifierWidth = 5;
// Trade (craft) and department codes have six.
inline constexpr size_t kCodeWidth = 6;

// One maintained component of a piece of equipment (PM$PARTS.DAT).
struct PartRecord {
  static constexpr size_t kLength = 564;
  std::string record_marker;  // "PM$" active, blanks deleted
  std::string part_id;
  std::string part_description;
  std::string equipment_id;  // the parent equipment
  CommentLines inspection_comments;
  CommentLines lubrication_comments;
  CommentLines replacement_comments;
  std::string pm_basis;            // "D" days, "U" units, "W" wear
  float last_inspection_date = 0;  // DayNumber, 0 = none
  float last_lubrication_date = 0;
  float last_replacement_date = 0;
  float inspection_cycle = 0;  // days, 0 = blocked out
  float lubrication_cycle = 0;
  float replacement_cycle = 0;
  int16_t inspection_flag = 0;  // 0 off, 1 due, >1 open order, <0 re-active
  int16_t lubrication_flag = 0;
  int16_t replacement_flag = 0;
  int16_t percent_wear = 0;
  float units_to_date = 0;
  std::string reserved_code;
  int16_t deleted_flag = 0;                          // 1 deleted
  std::string reserved_text = std::string(5, '\0');  // never assigned
  std::string trade_craft;

  bool IsActive() const;
  std::string Encode() const;
  static PartRecord Decode(const std::string& bytes);
  // The same into a record, reusing the room of its texts.
  static void Decode(const std::string& bytes, PartRecord* record);
};

// One piece of equipment (PM$EQUIP.DAT).
struct EquipmentRecord {
  static constexpr size_t kLength = 214;
  std::string record_marker;
  std::string equipment_id;
  std::string equipment_description;
  std::string department;
  float units_consumed = 0;
  int16_t deleted_flag = 0;
  CommentLines equipment_comments;
  float purchase_date = 0;  // DayNumber
  int16_t warranty_days = 0;
  float warranty_units = 0;
  float parts_attached = 0;  // active parts that name this equipment

  bool IsActive() const;
  std::string Encode() const;
  static EquipmentRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, EquipmentRecord* record);
};

// The label every start writes into the control record.
inline constexpr const char* kControlLabel = "PM SYSTEM CONTROL";

// Record 1 of PM$CNTRL.DAT: counters and settings.
struct ControlRecord {
  static constexpr size_t kLength = 33;
  std::string reserved_1 = std::string(4, '\0');  // kept as read
  std::string control_label;
  std::string reserved_2 = std::string(2, '\0');
  int16_t last_work_order_number = 0;
  int16_t initialised_flag = 0;
  std::string reserved_3 = std::string(2, '\0');
  std::string ticket_layout;  // "P" a page a ticket

  std::string Encode() const;
  static ControlRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, ControlRecord* record);
};

// Record k of PM$INDEX.DAT: the identifiers that own record number k.
struct IndexRecord {
  static constexpr size_t kLength = 15;
  std::string part_id;
  std::string equipment_id;
  std::string inventory_id;

  std::string Encode() const;
  static IndexRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, IndexRecord* record);
};

// One completed PM activity (PM$HISTY.DAT).
struct HistoryRecord {
  static constexpr size_t kLength = 21;
  std::string equipment_id;
  std::string part_id;
  float pm_date = 0;    // DayNumber
  std::string pm_type;  // "I", "L" or "R"
  int16_t percent_wear = 0;
  float man_hours = 0;

  std::string Encode() const;
  static HistoryRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, HistoryRecord* record);
};

// One issued work order of the last scheduled run (PM$REPRT.DAT).
struct WorkOrderRecord {
  static constexpr size_t kLength = 211;
  std::string part_id;
  std::string equipment_id;
  std::string part_description;
  CommentLines work_comments;  // the comments of the order's PM type
  std::string pm_basis;
  int16_t inspection_flag = 0;
  int16_t lubrication_flag = 0;
  int16_t replacement_flag = 0;
  std::string reserved_code;
  int16_t sequence_number = 0;
  std::string trade_craft;
  std::string reserved_text;  // carried over from the part as stored

  std::string Encode() const;
  static WorkOrderRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, WorkOrderRecord* record);
};

// One trade or craft and its labour rate (PM$TRADE.DAT); the record number
// is the trade's ID number.
struct TradeRecord {
  static constexpr size_t kLength = 10;
  std::string trade_craft;
  float hourly_rate = 0;

  std::string Encode() const;
  static TradeRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, TradeRecord* record);
};

// The states of a return in the returns log.
inline constexpr const char* kReturnMarker = "RET";
inline constexpr const char* kReturnWaiting = "W";     // recorded, not yet entered
inline constexpr const char* kReturnEntered = "E";     // entered into the part and the history
inline constexpr const char* kReturnNotEntered = "N";  // its order was no longer open

// One completed work order returned from the machine (PM$RETRN.DAT),
// appended when recorded and marked once its turn to be entered came.
struct ReturnRecord {
  static constexpr size_t kLength = 337;
  std::string record_marker;  // "RET"
  // The kind's flag when recorded: the order number, negative for a
  // re-active order.
  int16_t order_flag = 0;
  std::string part_id;      // upper case
  std::string pm_type;      // "I", "L" or "R"
  float date_done = 0;      // DayNumber
  float man_hours = 0;      // hours + minutes / 60, as the history stores it
  std::string note;         // code page 437, up to 200 characters
  std::string person;       // who recorded it
  std::string address;      // the address it was sent from
  std::string recorded_at;  // UTC, YYYY-MM-DDTHH:MM:SSZ
  std::string state;        // kReturnWaiting, kReturnEntered or kReturnNotEntered
  std::string entered_at;   // UTC, blank while waiting

  std::string Encode() const;
  static ReturnRecord Decode(const std::string& bytes);
  static void Decode(const std::string& bytes, ReturnRecord* record);
};

// ---------------------------------------------------------------------------
// The layouts, field by field in the order of the bytes.

inline constexpr auto kPartLayout =
    MakeLayout(fields::Text("record_marker", 3, &PartRecord::record_marker),
               fields::Text("part_id", kIdentifierWidth, &PartRecord::part_id),
               fields::Text("part_description", 20, &PartRecord::part_description),
               fields::Text("equipment_id", kIdentifierWidth, &PartRecord::equipment_id),
               fields::Lines("inspection_comments", &PartRecord::inspection_comments),
               fields::Lines("lubrication_comments", &PartRecord::lubrication_comments),
               fields::Lines("replacement_comments", &PartRecord::replacement_comments),
               fields::Text("pm_basis", 1, &PartRecord::pm_basis),
               fields::Single("last_inspection_date", &PartRecord::last_inspection_date),
               fields::Single("last_lubrication_date", &PartRecord::last_lubrication_date),
               fields::Single("last_replacement_date", &PartRecord::last_replacement_date),
               fields::Single("inspection_cycle", &PartRecord::inspection_cycle),
               fields::Single("lubrication_cycle", &PartRecord::lubrication_cycle),
               fields::Single("replacement_cycle", &PartRecord::replacement_cycle),
               fields::Int16("inspection_flag", &PartRecord::inspection_flag),
               fields::Int16("lubrication_flag", &PartRecord::lubrication_flag),
               fields::Int16("replacement_flag", &PartRecord::replacement_flag),
               fields::Int16("percent_wear", &PartRecord::percent_wear),
               fields::Single("units_to_date", &PartRecord::units_to_date),
               fields::Text("reserved_code", 1, &PartRecord::reserved_code),
               fields::Int16("deleted_flag", &PartRecord::deleted_flag),
               fields::Bytes("reserved_text", 5, &PartRecord::reserved_text),
               fields::Text("trade_craft", kCodeWidth, &PartRecord::trade_craft));
static_assert(kPartLayout.length() == PartRecord::kLength, "PartRecord layout");

inline constexpr auto kEquipmentLayout =
    MakeLayout(fields::Text("record_marker", 3, &EquipmentRecord::record_marker),
               fields::Text("equipment_id", kIdentifierWidth, &EquipmentRecord::equipment_id),
               fields::Text("equipment_description", 20, &EquipmentRecord::equipment_description),
               fields::Text("department", kCodeWidth, &EquipmentRecord::department),
               fields::Single("units_consumed", &EquipmentRecord::units_consumed),
               fields::Int16("deleted_flag", &EquipmentRecord::deleted_flag),
               fields::Lines("equipment_comments", &EquipmentRecord::equipment_comments),
               fields::Single("purchase_date", &EquipmentRecord::purchase_date),
               fields::Int16("warranty_days", &EquipmentRecord::warranty_days),
               fields::Single("warranty_units", &EquipmentRecord::warranty_units),
               fields::Single("parts_attached", &EquipmentRecord::parts_attached));
static_assert(kEquipmentLayout.length() == EquipmentRecord::kLength, "EquipmentRecord layout");

inline constexpr auto kControlLayout =
    MakeLayout(fields::Bytes("reserved_1", 4, &ControlRecord::reserved_1),
               fields::Text("control_label", 20, &ControlRecord::control_label),
               fields::Bytes("reserved_2", 2, &ControlRecord::reserved_2),
               fields::Int16("last_work_order_number", &ControlRecord::last_work_order_number),
               fields::Int16("initialised_flag", &ControlRecord::initialised_flag),
               fields::Bytes("reserved_3", 2, &ControlRecord::reserved_3),
               fields::Text("ticket_layout", 1, &ControlRecord::ticket_layout));
static_assert(kControlLayout.length() == ControlRecord::kLength, "ControlRecord layout");

inline constexpr auto kIndexLayout =
    MakeLayout(fields::Text("part_id", kIdentifierWidth, &IndexRecord::part_id),
               fields::Text("equipment_id", kIdentifierWidth, &IndexRecord::equipment_id),
               fields::Text("inventory_id", kIdentifierWidth, &IndexRecord::inventory_id));
static_assert(kIndexLayout.length() == IndexRecord::kLength, "IndexRecord layout");

inline constexpr auto kHistoryLayout =
    MakeLayout(fields::Text("equipment_id", kIdentifierWidth, &HistoryRecord::equipment_id),
               fields::Text("part_id", kIdentifierWidth, &HistoryRecord::part_id),
               fields::Single("pm_date", &HistoryRecord::pm_date),
               fields::Text("pm_type", 1, &HistoryRecord::pm_type),
               fields::Int16("percent_wear", &HistoryRecord::percent_wear),
               fields::Single("man_hours", &HistoryRecord::man_hours));
static_assert(kHistoryLayout.length() == HistoryRecord::kLength, "HistoryRecord layout");

inline constexpr auto kWorkOrderLayout =
    MakeLayout(fields::Text("part_id", kIdentifierWidth, &WorkOrderRecord::part_id),
               fields::Text("equipment_id", kIdentifierWidth, &WorkOrderRecord::equipment_id),
               fields::Text("part_description", 20, &WorkOrderRecord::part_description),
               fields::Lines("work_comments", &WorkOrderRecord::work_comments),
               fields::Text("pm_basis", 1, &WorkOrderRecord::pm_basis),
               fields::Int16("inspection_flag", &WorkOrderRecord::inspection_flag),
               fields::Int16("lubrication_flag", &WorkOrderRecord::lubrication_flag),
               fields::Int16("replacement_flag", &WorkOrderRecord::replacement_flag),
               fields::Text("reserved_code", 1, &WorkOrderRecord::reserved_code),
               fields::Int16("sequence_number", &WorkOrderRecord::sequence_number),
               fields::Text("trade_craft", kCodeWidth, &WorkOrderRecord::trade_craft),
               fields::Bytes("reserved_text", 5, &WorkOrderRecord::reserved_text));
static_assert(kWorkOrderLayout.length() == WorkOrderRecord::kLength, "WorkOrderRecord layout");

inline constexpr auto kTradeLayout =
    MakeLayout(fields::Text("trade_craft", kCodeWidth, &TradeRecord::trade_craft),
               fields::Single("hourly_rate", &TradeRecord::hourly_rate));
static_assert(kTradeLayout.length() == TradeRecord::kLength, "TradeRecord layout");

inline constexpr auto kReturnLayout =
    MakeLayout(fields::Text("record_marker", 3, &ReturnRecord::record_marker),
               fields::Int16("order_flag", &ReturnRecord::order_flag),
               fields::Text("part_id", kIdentifierWidth, &ReturnRecord::part_id),
               fields::Text("pm_type", 1, &ReturnRecord::pm_type),
               fields::Single("date_done", &ReturnRecord::date_done),
               fields::Single("man_hours", &ReturnRecord::man_hours),
               fields::Text("note", 200, &ReturnRecord::note),
               fields::Text("person", 32, &ReturnRecord::person),
               fields::Text("address", 45, &ReturnRecord::address),
               fields::Text("recorded_at", 20, &ReturnRecord::recorded_at),
               fields::Text("state", 1, &ReturnRecord::state),
               fields::Text("entered_at", 20, &ReturnRecord::entered_at));
static_assert(kReturnLayout.length() == ReturnRecord::kLength, "ReturnRecord layout");

}  // namespace zol

#endif  // ZOL_BASE_RECORDS_H_
