// Work orders: the one sequence of numbers, the due test of the scheduled
// PMs, the choice of the PM type a part gets and the issue of its order.
#ifndef ZOL_REPORTS_WORK_ORDERS_H_
#define ZOL_REPORTS_WORK_ORDERS_H_

#include <cstdint>

#include "base/records.h"
#include "plant/pm_kind.h"

namespace zol {

// The number after `last`: 1001 after 1000, ..., 9999, then 1000 again.
int16_t NextSequenceNumber(int16_t last);

// The due test and the choice of type for one active part, in its buffer:
// a PM type whose cycle is not 0 and whose flag is 0 gets flag 1 when its
// cycle has elapsed; then the larger job takes the place of the smaller
// (replacement clears lubrication and inspection, lubrication clears
// inspection). False when the part gets no order (nothing pending, or an
// order of the chosen size or larger is open); the buffer is then not to be
// written.
bool ChooseScheduledPm(PartRecord& part, float today, PmKind* type);

// Issues the order of the chosen type: the part's last date of that type
// becomes today and its flag the sequence number; the order carries the
// part's data, the comments of that type and the flags as they now stand.
WorkOrderRecord IssueWorkOrder(PartRecord& part, PmKind type, int16_t sequence_number, float today);

}  // namespace zol

#endif  // ZOL_REPORTS_WORK_ORDERS_H_
