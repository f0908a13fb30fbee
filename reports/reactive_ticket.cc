// Report 12: an unscheduled, re-active inspection order for a part the
// operator names, issued at once and printed as a ticket. The order lives
// only as the part's negative inspection flag and the printed ticket.
#include <string>

#include "reports/equipment_lookup.h"
#include "reports/reports.h"
#include "reports/work_order_ticket.h"
#include "reports/work_orders.h"
#include "storage/data_files.h"
#include "storage/write_group.h"

namespace zol {
namespace {

// The record number of the part the operator names, or 0 for Enter alone.
// An unknown identifier is answered and asked for again.
long AskPartRecord(ReportsContext& context, PartRecord* part) {
  Console& console = context.console();
  console.Clear();
  for (;;) {
    console.TextLine("ENTER AN EXISTING 5 CHARACTER PART IDENTIFIER");
    console.TextLine("TO PRINT A RE-ACTIVE WORK ORDER TICKET (5AR): ");
    console.EmptyLine();
    std::string part_id = console.ReadText("OTHERWISE HIT 'ENTER' TO RETURN TO THE REPORTS MENU: ");
    if (part_id.empty()) return 0;
    RecordNumber k = context.index().Find(IndexColumn::kPart, part_id);
    if (k > 0 && context.files().parts().Read(k, part)) return k;
    console.Beep();
    console.TextLine("THIS IS AN INVALID PARTS RECORD ID#; PLEASE RE-ENTER A VALID #");
    console.EmptyLine();
  }
}

}  // namespace

void RunReactiveTicket(ReportsContext& context) {
  DataFiles& files = context.files();
  TicketSheets sheets(context.printer(), 99);  // each visit starts a new page
  PartRecord part;
  while (long k = AskPartRecord(context, &part)) {
    EquipmentRecord equipment = ReadEquipmentNamed(context, part.equipment_id);
    context.control = files.control().Read(1);
    sheets.BeforeTicket();

    int16_t number = NextSequenceNumber(context.control.last_work_order_number);
    context.control.last_work_order_number = number;
    part.last_inspection_date = context.state().today;
    part.inspection_flag = static_cast<int16_t>(-number);
    // Written before the ticket is printed: a printer failure leaves the
    // order issued and numbered.
    WriteGroup group(files);
    files.parts().Write(k, part);
    files.control().Write(1, context.control);
    group.Commit();

    Ticket ticket;
    ticket.title = "RE-ACTIVE PM MAINTENANCE WORK ORDER  ";
    ticket.date_column = 62;
    ticket.sequence_number = number;
    ticket.equipment = equipment;
    ticket.trade_craft = part.trade_craft;
    ticket.part_id = part.part_id;
    ticket.part_description = part.part_description;
    ticket.comments = part.inspection_comments;
    PrintTicket(context.printer(), context.state(), ticket);
    sheets.AfterTicket(context.control.ticket_layout);
  }
}

}  // namespace zol
