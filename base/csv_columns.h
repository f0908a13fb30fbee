// The columns of the CSV files the export writes and the import reads, in
// the order of their header lines.
#ifndef ZOL_BASE_CSV_COLUMNS_H_
#define ZOL_BASE_CSV_COLUMNS_H_

#include <string>
#include <vector>

namespace zol {

// The order is that of the header line, so a name put in the middle shifts all that follow:
// comment_1 to comment_4 now sit at indexes 9 to 12.
inline const std::vector<std::string>& EquipmentColumns() {
  // Built on the first call, once even when threads race for it, and kept until the program ends,
  // so a caller may hold the reference. The function is inline, so all source files that include
  // this header share one list.
  static const std::vector<std::string> kColumns = {
      "record",        "equipment_id",   "description",    "department",     "purchase_date",
      "warranty_days", "warranty_units", "units_consumed", "parts_attached", "comment_1",
      "comment_2",     "comment_3",      "comment_4"};
  return kColumns;
}

// After six leading columns, inspection, lubrication and replacement take four each in the same
// order: cycle, last, flag, due. They start at indexes 6, 10 and 14, so replacement_due is at 14 +
// 3 = 17. The comments keep that order of kinds, four each from index 20, which makes 32 columns.
inline const std::vector<std::string>& PartColumns() {
  static const std::vector<std::string> kColumns = {"record",
                                                    "part_id",
                                                    "description",
                                                    "equipment_id",
                                                    "trade",
                                                    "pm_basis",
                                                    "inspection_cycle",
                                                    "inspection_last",
                                                    "inspection_flag",
                                                    "inspection_due",
                                                    "lubrication_cycle",
                                                    "lubrication_last",
                                                    "lubrication_flag",
                                                    "lubrication_due",
                                                    "replacement_cycle",
                                                    "replacement_last",
                                                    "replacement_flag",
                                                    "replacement_due",
                                                    "percent_wear",
                                                    "units_to_date",
                                                    "inspection_comment_1",
                                                    "inspection_comment_2",
                                                    "inspection_comment_3",
                                                    "inspection_comment_4",
                                                    "lubrication_comment_1",
                                                    "lubrication_comment_2",
                                                    "lubrication_comment_3",
                                                    "lubrication_comment_4",
                                                    "replacement_comment_1",
                                                    "replacement_comment_2",
                                                    "replacement_comment_3",
                                                    "replacement_comment_4"};
  return kColumns;
}

// The returns log of the web view, exported only.
inline const std::vector<std::string>& ReturnColumns() {
  // There is no record column here, and the part is headed part, not part_id as in the part,
  // history and work order lists, so a search for part_id finds nothing.
  static const std::vector<std::string> kColumns = {
      "order", "part",   "kind",        "date_done", "man_hours",
      "note",  "person", "recorded_at", "state",     "entered_at"};
  return kColumns;
}

// equipment_id stands before part_id here but after it in the work orders, so indexes can't be
// carried from one list to the other.
inline const std::vector<std::string>& HistoryColumns() {
  static const std::vector<std::string> kColumns = {"record",        "equipment_id", "part_id",
                                                    "pm_date",       "pm_type",      "man_hours",
                                                    "hours_minutes", "percent_wear"};
  return kColumns;
}

// Like the returns and the work orders, this list has no record column; the trade comes first.
inline const std::vector<std::string>& TradeColumns() {
  static const std::vector<std::string> kColumns = {"trade", "hourly_rate"};
  return kColumns;
}

// Of each kind of maintenance only the flag is listed, at indexes 5 to 7, without the cycle, last
// and due columns of the part list.
inline const std::vector<std::string>& WorkOrderColumns() {
  static const std::vector<std::string> kColumns = {
      "sequence_number", "part_id",          "equipment_id",     "description", "pm_basis",
      "inspection_flag", "lubrication_flag", "replacement_flag", "trade",       "comment_1",
      "comment_2",       "comment_3",        "comment_4"};
  return kColumns;
}

}  // namespace zol

#endif  // ZOL_BASE_CSV_COLUMNS_H_
