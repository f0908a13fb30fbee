// The EQUIPMENT MENU of zolmnu and what its operations share.
#include <string>

#include "console/date_entry.h"
#include "mainmenu/equipment_dialogues.h"
#include "storage/index.h"

namespace zol {
namespace {

// What one answer at the menu asks for. kNone stands for an answer that fits no option and makes
// RunEquipmentMenu show the menu again.
enum class EquipmentChoice { kChange, kDelete, kMainMenu, kAdd, kView, kQuit, kReports, kNone };

EquipmentChoice AskEquipmentMenu(Console& console) {
  // Blue is set before Clear so that the cleared screen takes it; brown then covers the title rows
  // only, and blue is set again for the options below.
  console.SetColours(kWhite, kBlue);
  console.Clear();
  console.SetColours(kWhite, kBrown);
  console.FullWidthLine();
  console.TextLine(
      "EQUIPMENT MENU  EQUIPMENT MENU   EQUIPMENT MENU   EQUIPMENT MENU  EQUIPMENT MENU");
  console.BarLine();
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  console.EmptyLine();
  for (const char* option : {"             (A)DD NEW EQUIPMENT RECORD. . . . . . . . . . type A",
                             "             (D)ELETE AN EQUIPMENT RECORD. . . . . . . . . type D",
                             "             CHAN(G)E FIELDS WITHIN AN EQUIPMENT RECORD. . type G",
                             "             GO TO (R)EPORTS MENU. . . . . . . . . . . . . type R",
                             "             (V)IEW A CURRENT EQUIPMENT RECORD . . . . . . type V"}) {
    console.TextLine(option);
    console.EmptyLine();
  }
  console.TextLine("             (Q)UIT AND RETURN TO DOS. . . . . . . . . . . type Q");
  console.EmptyLine();
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE");
  std::string answer =
      console.ReadText("TYPE EQUIPMENT MENU OPTION NOW; THEN HIT 'ENTER' KEY     ");
  // Small letters count as capitals, but the whole answer must match: "g" leads to the change,
  // while "ADD" fits nothing and ends in the input error.
  UpperCase(answer);
  if (answer == "G") return EquipmentChoice::kChange;
  if (answer == "D") return EquipmentChoice::kDelete;
  if (answer.empty()) return EquipmentChoice::kMainMenu;
  if (answer == "A") return EquipmentChoice::kAdd;
  if (answer == "V") return EquipmentChoice::kView;
  if (answer == "Q") return EquipmentChoice::kQuit;
  if (answer == "R") return EquipmentChoice::kReports;
  console.EmptyLine();
  console.TextLine("OPTION INPUT ERROR:");
  console.Beep();
  // Holds the error message on the screen until ENTER is hit, since the next showing of the menu
  // clears it.
  console.Pause("HIT ENTER/RETURN KEY AND RE-ENTER MENU CHOICE: ");
  return EquipmentChoice::kNone;
}

}  // namespace

// Change, delete, add and view come back to this loop and the menu is drawn again. The main menu,
// quit and reports answers end it, and the caller acts on the returned MenuExit.
MenuExit RunEquipmentMenu(MainMenuContext& context) {
  for (;;) {
    switch (AskEquipmentMenu(context.console())) {
      case EquipmentChoice::kChange:
        equipment::RunChange(context);
        break;
      case EquipmentChoice::kDelete:
        equipment::RunDelete(context);
        break;
      case EquipmentChoice::kMainMenu:
        return MenuExit::kMainMenu;
      case EquipmentChoice::kAdd: {
        // parent_add_pending stays as it is: only the add that a part add
        // started carries 1, and that add is not started from here.
        equipment::AddedEquipment ignored;
        equipment::RunAdd(context, &ignored);
        break;
      }
      case EquipmentChoice::kView:
        equipment::RunView(context);
        break;
      case EquipmentChoice::kQuit:
        return MenuExit::kShutdown;
      case EquipmentChoice::kReports:
        return MenuExit::kReports;
      case EquipmentChoice::kNone:
        break;
    }
  }
}

// Expects parent_add_pending to be 1 on entry, as RunAdd otherwise goes on adding until the empty
// identifier. On true, record_number and identifier are filled and exit is untouched; on false,
// only exit is set. After true the flag is still 1, for the caller to clear.
bool AddEquipmentForPart(MainMenuContext& context, RecordNumber* record_number,
                         std::string* identifier, MenuExit* exit) {
  equipment::AddedEquipment added;
  if (equipment::RunAdd(context, &added) == equipment::AddEnd::kLeft) {
    // The part add that waited for this equipment is abandoned; nothing of
    // it has been written.
    *exit = RunEquipmentMenu(context);
    return false;
  }
  *record_number = added.record_number;
  *identifier = added.identifier;
  return true;
}

namespace equipment {

void ShowRuler(Console& console, int column, int marks) {
  // Columns count from 1: column 32 with 20 marks gives 31 spaces and then marks in columns 32 to
  // 51. A column below 1 would turn into a huge string length.
  console.TextLine(std::string(column - 1, ' ') + std::string(marks, 'x'));
}

// There is no way to give up on the date: a refused answer brings the prompt back until a valid
// date or the empty answer is given.
float AskPurchaseDate(MainMenuContext& context, const std::string& prompt, bool empty_line_first) {
  Console& console = context.console();
  for (;;) {
    if (empty_line_first) console.EmptyLine();
    std::string answer = console.ReadText(prompt);
    DateParts date;
    // The run's own date goes in with the answer, held as year and day of the year: 91173 is
    // 22JUN91, the 173rd day of 1991.
    if (DateToDayNumber(console, answer, context.state().today, &date)) {
      return date.day_number;
    }
    console.Beep();
    console.TextLine(kDateErrorMessage);
    console.EmptyLine();
  }
}

}  // namespace equipment
}  // namespace zol
