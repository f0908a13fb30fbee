// When a scheduled PM falls due. The scheduled maintenance run counts the
// days from a PM's last date to today with every year taken as 365 days and
// finds the PM due once those days reach its cycle; the same rule tells, for
// the readers of the data (the export, the web view), the day it falls due.
#ifndef ZOL_PLANT_DUE_DATE_H_
#define ZOL_PLANT_DUE_DATE_H_

namespace zol {

// Whole days from a last PM date to today, every year counted as 365 days:
// the years term and the days-of-year term are each rounded to the nearest
// whole number. Counted wide, so a last date of 0 (no date at all) gives a
// large number of days instead of an overflow: such a PM is simply due.
long DaysSinceLastPm(float last_date, float today);

// A cycle of 0 or less blocks its PM type out: the ticket entry never
// completes an order of that type, so none is issued and none falls due.
// (A negative cycle is stored as typed; the part dialogues have no range
// check.)
bool CycleBlocksOut(float cycle);

// The scheduled run's test of one PM type on `today`: its cycle does not
// block the type out and the days since its last date reach the cycle,
// compared as a real number.
bool CycleElapsed(float cycle, float last_date, float today);

// Whether a day number is a date the system can hold: (year - 1900) x 1000
// plus the day of the year, for a year from 1941 to 2040 (0, no date, is not
// one). A year is a leap year when its two digits divide by 4.
bool IsCalendarDay(float day_number);

// The first day on which the scheduled run finds the PM due by its cycle:
// the first calendar day, from the last date on (a run never has a today
// before a last date), for which CycleElapsed holds. 0 when there is none:
// the cycle blocks the type out or is not a number, the last date is 0 or
// no calendar day, or the cycle reaches past the last day the system can
// hold (31 Dec 2040).
float FirstDueDay(float last_date, float cycle);

}  // namespace zol

#endif  // ZOL_PLANT_DUE_DATE_H_
