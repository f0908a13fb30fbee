// The three kinds of scheduled PM (inspection, lubrication, replacement) and
// a part's schedule of each: its cycle in days, the date of its last PM, the
// flag of its open work order, its four comment lines and the day it falls
// due. One model for the scheduled run, the ticket entry, the export, the
// import and the web view.
#ifndef ZOL_PLANT_PM_KIND_H_
#define ZOL_PLANT_PM_KIND_H_

#include <cstdint>
#include <string>

#include "base/records.h"

namespace zol {

enum class PmKind { kInspection, kLubrication, kReplacement };

// In the order the records, the reports and the files list them.
inline constexpr PmKind kPmKinds[] = {PmKind::kInspection, PmKind::kLubrication,
                                      PmKind::kReplacement};

// "I", "L" or "R", as the history stores it and the ticket entry asks it.
std::string PmTypeLetter(PmKind kind);
// The kind an answer names: exactly "I", "L" or "R" (already upper case).
bool PmKindOfAnswer(const std::string& answer, PmKind* kind);
// "inspection", "lubrication" or "replacement": the word of the CSV columns
// and the web view.
const char* PmKindName(PmKind kind);

// A part's schedule of one kind: the fields of its record.
struct PmSchedule {
  float& cycle;  // days; 0 or less blocks the kind out
  float& last_date;
  int16_t& flag;  // 0, 1 (due, no order yet), an order number, minus a re-active one
  CommentLines& comments;
};
struct ConstPmSchedule {
  const float& cycle;
  const float& last_date;
  const int16_t& flag;
  const CommentLines& comments;
};
PmSchedule ScheduleOf(PartRecord& part, PmKind kind);
ConstPmSchedule ScheduleOf(const PartRecord& part, PmKind kind);

// The part's cycle for the kind, and whether it blocks the kind out (0 or
// less: none is issued, none falls due, none is completed).
float CycleOf(const PartRecord& part, PmKind kind);
bool IsBlockedOut(const PartRecord& part, PmKind kind);

// The first day the scheduled run finds the kind due by its cycle, 0 for
// none (see FirstDueDay).
float DueDayOf(const PartRecord& part, PmKind kind);

}  // namespace zol

#endif  // ZOL_PLANT_PM_KIND_H_
