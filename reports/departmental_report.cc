#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunDepartmentalReport(ReportsContext&) {}

}  // namespace zol
