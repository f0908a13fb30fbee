// The work order ticket handed to the crew, scheduled (report 11) or
// re-active (report 12), and the sheets it is printed on: three tickets a
// page with a cut line after the first two, or a page each when the control
// record's ticket layout is "P".
#ifndef ZOL_REPORTS_WORK_ORDER_TICKET_H_
#define ZOL_REPORTS_WORK_ORDER_TICKET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/records.h"
#include "printer/printer.h"
#include "run/handover.h"

namespace zol {

struct Ticket {
  std::string title;  // at column 22, after "SEQ#" and the number
  int date_column = 61;
  int16_t sequence_number = 0;
  std::vector<std::string> banner;  // the third line(s); none leaves it empty
  EquipmentRecord equipment;
  std::string trade_craft;
  std::string part_id;
  std::string part_description;
  CommentLines comments;  // the instructions of the order's PM type
};

// The seventeen (or more, with a banner of several lines) lines of a ticket.
void PrintTicket(Printer& printer, const SharedState& state, const Ticket& ticket);

class TicketSheets {
 public:
  // A counter of 3 or more makes the next ticket start a new page.
  TicketSheets(Printer& printer, int counter) : printer_(printer), counter_(counter) {}
  // A form feed line when the page holds its three tickets.
  void BeforeTicket();
  // The cut line under the first two tickets of a page (under every ticket
  // with layout "P", each of which then gets a page of its own).
  void AfterTicket(const std::string& ticket_layout);

 private:
  Printer& printer_;
  int counter_;
};

}  // namespace zol

#endif  // ZOL_REPORTS_WORK_ORDER_TICKET_H_
