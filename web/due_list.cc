/*
 * Walks the three PM schedules of each part and turns them into lists and counts of what is due,
 * working in serial days so that dates can be compared and added to. The walk passes over
 * blocked-out cycles and hands each PM it can place to a callback. The list functions filter what
 * comes and then sort it, while the counts are summed on the way without a list. Only the shared
 * lists outlive a call.
 */
#include "web/due_list.h"

#include <algorithm>

#include "plant/due_date.h"
#include "web/calendar.h"
#include "web/reply.h"
#include "web/shared_list.h"

namespace zol {
namespace web {
namespace {

// Gives 0 when the plant's today is no calendar day, since SerialOf then leaves its output
// untouched.
long TodaySerial(const Plant& plant) {
  long serial = 0;
  SerialOf(plant.today(), &serial);
  return serial;
}

// Every scheduled PM with its due day, in part order.
template <typename Visit>
void ForEachPm(const Plant& plant, Visit visit) {
  long today = TodaySerial(plant);
  const std::vector<PartSummary>& parts = plant.parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    for (int kind = 0; kind < 3; ++kind) {
      const Schedule& pm = parts[i].pm[kind];
      if (CycleBlocksOut(pm.cycle)) continue;
      DuePm due;
      due.part = static_cast<int>(i);
      due.kind = static_cast<KindIndex>(kind);
      if (!IsCalendarDay(pm.last)) {
        // due and days_late stay 0 here, so a reader must test never_done before using either.
        due.never_done = true;
      } else if (!SerialOf(pm.due, &due.due)) {
        continue;  // its cycle reaches past the last day the system holds
      } else {
        due.days_late = std::max(0L, today - due.due);
      }
      visit(due);
    }
  }
}

// The PMs `keep` chooses, in order of due day.
template <typename Keep>
std::vector<DuePm> Collect(const Plant& plant, Keep keep) {
  std::vector<DuePm> list;
  ForEachPm(plant, [&](const DuePm& due) {
    if (keep(due)) list.push_back(due);
  });
  std::stable_sort(list.begin(), list.end(), [](const DuePm& a, const DuePm& b) {
    // PMs never done come first, as their due of 0 is no real day to compare. The stable sort
    // keeps ties in part order, then kind order.
    if (a.never_done != b.never_done) return a.never_done;
    return a.due < b.due;
  });
  return list;
}

}  // namespace

bool SerialOf(float day_number, long* serial) {
  CivilDate date;
  if (!ToCivil(day_number, &date)) return false;
  *serial = ToSerial(date);
  return true;
}

std::vector<DuePm> DuePms(const Plant& plant, long days, const std::string& department) {
  // The last day counts: with today at serial 1000 and days at 30, a PM due on 1030 is kept and
  // one due on 1031 is not.
  long last = TodaySerial(plant) + days;
  return Collect(plant, [&](const DuePm& due) {
    if (!department.empty()) {
      const PartSummary& part = plant.parts()[static_cast<size_t>(due.part)];
      if (!plant.EquipmentOfPart(part) || !SameCode(plant.DepartmentOf(part), department)) {
        return false;
      }
    }
    return due.never_done || due.due <= last;
  });
}

std::vector<DuePm> DueBetween(const Plant& plant, long first, long last) {
  return Collect(plant, [&](const DuePm& due) {
    return !due.never_done && due.due >= first && due.due <= last;
  });
}

DueCounts CountDue(const Plant& plant) {
  DueCounts counts;
  long today = TodaySerial(plant);
  // Counted as they come: 50 overviews at once hold no list of the PMs.
  ForEachPm(plant, [&](const DuePm& due) {
    if (due.never_done || due.due < today) {
      ++counts.late;
      int flag = plant.parts()[static_cast<size_t>(due.part)].pm[due.kind].flag;
      ++(HoldsOrder(flag) ? counts.late_order_open : counts.late_no_order);
    } else if (due.due == today) {
      ++counts.today;
    } else {
      // The month includes the week, and today is in neither: a PM due in 5 days adds to both, one
      // due in 20 days to month alone.
      if (due.due <= today + 7) ++counts.week;
      if (due.due <= today + 30) ++counts.month;
    }
  });
  // This loop reads the flags directly because ForEachPm skips blocked-out PMs, whose flags count
  // here too.
  for (const PartSummary& part : plant.parts()) {
    for (const Schedule& pm : part.pm) {
      if (HoldsOrder(pm.flag)) ++counts.open_orders;
      if (pm.flag == 1) ++counts.marked_due;
    }
  }
  return counts;
}

std::string FlagText(int flag) {
  if (flag > 1) return "open order " + std::to_string(flag);
  if (flag < 0) return "re-active order " + std::to_string(-flag);
  if (flag == 1) return "due, no order yet";
  return "";
}

std::shared_ptr<const std::vector<DuePm>> SharedDuePms(const std::shared_ptr<const Plant>& plant,
                                                       long days, const std::string& department) {
  static SharedLists<std::pair<long, std::string>, std::vector<DuePm>> lists;
  return lists.Get(plant, {days, department}, [&] { return DuePms(*plant, days, department); });
}

}  // namespace web
}  // namespace zol
