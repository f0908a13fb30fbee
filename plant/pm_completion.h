// What completing a PM does to a part record: a replacement counts as a
// lubrication and an inspection too, and a lubrication as an inspection.
#ifndef ZOL_PLANT_PM_COMPLETION_H_
#define ZOL_PLANT_PM_COMPLETION_H_

#include <string>

#include "base/records.h"
#include "plant/pm_kind.h"

namespace zol {

// Sets the last dates the kind covers to the maintenance date and clears
// their PM flags; every other field stays as it was.
void RecordCompletion(PmKind kind, float maintenance_date, PartRecord* part);

}  // namespace zol

#endif  // ZOL_PLANT_PM_COMPLETION_H_
