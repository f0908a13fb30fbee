// Report 11: the scheduled maintenance report and its work orders. NEW
// chooses the parts whose PM has fallen due, issues one numbered order per
// part and stores the orders in PM$REPRT.DAT; NEW and OLD then print the
// summary and the tickets of the stored orders.
#include <string>
#include <utility>
#include <vector>

#include "base/condition.h"
#include "base/signals.h"
#include "reports/equipment_lookup.h"
#include "reports/page_writer.h"
#include "reports/reports.h"
#include "reports/work_order_ticket.h"
#include "reports/work_orders.h"
#include "storage/data_files.h"
#include "storage/index.h"
#include "storage/write_group.h"

namespace zol {
namespace {

enum class Mode { kNew, kOld };

Mode AskMode(Console& console) {
  for (;;) {
    console.TextLine("DO YOU WISH TO GENERATE NEW WORKORDERS OR RE-PRINT OLD WORKORDERS?");
    std::string answer = console.ReadText("PLEASE ENTER 'NEW' OR 'OLD' (3AR): ");
    UpperCase(answer);
    if (answer == "OLD") return Mode::kOld;
    if (answer == "NEW") return Mode::kNew;
    console.EmptyLine();
    console.Beep();
    console.TextLine(" PLEASE ENTER CHOICE OF 'NEW' OR 'OLD'");
  }
}

// Each order is written with its control record and its part as one group,
// so an interruption leaves every issued order consistent. The orders are
// chosen a batch at a time, reading the parts with no group open, and each
// batch is written as one group (the group of each order joins it): the
// journal is synced once a batch rather than once an order, which is what
// lets a run over 32000 parts take seconds and not minutes. A batch commits
// whole or not at all, and a condition raised while the orders are chosen
// (the overflow of the elapsed days) writes the orders chosen before it.
constexpr size_t kOrdersPerCommit = 1024;

// The records of one order, encoded when it is chosen.
struct IssuedOrder {
  long part_number;
  EncodedRecord<PartRecord> part;  // the part record as the order leaves it
  EncodedRecord<WorkOrderRecord> order;
  EncodedRecord<ControlRecord> control;  // as it stands after the order
};

// Writes the orders chosen so far and empties the batch.
void WriteOrders(DataFiles& files, long* written, std::vector<IssuedOrder>* batch) {
  if (batch->empty()) return;
  WriteGroup whole_batch(files);
  for (IssuedOrder& issued : *batch) {
    WriteGroup group(files);
    files.work_orders().Write(++*written, std::move(issued.order));
    files.control().Write(1, std::move(issued.control));  // the control record
    files.parts().Write(issued.part_number, std::move(issued.part));
    group.Commit();
  }
  whole_batch.Commit();
  batch->clear();
}

void IssueWorkOrders(ReportsContext& context) {
  Console& console = context.console();
  console.TextLine("PLEASE STANDBY: PARTS TO BE MAINTAINED ARE BEING SELECTED NOW:");
  console.EmptyLine();
  DataFiles& files = context.files();
  files.work_orders().Clear();
  context.control = files.control().Read(1);

  const float today = context.state().today;
  long written = 0;
  std::vector<IssuedOrder> batch;
  batch.reserve(kOrdersPerCommit);
  RecordFileOf<PartRecord> parts = files.parts();
  PartRecord part;
  try {
    for (long k = 1; parts.Read(k, &part); ++k) {
      // A stop takes effect between two groups of orders: the orders
      // chosen so far are written first.
      if (StopRequested()) {
        WriteOrders(files, &written, &batch);
        StopPoint();
      }
      if (!part.IsActive()) continue;
      PmKind type;
      if (!ChooseScheduledPm(part, today, &type)) continue;
      int16_t number = NextSequenceNumber(context.control.last_work_order_number);
      context.control.last_work_order_number = number;
      WorkOrderRecord order = IssueWorkOrder(part, type, number, today);
      batch.push_back({k, EncodedRecord<PartRecord>(part), EncodedRecord<WorkOrderRecord>(order),
                       EncodedRecord<ControlRecord>(context.control)});
      if (batch.size() == kOrdersPerCommit) WriteOrders(files, &written, &batch);
    }
  } catch (const Condition&) {
    WriteOrders(files, &written, &batch);
    throw;
  }
  WriteOrders(files, &written, &batch);
}

// The type column: when several flags are set the last of these wins.
std::string SummaryType(const WorkOrderRecord& order) {
  std::string type(7, ' ');
  if (order.inspection_flag > 0) type = "INSPECT";
  if (order.lubrication_flag > 0) type = " LUBE  ";
  if (order.replacement_flag > 0) type = "REPLACE";
  return type;
}

void PrintSummary(ReportsContext& context) {
  PageLayout layout{"PM SCHEDULED MAINTENANCE REPORT #11",
                    20,
                    "DATE:",
                    60,
                    48,
                    PageBreak::kAtLeast,
                    /*bare_form_feed=*/true};
  PageWriter page(context.printer(), context.state(), layout, [](PageWriter& p) {
    p.EmptyLine();
    p.Line("PART:  DEPT  TRADE  EQUIPMNT DESCRIPTION  PART     DESCRIPTION   TYPE    SEQ#");
    p.UnderlineRow({{1, 5}, {7, 6}, {14, 6}, {21, 20}, {43, 20}, {65, 7}, {74, 4}});
    p.EmptyLine();
  });
  RecordFileOf<WorkOrderRecord> orders = context.files().work_orders();
  WorkOrderRecord order;
  EquipmentRecord equipment;
  for (long n = 1; orders.Read(n, &order); ++n) {
    page.StartItem();
    std::string type = SummaryType(order);
    ReadEquipmentNamed(context, order.equipment_id, &equipment);
    page.Print(order.part_id);
    page.Tab(7);
    page.Print(equipment.department);
    page.Tab(14);
    page.Print(order.trade_craft);
    page.Tab(21);
    page.Print(equipment.equipment_description);
    page.Tab(43);
    page.Print(order.part_description);
    page.Tab(65);
    page.Print(type);
    page.Tab(73);
    page.Print(static_cast<int>(order.sequence_number));
    page.EndLine();
    page.EndItem(1);
  }
}

std::vector<std::string> Banner(const WorkOrderRecord& order) {
  std::vector<std::string> banner;
  if (order.inspection_flag > 0) {
    banner.push_back(
        "INSPECT    INSPECT   INSPECT   INSPECT   INSPECT   INSPECT   INSPECT    INSPECT");
  }
  if (order.lubrication_flag > 0) {
    banner.push_back(
        "LUBRICATE  LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE   LUBRICATE  LUBRICATE");
  }
  if (order.replacement_flag > 0) {
    banner.push_back(
        "REPLACE    REPLACE   REPLACE   REPLACE   REPLACE   REPLACE   REPLACE    REPLACE");
  }
  return banner;
}

void PrintTickets(ReportsContext& context) {
  TicketSheets sheets(context.printer(), 9);  // the first ticket starts a page
  RecordFileOf<WorkOrderRecord> orders = context.files().work_orders();
  WorkOrderRecord order;
  Ticket ticket;  // filled anew for every order, its texts' room kept
  ticket.title = "SCHEDULED PM MAINTENANCE WORKORDER";
  ticket.date_column = 61;
  for (long n = 1; orders.Read(n, &order); ++n) {
    if (order.inspection_flag < 0) continue;
    sheets.BeforeTicket();
    ticket.sequence_number = order.sequence_number;
    ticket.banner = Banner(order);
    ReadEquipmentNamed(context, order.equipment_id, &ticket.equipment);
    ticket.trade_craft = order.trade_craft;
    ticket.part_id = order.part_id;
    ticket.part_description = order.part_description;
    ticket.comments = order.work_comments;
    PrintTicket(context.printer(), context.state(), ticket);
    sheets.AfterTicket(context.control.ticket_layout);
  }
}

}  // namespace

void RunScheduledMaintenanceReport(ReportsContext& context) {
  Console& console = context.console();
  console.Clear();
  if (AskMode(console) == Mode::kNew) IssueWorkOrders(context);
  console.Clear();
  PrintSummary(context);
  PrintTickets(context);
}

}  // namespace zol
