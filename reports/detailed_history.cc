#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunDetailedHistoryReport(ReportsContext&) {}

}  // namespace zol
