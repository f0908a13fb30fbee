// The work orders that are open: a PM flag that holds an order number (above
// 1: a scheduled order of report 11; below 0: a re-active order of report
// 12). Both reports store the issue day in the PM's last date when they
// issue the order, so for such a schedule the last date is the day the
// order went out, not a day the work was done.
#ifndef ZOL_WEB_OPEN_ORDERS_H_
#define ZOL_WEB_OPEN_ORDERS_H_

#include <memory>
#include <string>
#include <vector>

#include "web/plant.h"

namespace zol {
namespace web {

// Orders open longer than this many days are late (--late-after).
inline constexpr long kLateAfterDays = 14;

// The open order a schedule's flag holds.
struct OrderState {
  int number = 0;         // 0: no order is open
  bool reactive = false;  // a re-active order of report 12
  float issued = 0;       // the day number it was issued (the schedule's last date)
  long days_open = -1;    // since the issue day; -1 when that is no calendar day
};
OrderState OrderOf(const Schedule& pm, float today);

// "order 1003 issued 22 JUL 1991, open 41 days", "re-active order 1004
// issued ...", or "" when the schedule holds no open order.
std::string OrderText(const OrderState& order);
// What a schedule's "last" reads as: the order text when an order is open,
// otherwise the last date (HTML), "never" when it has none.
std::string LastCell(const Schedule& pm, float today);

// One row of the work orders list.
struct OpenOrder {
  int part = 0;  // index into Plant::parts
  KindIndex kind = kInspection;
  OrderState order;
  bool in_last_run = false;  // among the orders of PM$REPRT.DAT (the last NEW run)
  bool late = false;         // open longer than the late-after days
  // The completed order came back from the shop floor (the returns log)
  // and waits to be entered into the part and the history.
  bool returned_waiting = false;
};

// Every open order of the plant, in order of issue day (oldest first), then
// of number.
std::vector<OpenOrder> OpenOrders(const Plant& plant, long late_after_days);
// The same, one list for all the clients that read it at the same time.
std::shared_ptr<const std::vector<OpenOrder>> SharedOpenOrders(
    const std::shared_ptr<const Plant>& plant, long late_after_days);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_OPEN_ORDERS_H_
