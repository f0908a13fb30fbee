// The operations of the PARTS MENU: add, change, delete and view a part.
// Each is a loop over parts that ends when its first prompt gets an empty
// answer; the parts menu then shows again.
#ifndef ZOL_MAINMENU_PART_DIALOGUES_H_
#define ZOL_MAINMENU_PART_DIALOGUES_H_

#include <optional>
#include <string>

#include "mainmenu/main_program.h"

namespace zol {
namespace parts {

// Returns nothing when the operator goes back to the PARTS MENU; returns
// where the EQUIPMENT MENU led when a parent equipment add started from a
// part add was left with an empty identifier.
std::optional<MenuExit> RunPartAdd(MainMenuContext& context);
void RunPartChange(MainMenuContext& context);
void RunPartDelete(MainMenuContext& context);
void RunPartView(MainMenuContext& context);

// A line of `count` marks whose first mark stands in `column`, where the
// next answer begins.
void ShowRuler(Console& console, int column, int count, char mark = 'x');

}  // namespace parts
}  // namespace zol

#endif  // ZOL_MAINMENU_PART_DIALOGUES_H_
