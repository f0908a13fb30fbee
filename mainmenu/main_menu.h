// The main menu of zolmnu and the hand-overs it starts.
#ifndef ZOL_MAINMENU_MAIN_MENU_H_
#define ZOL_MAINMENU_MAIN_MENU_H_

#include "mainmenu/main_program.h"

namespace zol {

// Runs the main menu until the operator leaves the program (shutdown or a
// hand-over, neither of which returns).
[[noreturn]] void RunMainMenu(MainMenuContext& context);

// Closes the files and starts zolrpt ("LINKING TO REPORTS SUB-SYSTEM").
[[noreturn]] void HandOverToReports(MainMenuContext& context);

}  // namespace zol

#endif  // ZOL_MAINMENU_MAIN_MENU_H_
