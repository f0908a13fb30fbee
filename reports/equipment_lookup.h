// The equipment record that a part or a work order names, found through the
// identifier index.
#ifndef ZOL_REPORTS_EQUIPMENT_LOOKUP_H_
#define ZOL_REPORTS_EQUIPMENT_LOOKUP_H_

#include <string>

#include "base/records.h"
#include "reports/reports_menu.h"

namespace zol {

// An identifier missing from the index leads to a read of record 0, the
// run-time condition that the error trap reports. A slot past the end of
// PM$EQUIP.DAT reads as a record of blanks.
EquipmentRecord ReadEquipmentNamed(ReportsContext& context, const std::string& equipment_id);
// The same into a record, reusing its room (a line or a ticket each order).
void ReadEquipmentNamed(ReportsContext& context, const std::string& equipment_id,
                        EquipmentRecord* equipment);

}  // namespace zol

#endif  // ZOL_REPORTS_EQUIPMENT_LOOKUP_H_
