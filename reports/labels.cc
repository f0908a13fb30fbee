#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunLabels(ReportsContext&) {}

}  // namespace zol
