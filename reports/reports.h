// Every report of the REPORTS MENU, by its number. Each runs its own
// dialogue, prints, and returns to the menu.
#ifndef ZOL_REPORTS_REPORTS_H_
#define ZOL_REPORTS_REPORTS_H_

#include "reports/reports_menu.h"

namespace zol {

// The number beside each function is the answer that starts it. kReports in reports_menu.cc makes
// the connection, so a new report needs an entry there and a row in ShowReportsMenu as well as a
// declaration here.
void RunScheduledMaintenanceReport(ReportsContext& context);      // 11
// Changes the part and control records for each ticket and keeps the last number in
// context.control, which the menu later passes to ReturnToMainMenu.
void RunReactiveTicket(ReportsContext& context);                  // 12
void RunPastDueReport(ReportsContext& context);                   // 13
void RunPartsMasterFileReport(ReportsContext& context);           // 21
void RunPartsHistoryReport(ReportsContext& context);              // 22
void RunPartsFinancialReport(ReportsContext& context);            // 23
void RunPartsAverageActivityReport(ReportsContext& context);      // 24
void RunEquipmentMasterFileReport(ReportsContext& context);       // 31
void RunEquipmentHistoryReport(ReportsContext& context);          // 32
void RunEquipmentFinancialReport(ReportsContext& context);        // 33
void RunEquipmentAverageActivityReport(ReportsContext& context);  // 34
void RunDepartmentalReport(ReportsContext& context);              // 35
void RunCurrentIdentifiersReport(ReportsContext& context);        // 52
void RunDetailedHistoryReport(ReportsContext& context);           // 53
void RunLabels(ReportsContext& context);                          // 54

}  // namespace zol

#endif  // ZOL_REPORTS_REPORTS_H_
