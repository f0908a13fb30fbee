// What the dialogues of zolmnu share, and where they lead when they end.
#ifndef ZOL_MAINMENU_MAIN_PROGRAM_H_
#define ZOL_MAINMENU_MAIN_PROGRAM_H_

#include <string>

#include "base/records.h"
#include "plant/master_files.h"
#include "run/program_run.h"

namespace zol {

// Where a menu of zolmnu goes when the operator leaves it.
enum class MenuExit {
  kMainMenu,  // the empty answer: back to the main menu
  kShutdown,  // Q: the shutdown with the back-up question
  kReports,   // R: hand-over to the reports program
};

struct MainMenuContext {
  ProgramRun& run;
  // The part record buffer; its pm_basis is "D" from the program's start, so
  // every part added carries "D".
  PartRecord part_buffer;
  // 1 while the equipment add runs on behalf of a part add.
  int16_t parent_add_pending = 0;

  Console& console() { return run.console; }
  DataFiles& files() { return *run.files; }
  IdentifierIndex& index() { return run.files->index(); }
  // The equipment and parts files, changed as one group a change.
  MasterFiles master() { return MasterFiles(*run.files); }
  SharedState& state() { return run.state; }
};

MenuExit RunEquipmentMenu(MainMenuContext& context);

// The equipment add run on behalf of a part add (parent_add_pending 1).
// Completed: returns true with the new record's number and its identifier
// (upper case). Left with an empty identifier: the part add is abandoned
// and the EQUIPMENT MENU follows; returns false with *exit set to where
// that menu led.
bool AddEquipmentForPart(MainMenuContext& context, RecordNumber* record_number,
                         std::string* identifier, MenuExit* exit);
MenuExit RunPartsMenu(MainMenuContext& context);

}  // namespace zol

#endif  // ZOL_MAINMENU_MAIN_PROGRAM_H_
