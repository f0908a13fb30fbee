// The one-line-a-piece listing of equipment shared by the equipment master
// file report (31) and the departmental report (35): the same headings,
// underline row and columns under each report's own title, 48 pieces a page.
#ifndef ZOL_REPORTS_EQUIPMENT_LISTING_H_
#define ZOL_REPORTS_EQUIPMENT_LISTING_H_

#include <string>

#include "base/records.h"
#include "reports/page_writer.h"
#include "reports/reports_menu.h"

namespace zol {

// The page of an equipment listing with its title at `title_column`.
PageWriter EquipmentListingPage(ReportsContext& context, const std::string& title,
                                int title_column);

// One piece of equipment as one item of the listing (header first when the
// page is full).
void PrintEquipmentItem(PageWriter& page, const EquipmentRecord& equipment);

}  // namespace zol

#endif  // ZOL_REPORTS_EQUIPMENT_LISTING_H_
