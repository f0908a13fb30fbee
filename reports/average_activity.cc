#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunPartsAverageActivityReport(ReportsContext&) {}
void RunEquipmentAverageActivityReport(ReportsContext&) {}

}  // namespace zol
