// What the equipment dialogues of zolmnu share: the look-up of an
// identifier answer in the equipment column, the record read, the rulers
// above the answers and the purchase date entry.
#ifndef ZOL_MAINMENU_EQUIPMENT_DIALOGUES_H_
#define ZOL_MAINMENU_EQUIPMENT_DIALOGUES_H_

#include <string>

#include "mainmenu/main_program.h"

namespace zol {
namespace equipment {

// The prompt under the first row of the add, change, delete and view.
inline constexpr const char* kBackToMenuPrompt =
    "OTHERWISE HIT 'ENTER' TO RETURN TO THE EQUIPMENT MENU: ";
inline constexpr const char* kDateErrorMessage = "DATE INPUT ERROR; PLEASE RE-ENTER";

// Where a new equipment record was written.
struct AddedEquipment {
  RecordNumber record_number = 0;
  std::string identifier;  // the answer, upper case
};

enum class AddEnd {
  kLeft,          // the empty identifier: back to the EQUIPMENT MENU
  kAddedForPart,  // written on behalf of the part add, which goes on
};

// The add loop: one record after another until the empty identifier, or
// until a record is written while parent_add_pending is 1.
AddEnd RunAdd(MainMenuContext& context, AddedEquipment* added);
// The change, delete and view loops; each returns to the EQUIPMENT MENU.
void RunChange(MainMenuContext& context);
void RunDelete(MainMenuContext& context);
void RunView(MainMenuContext& context);

// A line of `marks` x marks whose first mark stands in `column`, the
// column where the next answer begins.
void ShowRuler(Console& console, int column, int marks);

// Asks for a date until DateToDayNumber accepts it (the empty answer gives
// 0); `empty_line_first` puts an empty line before each prompt.
float AskPurchaseDate(MainMenuContext& context, const std::string& prompt, bool empty_line_first);

}  // namespace equipment
}  // namespace zol

#endif  // ZOL_MAINMENU_EQUIPMENT_DIALOGUES_H_
