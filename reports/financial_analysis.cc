#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunPartsFinancialReport(ReportsContext&) {}
void RunEquipmentFinancialReport(ReportsContext&) {}

}  // namespace zol
