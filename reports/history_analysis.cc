#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunPartsHistoryReport(ReportsContext&) {}
void RunEquipmentHistoryReport(ReportsContext&) {}

}  // namespace zol
