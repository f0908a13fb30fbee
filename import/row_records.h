// The records an imported row makes: a new record as the add dialogues fill
// it for empty answers, and the fields a row gives, read into a record.
#ifndef ZOL_IMPORT_ROW_RECORDS_H_
#define ZOL_IMPORT_ROW_RECORDS_H_

#include <string>

#include "base/records.h"
#include "import/row_reader.h"

namespace zol {

// A new record with its identifier, every other field as the add dialogue
// stores it for an empty answer (lubrication and replacement dates today,
// no inspection date, so an inspection due at once).
// Each field is set in the record given, whose texts keep their room.
void NewEquipment(const std::string& id, EquipmentRecord* record);
void NewPart(const std::string& id, float today, PartRecord* record);

// The fields the row gives (identifiers aside; the parts attached to an
// equipment are counted, never read). For a new part whose file gives no
// flag, the inspection flag is 1 when it has no last inspection date, as
// the add dialogue sets it.
void ReadEquipmentFields(RowReader& row, EquipmentRecord* record);
void ReadPartFields(RowReader& row, bool new_part, float today, PartRecord* record);

// A whole trade or history row; false when it is refused.
bool ReadTrade(RowReader& row, TradeRecord* trade);
bool ReadHistory(RowReader& row, HistoryRecord* history);

}  // namespace zol

#endif  // ZOL_IMPORT_ROW_RECORDS_H_
