#include "plant/order_numbers.h"

namespace zol {
namespace {

// An order this far ahead of the counter is taken as never issued, unless
// the last run issued it.
constexpr int kLargestLeadAhead = 999;

}  // namespace

int NextOrderNumber(int number) {
  return number >= kLastOrderNumber ? kFirstOrderNumber : number + 1;
}

int OrdersAhead(int number, int last) {
  return ((number - last) % kOrderNumberCycle + kOrderNumberCycle) % kOrderNumberCycle;
}

bool OrderRun::Holds(int number) const {
  if (count <= 0 || !IsOrderNumber(number)) return false;
  if (count >= kOrderNumberCycle) return true;
  return OrdersAhead(number, first) < count;
}

bool NeverIssued(int number, int last, const OrderRun& last_run) {
  if (!IsOrderNumber(number) || !IsOrderNumber(last)) return false;
  int ahead = OrdersAhead(number, last);
  return ahead >= 1 && ahead <= kLargestLeadAhead && !last_run.Holds(number);
}

}  // namespace zol
