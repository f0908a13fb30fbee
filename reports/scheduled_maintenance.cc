#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunScheduledMaintenanceReport(ReportsContext&) {}

}  // namespace zol
