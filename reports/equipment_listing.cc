/*
 * Supplies the page and the item line from which equipment listings are built. The caller makes
 * one page, then passes each record to the item function, which opens an item, places the fields
 * by column and closes it as one line, so that the page can count towards its limit. The headings
 * are handed over as a callback for the page writer to print with each header.
 */
#include "reports/equipment_listing.h"

#include <cstdlib>

#include "base/dates.h"

namespace zol {
namespace {

constexpr int kPiecesPerPage = 48;

void EquipmentHeadings(PageWriter& page) {
  page.EmptyLine();
  page.Line("                                       UNITS      PURCHASE      --WARRANTY--");
  page.Line("EQMT:  EQUIPMNT DESCRIPTION    DEPT   CONSUMED      DATE        DAYS   UNITS");
  page.UnderlineRow({{1, 5}, {8, 20}, {31, 6}, {39, 8}, {49, 12}, {65, 4}, {72, 5}});
  page.EmptyLine();
}

}  // namespace

PageWriter EquipmentListingPage(ReportsContext& context, const std::string& title,
                                int title_column) {
  return PageWriter(context.printer(), context.state(),
                    {title, title_column, "DATE:", 62, kPiecesPerPage, PageBreak::kAtLeast},
                    EquipmentHeadings);
}

void PrintEquipmentItem(PageWriter& page, const EquipmentRecord& equipment) {
  page.StartItem();
  CalendarDate purchase = DayNumberToDate(equipment.purchase_date);
  page.Print(equipment.equipment_id);
  page.Tab(8);
  page.Print(equipment.equipment_description);
  page.Tab(31);
  page.Print(equipment.department);
  page.Tab(39);
  page.Print(equipment.units_consumed);
  page.Tab(48);
  page.Print(purchase.month);
  page.Tab(52);
  page.Print("/");
  page.Print(purchase.day);
  page.Tab(57);
  page.Print("/");
  page.Print(purchase.year);
  // One column before the rule at 65, because a printed number starts with a place for its sign.
  page.Tab(64);
  // The warranty is listed without its sign; as an int, -32768 has one.
  page.Print(std::abs(static_cast<int>(equipment.warranty_days)));
  page.Tab(71);
  page.Print(equipment.warranty_units);
  page.EndLine();
  page.EndItem(1);
}

}  // namespace zol
