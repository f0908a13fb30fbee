#include "reports/reports.h"

namespace zol {

// Not built yet.
void RunReactiveTicket(ReportsContext&) {}

}  // namespace zol
