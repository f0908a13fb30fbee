// The PMs that fall due: each scheduled PM of an active part (a cycle
// above 0) with the first day report 11 finds it due, and how the plant
// stands against today.
#ifndef ZOL_WEB_DUE_LIST_H_
#define ZOL_WEB_DUE_LIST_H_

#include <memory>
#include <string>
#include <vector>

#include "web/plant.h"

namespace zol {
namespace web {

struct DuePm {
  int part = 0;  // index into Plant::parts
  KindIndex kind = kInspection;
  // A PM never done (no last date) is due at once: report 11 finds it due
  // at its next run. It has no due day and counts as late.
  bool never_done = false;
  long due = 0;  // serial day (web/calendar.h) when not never_done
  long days_late = 0;
};

// The serial day of a day number; false when it is no calendar day.
bool SerialOf(float day_number, long* serial);

// Every PM due within `days` days of today or already late, of equipment of
// `department` (shown text; empty for all), in order of due day.
std::vector<DuePm> DuePms(const Plant& plant, long days, const std::string& department = "");
// The same, made once for all the clients that read it at the same time
// (each holds it until its answer is written) and let go when the last is
// done: 200 clients of one list hold one copy of it.
std::shared_ptr<const std::vector<DuePm>> SharedDuePms(const std::shared_ptr<const Plant>& plant,
                                                       long days, const std::string& department);

// The PMs with a due day in [first, last] (serial days), late ones included.
std::vector<DuePm> DueBetween(const Plant& plant, long first, long last);

struct DueCounts {
  long late = 0, today = 0, week = 0, month = 0;  // the week and the month after today
  long late_no_order = 0;                         // late, the flag holds no order (0 or marked due)
  long late_order_open = 0;                       // late, an order is open for it
  long open_orders = 0;                           // PM flags holding a work order number
  long marked_due = 0;                            // PM flags marked due, no order yet
};
DueCounts CountDue(const Plant& plant);

// "open order 1234", "re-active order 1234", "due, no order yet" or "".
std::string FlagText(int flag);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_DUE_LIST_H_
