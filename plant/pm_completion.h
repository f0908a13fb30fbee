// What completing a PM does to a part record: a replacement counts as a
// lubrication and an inspection too, and a lubrication as an inspection.
#ifndef ZOL_WORKORDER_PM_COMPLETION_H_
#define ZOL_WORKORDER_PM_COMPLETION_H_

#include <string>

#include "base/records.h"

namespace zol {

enum class PmKind { kInspection, kLubrication, kReplacement };

// The kind an answer names: exactly "I", "L" or "R" (already upper case).
bool PmKindOfAnswer(const std::string& answer, PmKind* kind);

// "I", "L" or "R", as the history stores it.
std::string PmTypeLetter(PmKind kind);

// The part's cycle for the kind; 0 or less means the kind was blocked out
// when the part was added.
float CycleOf(const PartRecord& part, PmKind kind);
bool IsBlockedOut(const PartRecord& part, PmKind kind);

// Sets the last dates the kind covers to the maintenance date and clears
// their PM flags; every other field stays as it was.
void RecordCompletion(PmKind kind, float maintenance_date, PartRecord* part);

}  // namespace zol

#endif  // ZOL_WORKORDER_PM_COMPLETION_H_
