// The record layouts of the data files. Each record is encoded and decoded
// field by field; the byte layouts are the contract with years of stored data.
// Text members hold the stored bytes at full width after a decode; before an
// encode they may hold any length and are padded with blanks or cut.
#ifndef ZOL_COMMON_RECORDS_H_
#define ZOL_COMMON_RECORDS_H_

#include <array>
#include <cstdint>
#include <string>

namespace zol {

using CommentLines = std::array<std::string, 4>;  // four lines of 40

// The file names, kept exactly as the operators' folders hold them.
inline constexpr const char* kPartsFile = "PM$PARTS.DAT";
inline constexpr const char* kEquipmentFile = "PM$EQUIP.DAT";
inline constexpr const char* kControlFile = "PM$CNTRL.DAT";
inline constexpr const char* kIndexFile = "PM$INDEX.DAT";
inline constexpr const char* kHistoryFile = "PM$HISTY.DAT";
inline constexpr const char* kWorkOrderFile = "PM$REPRT.DAT";
inline constexpr const char* kTradeFile = "PM$TRADE.DAT";

inline constexpr const char* kActiveMarker = "PM$";

// One maintained component of a piece of equipment (PM$PARTS.DAT).
struct PartRecord {
  static constexpr size_t kLength = 564;
  std::string record_marker;     // "PM$" active, blanks deleted
  std::string part_id;           // 5
  std::string part_description;  // 20
  std::string equipment_id;      // 5, the parent equipment
  CommentLines inspection_comments;
  CommentLines lubrication_comments;
  CommentLines replacement_comments;
  std::string pm_basis;            // 1: "D" days, "U" units, "W" wear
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
  std::string reserved_code;                         // 1
  int16_t deleted_flag = 0;                          // 1 deleted
  std::string reserved_text = std::string(5, '\0');  // never assigned
  std::string trade_craft;                           // 6

  bool IsActive() const;
  std::string Encode() const;
  static PartRecord Decode(const std::string& bytes);
  // The same into a record, reusing the room of its texts.
  static void Decode(const std::string& bytes, PartRecord* record);
};

// One piece of equipment (PM$EQUIP.DAT).
struct EquipmentRecord {
  static constexpr size_t kLength = 214;
  std::string record_marker;          // 3
  std::string equipment_id;           // 5
  std::string equipment_description;  // 20
  std::string department;             // 6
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
  // The same into a record, reusing the room of its texts.
  static void Decode(const std::string& bytes, EquipmentRecord* record);
};

// Record 1 of PM$CNTRL.DAT: counters and settings.
struct ControlRecord {
  static constexpr size_t kLength = 33;
  std::string reserved_1 = std::string(4, '\0');  // kept as read
  std::string control_label;                      // 20
  std::string reserved_2 = std::string(2, '\0');
  int16_t last_work_order_number = 0;
  int16_t initialised_flag = 0;
  std::string reserved_3 = std::string(2, '\0');
  std::string ticket_layout;  // 1: "P" a page a ticket

  std::string Encode() const;
  static ControlRecord Decode(const std::string& bytes);
};

// Record k of PM$INDEX.DAT: the identifiers that own record number k.
struct IndexRecord {
  static constexpr size_t kLength = 15;
  std::string part_id;       // 5
  std::string equipment_id;  // 5
  std::string inventory_id;  // 5

  std::string Encode() const;
  static IndexRecord Decode(const std::string& bytes);
};

// One completed PM activity (PM$HISTY.DAT).
struct HistoryRecord {
  static constexpr size_t kLength = 21;
  std::string equipment_id;  // 5
  std::string part_id;       // 5
  float pm_date = 0;         // DayNumber
  std::string pm_type;       // 1: "I", "L" or "R"
  int16_t percent_wear = 0;
  float man_hours = 0;

  std::string Encode() const;
  static HistoryRecord Decode(const std::string& bytes);
};

// One issued work order of the last scheduled run (PM$REPRT.DAT).
struct WorkOrderRecord {
  static constexpr size_t kLength = 211;
  std::string part_id;           // 5
  std::string equipment_id;      // 5
  std::string part_description;  // 20
  CommentLines work_comments;    // the comments of the order's PM type
  std::string pm_basis;          // 1
  int16_t inspection_flag = 0;
  int16_t lubrication_flag = 0;
  int16_t replacement_flag = 0;
  std::string reserved_code;  // 1
  int16_t sequence_number = 0;
  std::string trade_craft;    // 6
  std::string reserved_text;  // 5

  std::string Encode() const;
  static WorkOrderRecord Decode(const std::string& bytes);
  // The same into a record, reusing the room of its texts.
  static void Decode(const std::string& bytes, WorkOrderRecord* record);
};

// One trade or craft and its labour rate (PM$TRADE.DAT); the record number
// is the trade's ID number.
struct TradeRecord {
  static constexpr size_t kLength = 10;
  std::string trade_craft;  // 6
  float hourly_rate = 0;

  std::string Encode() const;
  static TradeRecord Decode(const std::string& bytes);
};

}  // namespace zol

#endif  // ZOL_COMMON_RECORDS_H_
