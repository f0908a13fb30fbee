#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunPartsMasterFileReport(ReportsContext&) {}
void RunEquipmentMasterFileReport(ReportsContext&) {}

}  // namespace zol
