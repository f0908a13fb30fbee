/*
 * Prints one work order ticket and decides where the pages break and the cut lines fall between
 * tickets. PrintTicket writes the heading, the equipment block and the part block from top to
 * bottom, with CommentLine setting up the rows that leave blanks for the crew to fill in.
 * TicketSheets prints no ticket itself: it counts those on the page, so BeforeTicket has to run
 * ahead of each PrintTicket and AfterTicket behind it.
 */
#include "reports/work_order_ticket.h"

#include "reports/page_writer.h"

namespace zol {
namespace {

// Where the crew writes the date maintained, the man-hours and the PM type.
constexpr int kCommentColumn = 21;
constexpr int kBlankColumn = 68;

// A null `right` leaves column 68 empty; the line is ended either way.
void CommentLine(Printer& printer, const std::string& start, const std::string& comment,
                 const char* right) {
  printer.Print(start);
  printer.Tab(kCommentColumn);
  printer.Print(comment);
  if (right) {
    printer.Tab(kBlankColumn);
    printer.Print(right);
  }
  printer.EndLine();
}

}  // namespace

void PrintTicket(Printer& printer, const SharedState& state, const Ticket& ticket) {
  printer.Print("SEQ#");
  printer.Print(static_cast<int>(ticket.sequence_number));
  printer.Tab(22);
  printer.Print(ticket.title);
  printer.Tab(ticket.date_column);
  printer.Print("DATE:");
  PrintTodayDate(printer, state);
  printer.EndLine();
  printer.EndLine();
  // Without a banner an empty line takes its place, which keeps the ticket at seventeen lines.
  if (ticket.banner.empty()) printer.EndLine();
  for (const std::string& line : ticket.banner) {
    printer.Print(line);
    printer.EndLine();
  }
  printer.EndLine();

  const EquipmentRecord& equipment = ticket.equipment;
  const CommentLines& about_equipment = equipment.equipment_comments;
  printer.Print("EQMT:  ");
  printer.Print(equipment.equipment_id);
  printer.Tab(18);
  printer.Print("EQUIPMENT DESCRIPTION: ");
  printer.Print(equipment.equipment_description);
  printer.EndLine();
  CommentLine(printer, "", about_equipment[0], nullptr);
  CommentLine(printer, "DEPT:  " + equipment.department, about_equipment[1], "___________");
  CommentLine(printer, "TRADE: " + ticket.trade_craft, about_equipment[2], "  DATE");
  CommentLine(printer, "", about_equipment[3], "MAINTAINED");
  printer.EndLine();

  printer.Print("PART:  ");
  printer.Print(ticket.part_id);
  printer.Tab(18);
  printer.Print("PART DESCRIPTION: ");
  printer.Print(ticket.part_description);
  printer.EndLine();
  CommentLine(printer, "", ticket.comments[0], nullptr);
  CommentLine(printer, "______________", ticket.comments[1], "___________");
  CommentLine(printer, "  MAN  HOURS  ", ticket.comments[2], "  PM TYPE");
  CommentLine(printer, "SPENT as HH:MM", ticket.comments[3], "I or L or R");
  printer.EndLine();
  printer.EndLine();
}

void TicketSheets::BeforeTicket() {
  if (counter_ >= 3) {
    printer_.FormFeedLine();
    counter_ = 0;
  }
}

void TicketSheets::AfterTicket(const std::string& ticket_layout) {
  if (counter_ < 2) {
    printer_.Print(std::string(80, '_'));
    printer_.EndLine();
  }
  // 99 becomes 100 below, so the next BeforeTicket feeds the page and sets the counter to 0.
  if (ticket_layout == "P") counter_ = 99;
  ++counter_;
}

}  // namespace zol
