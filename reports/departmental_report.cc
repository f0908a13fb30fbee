// Report 35: the active equipment of one department, one line each.
#include <string>

#include "base/field_codec.h"
#include "base/records.h"
#include "reports/equipment_listing.h"
#include "reports/reports.h"
#include "storage/index.h"

namespace zol {
namespace {

constexpr const char* kDepartmentPrompt = "ENTER EXACT SIX CHARACTER DEPARTMENT NAME (6AR): ";

// The department as stored: six characters, padded or cut, upper case.
std::string AskDepartment(Console& console) {
  console.Clear();
  std::string answer = FitText(console.ReadText(kDepartmentPrompt), 6);
  UpperCase(answer);
  return answer;
}

}  // namespace

void RunDepartmentalReport(ReportsContext& context) {
  std::string department = AskDepartment(context.console());
  PageWriter page = EquipmentListingPage(context, "EQUIPMENT DEPARTMENTAL REPORT #35", 24);
  RecordFileOf<EquipmentRecord> file = context.files().equipment();
  EquipmentRecord equipment;
  for (long n = 1; file.Read(n, &equipment); ++n) {
    if (equipment.IsActive() && equipment.department == department) {
      PrintEquipmentItem(page, equipment);
    }
  }
}

}  // namespace zol
