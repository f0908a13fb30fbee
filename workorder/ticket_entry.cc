#include "workorder/ticket_entry.h"

namespace zol {

void RunTicketEntry(ProgramRun& run) {
  run.OpenFiles({DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kIndex,
                 DataFile::kHistory});
  ReadControlRecord(run.files->control());
  // The ticket screens are not built yet: straight back to the main menu.
  ReturnToMainMenu(run, false, nullptr);
}

}  // namespace zol
