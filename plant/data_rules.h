// The rules of the stored data, record by record and across the files: the
// lengths of the files, the control record, each equipment, work order,
// part and history record, the index and the parts attached to equipment.
#ifndef ZOL_PLANT_DATA_RULES_H_
#define ZOL_PLANT_DATA_RULES_H_

namespace zol {

struct Snapshot;
struct DataCheck;

// Adds to `check` every rule the files of `image` break.
void CheckDataRules(const Snapshot& image, DataCheck* check);

// Whether a stored date is a day number the system can hold: 0 (no date),
// or (year - 1900) x 1000 + day of the year for a year from 1941 to 2040.
bool IsValidDayNumber(float day_number);

}  // namespace zol

#endif  // ZOL_PLANT_DATA_RULES_H_
