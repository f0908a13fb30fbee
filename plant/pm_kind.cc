/*
 * Ties each PM kind to its letter, its word and its four fields in the part record. The cycle, the
 * blocking and the due day are all read through ScheduleOf, so the choice of fields is made in one
 * place.
 */
#include "plant/pm_kind.h"

#include "plant/due_date.h"

namespace zol {

std::string PmTypeLetter(PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      return "I";
    case PmKind::kLubrication:
      return "L";
    case PmKind::kReplacement:
      return "R";
  }
  // Reached only by a value outside the three kinds, which then reads as an inspection.
  return "I";
}

// Compares with the letters PmTypeLetter gives, so the two cannot drift apart. With no match
// `kind` is left as it was.
bool PmKindOfAnswer(const std::string& answer, PmKind* kind) {
  for (PmKind each : kPmKinds) {
    if (answer == PmTypeLetter(each)) {
      *kind = each;
      return true;
    }
  }
  return false;
}

const char* PmKindName(PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      return "inspection";
    case PmKind::kLubrication:
      return "lubrication";
    case PmKind::kReplacement:
      return "replacement";
  }
  return "inspection";
}

// The result holds references into `part`: writing to it changes the record, and it must not
// outlive the part. Inspection breaks out to the last return.
PmSchedule ScheduleOf(PartRecord& part, PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      break;
    case PmKind::kLubrication:
      return {part.lubrication_cycle, part.last_lubrication_date, part.lubrication_flag,
              part.lubrication_comments};
    case PmKind::kReplacement:
      return {part.replacement_cycle, part.last_replacement_date, part.replacement_flag,
              part.replacement_comments};
  }
  return {part.inspection_cycle, part.last_inspection_date, part.inspection_flag,
          part.inspection_comments};
}

ConstPmSchedule ScheduleOf(const PartRecord& part, PmKind kind) {
  // The cast only lets both overloads share one choice of fields; nothing is written here, and the
  // result is const again.
  PmSchedule schedule = ScheduleOf(const_cast<PartRecord&>(part), kind);
  return {schedule.cycle, schedule.last_date, schedule.flag, schedule.comments};
}

float CycleOf(const PartRecord& part, PmKind kind) { return ScheduleOf(part, kind).cycle; }

bool IsBlockedOut(const PartRecord& part, PmKind kind) {
  return CycleBlocksOut(CycleOf(part, kind));
}

float DueDayOf(const PartRecord& part, PmKind kind) {
  ConstPmSchedule schedule = ScheduleOf(part, kind);
  return FirstDueDay(schedule.last_date, schedule.cycle);
}

}  // namespace zol
