// Report 52: every slot of the identifier index, free ones included, with
// its part, equipment and inventory identifiers.
#include "base/records.h"
#include "reports/page_writer.h"
#include "reports/reports.h"

namespace zol {
namespace {

constexpr int kSlotsPerPage = 55;

void IdentifierHeadings(PageWriter& page) {
  page.EmptyLine();
  page.Line("              SEQUENTIAL        PART       EQUIPMENT      INVENTORY");
  page.Line("              RECORD NO.     IDENTIFIER    IDENTIFIER     IDENTIFIER");
  page.UnderlineRow({{15, 10}, {30, 10}, {44, 10}, {59, 10}});
  page.EmptyLine();
}

void PrintSlot(PageWriter& page, int k, const IndexRecord& slot) {
  page.StartItem();
  page.Tab(17);
  page.Print(k);
  page.Tab(33);
  page.Print(slot.part_id);
  page.Tab(47);
  page.Print(slot.equipment_id);
  page.Tab(62);
  page.Print(slot.inventory_id);
  page.EndLine();
  page.EndItem(1);
}

}  // namespace

// Asks nothing and leaves the screen as it is.
void RunCurrentIdentifiersReport(ReportsContext& context) {
  PageWriter page(context.printer(), context.state(),
                  {"CURRENT IDENTIFIERS ON FILE REPORT #52", 20, "DATE", 63, kSlotsPerPage,
                   PageBreak::kAtLeast},
                  IdentifierHeadings);
  RecordFileOf<IndexRecord> slots(context.files().index_file());
  IndexRecord slot;
  for (long k = 1; slots.Read(k, &slot); ++k) {
    PrintSlot(page, static_cast<int>(k), slot);
  }
}

}  // namespace zol
