#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunPastDueReport(ReportsContext&) {}

}  // namespace zol
