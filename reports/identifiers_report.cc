#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunCurrentIdentifiersReport(ReportsContext&) {}

}  // namespace zol
