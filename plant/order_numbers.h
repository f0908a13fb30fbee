// Work order numbers: one sequence kept in the control record, 1001 up to
// 9999 and then again from 1000. The files keep no sign of how often the
// counter went round, so a number alone does not tell when it was issued.
#ifndef ZOL_PLANT_ORDER_NUMBERS_H_
#define ZOL_PLANT_ORDER_NUMBERS_H_

namespace zol {

inline constexpr int kFirstOrderNumber = 1000;
inline constexpr int kLastOrderNumber = 9999;

inline bool IsOrderNumber(int number) {
  return number >= kFirstOrderNumber && number <= kLastOrderNumber;
}

// The number issued after `number`.
inline int NextOrderNumber(int number) {
  return number >= kLastOrderNumber ? kFirstOrderNumber : number + 1;
}

}  // namespace zol

#endif  // ZOL_PLANT_ORDER_NUMBERS_H_
