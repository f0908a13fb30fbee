#include "mainmenu/main_program.h"

namespace zol {

// Not built yet: the equipment menu returns to the main menu at once.
MenuExit RunEquipmentMenu(MainMenuContext&) { return MenuExit::kMainMenu; }

bool AddEquipmentForPart(MainMenuContext&, EquipmentRecord*, int*, std::string*, MenuExit* exit) {
  *exit = MenuExit::kMainMenu;
  return false;
}

}  // namespace zol
