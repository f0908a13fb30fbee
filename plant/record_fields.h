// The fields of each record as one row of the export's files and of the
// centre's tables, in the order of their columns (base/csv_columns.h): the
// one place that says which field goes into which column. A writer of rows
// says how each kind of value is written (CSV text, a database value).
#ifndef ZOL_PLANT_RECORD_FIELDS_H_
#define ZOL_PLANT_RECORD_FIELDS_H_

#include <string>

#include "base/records.h"

namespace zol {

class FieldSink {
 public:
  // A fixed-width text field as stored.
  virtual void Text(const std::string& stored) = 0;
  virtual void Whole(long value) = 0;
  // A single, a day number, and the man-hours as "H:MM"; `column` names the
  // column in a line about a value that is no number or no date.
  virtual void Single(const char* column, float value) = 0;
  virtual void Date(const char* column, float day_number) = 0;
  virtual void HoursMinutes(const char* column, float man_hours) = 0;
  // The first day the PM falls due by its cycle (none when it never does).
  virtual void Due(float last_date, float cycle) = 0;

 protected:
  ~FieldSink() = default;
};

// The fields of a record after its record number, which the writer puts
// first where its columns have one.
void EquipmentFields(const EquipmentRecord& equipment, FieldSink& row);
void PartFields(const PartRecord& part, FieldSink& row);
void HistoryFields(const HistoryRecord& history, FieldSink& row);
void TradeFields(const TradeRecord& trade, FieldSink& row);
void WorkOrderFields(const WorkOrderRecord& order, FieldSink& row);
// A return: its order by its number (a re-active one's too), the state in
// words.
void ReturnFields(const ReturnRecord& entry, FieldSink& row);

}  // namespace zol

#endif  // ZOL_PLANT_RECORD_FIELDS_H_
