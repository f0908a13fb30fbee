// What the reports on the history print of one history record: the master
// records it names, its kind, its date and its man-hours.
#ifndef ZOL_REPORTS_HISTORY_LINES_H_
#define ZOL_REPORTS_HISTORY_LINES_H_

#include <functional>
#include <string>

#include "base/dates.h"
#include "base/records.h"
#include "plant/man_hours_split.h"
#include "reports/page_writer.h"
#include "reports/reports_menu.h"
#include "storage/record_file_of.h"

namespace zol {

inline constexpr const char* kEquipmentIndexError = "EQUIPMENT INDEX% ERROR";
inline constexpr const char* kPartIndexError = "PART INDEX% ERROR";

// A typed identifier as the history stores it: upper case, cut or padded
// with blanks to five characters.
std::string StoredIdentifier(std::string answer);

// Every record of the history file, in file order.
void ForEachHistoryRecord(RecordFileOf<HistoryRecord> history,
                          const std::function<void(const HistoryRecord&)>& visit);

// "INSP", "LUBE" or "REPL" for the PM types I, L and R; empty for any other.
std::string KindLabel(const std::string& pm_type);

// The master record of an identifier through the index; false when the
// index does not hold it.
bool FindPart(ReportsContext& context, std::string part_id, PartRecord* part);
bool FindEquipment(ReportsContext& context, std::string equipment_id, EquipmentRecord* equipment);

// Stand-ins for a master record that cannot be found: the identifier, and
// blanks in the printed text fields.
PartRecord BlankPart(const std::string& part_id);
EquipmentRecord BlankEquipment(const std::string& equipment_id);

// The part and the equipment a history record names, as the master files
// hold them now.
struct HistoryMasters {
  PartRecord part;
  EquipmentRecord equipment;
  bool part_found = false;
};

// Looks up the record's equipment, then its part. For one that is not in
// the index, prints its error line (`part_error` for the part) and stands
// in a record holding the history's identifier and blank fields, so that
// the record's own line can still be printed and counted.
HistoryMasters FindHistoryMasters(ReportsContext& context, PageWriter& page,
                                  const HistoryRecord& history, const std::string& part_error);

// month at one column, "/" and the day at the next, "/" and the year at the
// last, each number in list form.
void PrintDateAt(PageWriter& page, const CalendarDate& date, int month_column, int day_column,
                 int year_column);

// The hours at one column, ":" and the minutes at the other.
void PrintManHoursAt(PageWriter& page, HoursAndMinutes split, int hours_column, int minutes_column);

}  // namespace zol

#endif  // ZOL_REPORTS_HISTORY_LINES_H_
