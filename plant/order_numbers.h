// Work order numbers: one sequence kept in the control record, 1001 up to
// 9999 and then again from 1000, so a number alone does not tell when it
// was issued. What the data files can tell of an open order number.
#ifndef ZOL_PLANT_ORDER_NUMBERS_H_
#define ZOL_PLANT_ORDER_NUMBERS_H_

namespace zol {

inline constexpr int kFirstOrderNumber = 1000;
inline constexpr int kLastOrderNumber = 9999;
inline constexpr int kOrderNumberCycle = kLastOrderNumber - kFirstOrderNumber + 1;

inline bool IsOrderNumber(int number) {
  return number >= kFirstOrderNumber && number <= kLastOrderNumber;
}

// The number issued after `number`.
int NextOrderNumber(int number);

// How many numbers `number` lies ahead of `last`, going round at 9999
// (0 for `last` itself, 8999 for the one issued just before it).
int OrdersAhead(int number, int last);

// The numbers of the last run of report 11: `count` of them from `first`
// on, as PM$REPRT.DAT holds them.
struct OrderRun {
  int first = 0;
  long count = 0;
  bool Holds(int number) const;
};

// An open order number that no run of the system can have issued: among
// the 999 numbers after the counter's last one and not one of the last
// run's numbers. (Such an order would have to have stayed open while more
// than 8000 later ones were issued before the last run.)
bool NeverIssued(int number, int last, const OrderRun& last_run);

}  // namespace zol

#endif  // ZOL_PLANT_ORDER_NUMBERS_H_
