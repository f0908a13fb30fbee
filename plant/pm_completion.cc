#include "plant/pm_completion.h"

#include "plant/due_date.h"

namespace zol {

bool PmKindOfAnswer(const std::string& answer, PmKind* kind) {
  if (answer == "I") {
    *kind = PmKind::kInspection;
  } else if (answer == "L") {
    *kind = PmKind::kLubrication;
  } else if (answer == "R") {
    *kind = PmKind::kReplacement;
  } else {
    return false;
  }
  return true;
}

std::string PmTypeLetter(PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      return "I";
    case PmKind::kLubrication:
      return "L";
    case PmKind::kReplacement:
      return "R";
  }
  return "I";
}

float CycleOf(const PartRecord& part, PmKind kind) {
  switch (kind) {
    case PmKind::kInspection:
      return part.inspection_cycle;
    case PmKind::kLubrication:
      return part.lubrication_cycle;
    case PmKind::kReplacement:
      return part.replacement_cycle;
  }
  return 0;
}

bool IsBlockedOut(const PartRecord& part, PmKind kind) {
  return CycleBlocksOut(CycleOf(part, kind));
}

void RecordCompletion(PmKind kind, float maintenance_date, PartRecord* part) {
  // Every kind includes the inspection.
  part->last_inspection_date = maintenance_date;
  part->inspection_flag = 0;
  if (kind == PmKind::kInspection) return;
  part->last_lubrication_date = maintenance_date;
  part->lubrication_flag = 0;
  if (kind == PmKind::kLubrication) return;
  part->last_replacement_date = maintenance_date;
  part->replacement_flag = 0;
}

}  // namespace zol
