#include "mainmenu/main_program.h"

namespace zol {

MenuExit RunPartsMenu(MainMenuContext&) { return MenuExit::kMainMenu; }

}  // namespace zol
