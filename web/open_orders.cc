/*
 * Finds the open work orders in the flags of a plant's schedules and gives them as text, as a
 * table cell or as a sorted list. OrderOf alone decodes a flag; the other functions work from its
 * OrderState, where number 0 means that no order is open.
 */
#include "web/open_orders.h"

#include <algorithm>

#include "web/calendar.h"
#include "web/due_list.h"
#include "web/html.h"
#include "web/shared_list.h"

namespace zol {
namespace web {

// A flag of 1003 is scheduled order 1003, and -1004 is re-active order 1004; 0 and 1 hold no
// order.
OrderState OrderOf(const Schedule& pm, float today) {
  OrderState order;
  if (pm.flag > 1) {
    order.number = pm.flag;
  } else if (pm.flag < 0) {
    order.number = -pm.flag;
    order.reactive = true;
  } else {
    return order;
  }
  order.issued = pm.last;
  long issued = 0, now = 0;
  // The count stays -1 unless both dates convert. An issue day after today also gives a negative
  // count, which OrderText leaves out.
  if (SerialOf(pm.last, &issued) && SerialOf(today, &now)) order.days_open = now - issued;
  return order;
}

std::string OrderText(const OrderState& order) {
  if (order.number == 0) return "";
  std::string text =
      std::string(order.reactive ? "re-active order " : "order ") + std::to_string(order.number);
  std::string issued = PlainDate(order.issued);
  text += issued.empty() ? std::string(", issue day not known") : " issued " + issued;
  if (order.days_open >= 0) {
    text += ", open " + std::to_string(order.days_open) + (order.days_open == 1 ? " day" : " days");
  }
  return text;
}

std::string LastCell(const Schedule& pm, float today) {
  OrderState order = OrderOf(pm, today);
  // The order text is plain and must be escaped here, while DateCell's result goes out as it is.
  if (order.number != 0) return Escape(OrderText(order));
  std::string date = DateCell(pm.last);
  return date.empty() ? std::string("never") : date;
}

std::vector<OpenOrder> OpenOrders(const Plant& plant, long late_after_days) {
  std::vector<OpenOrder> orders;
  const std::vector<PartSummary>& parts = plant.parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    for (int kind = 0; kind < 3; ++kind) {
      OrderState state = OrderOf(parts[i].pm[kind], plant.today());
      if (state.number == 0) continue;
      OpenOrder order;
      order.part = static_cast<int>(i);
      order.kind = static_cast<KindIndex>(kind);
      order.order = state;
      order.in_last_run = !state.reactive && plant.InLastRun(parts[i].stored_id, state.number);
      // With a limit of 14, day 14 is not yet late and day 15 is. An unknown issue day counts as
      // -1, so it is not late under any limit from 0 up.
      order.late = state.days_open > late_after_days;
      order.returned_waiting = plant.ReturnWaiting(parts[i], kind);
      orders.push_back(order);
    }
  }
  // Stable, so that orders equal in day and number keep the order of parts, then kinds.
  std::stable_sort(orders.begin(), orders.end(), [](const OpenOrder& a, const OpenOrder& b) {
    if (a.order.issued != b.order.issued) return a.order.issued < b.order.issued;
    return a.order.number < b.order.number;
  });
  return orders;
}

std::shared_ptr<const std::vector<OpenOrder>> SharedOpenOrders(
    const std::shared_ptr<const Plant>& plant, long late_after_days) {
  // The late limit is the key because it decides the late mark of the rows.
  static SharedLists<long, std::vector<OpenOrder>> lists;
  return lists.Get(plant, late_after_days, [&] { return OpenOrders(*plant, late_after_days); });
}

}  // namespace web
}  // namespace zol
