// The PARTS MENU of zolmnu and what its operations share.
#include <string>

#include "mainmenu/part_dialogues.h"
#include "storage/index.h"

namespace zol {
namespace {

enum class PartsChoice { kAdd, kDelete, kReports, kChange, kQuit, kView, kMainMenu, kNone };

PartsChoice AskPartsMenu(Console& console) {
  // Blue is set before Clear so that the whole screen takes it; the magenta set afterwards colours
  // just the three title rows.
  console.SetColours(kWhite, kBlue);
  console.Clear();
  console.SetColours(kWhite, kMagenta);
  console.FullWidthLine();
  console.TextLine(
      "PARTS MENU    PARTS MENU    PARTS MENU    PARTS MENU    PARTS MENU    PARTS MENU");
  console.BarLine();
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  console.EmptyLine();
  for (const char* option : {"                (A)DD A NEW PARTS RECORD. . . . . . . . . type A",
                             "                (D)ELETE AN OLD PARTS RECORD. . . . . . . type D",
                             "                CHAN(G)E FIELDS WITHIN A PARTS RECORD . . type G",
                             "                (Q)UIT AND RETURN TO DOS. . . . . . . . . type Q",
                             "                GO TO (R)EPORTS MENU. . . . . . . . . . . type R"}) {
    console.TextLine(option);
    console.EmptyLine();
  }
  console.TextLine("                (V)IEW A CURRENT PARTS RECORD . . . . . . type V");
  console.EmptyLine();
  console.EmptyLine();
  console.EmptyLine();
  console.TextLine("PRESS 'ENTER' KEY TO RETURN TO THE MAIN MENU; OTHERWISE");
  std::string answer =
      console.ReadText("TYPE PARTS MENU OPTION NOW; THEN HIT 'ENTER' KEY         ");
  // The whole answer is compared once it is in upper case: "g" is the change option, but "GO"
  // matches nothing and ends as an input error.
  UpperCase(answer);
  if (answer == "A") return PartsChoice::kAdd;
  if (answer == "D") return PartsChoice::kDelete;
  if (answer == "R") return PartsChoice::kReports;
  if (answer == "G") return PartsChoice::kChange;
  if (answer == "Q") return PartsChoice::kQuit;
  if (answer == "V") return PartsChoice::kView;
  if (answer.empty()) return PartsChoice::kMainMenu;
  console.EmptyLine();
  console.TextLine("OPTION INPUT ERROR; PLEASE ENTER AGAIN");
  console.Beep();
  // Holds the error on the screen, since RunPartsMenu answers kNone by drawing the menu again on a
  // cleared one.
  console.Pause("HIT ENTER/RETURN KEY TO PROCEED: ");
  return PartsChoice::kNone;
}

}  // namespace

// A break leaves the switch but not the loop, so the menu is drawn again after a delete, change or
// view and after a wrong answer; the return statements are what leave it.
MenuExit RunPartsMenu(MainMenuContext& context) {
  for (;;) {
    switch (AskPartsMenu(context.console())) {
      case PartsChoice::kAdd:
        // An add can end with an exit chosen in another menu. That value is handed up unchanged,
        // while an empty result shows the parts menu again.
        if (std::optional<MenuExit> exit = parts::RunPartAdd(context)) return *exit;
        break;
      case PartsChoice::kDelete:
        parts::RunPartDelete(context);
        break;
      case PartsChoice::kReports:
        return MenuExit::kReports;
      case PartsChoice::kChange:
        parts::RunPartChange(context);
        break;
      case PartsChoice::kQuit:
        return MenuExit::kShutdown;
      case PartsChoice::kView:
        parts::RunPartView(context);
        break;
      case PartsChoice::kMainMenu:
        return MenuExit::kMainMenu;
      case PartsChoice::kNone:
        break;
    }
  }
}

namespace parts {

// Columns count from 1, so column 10 and count 3 give nine blanks and then three marks. The column
// must be at least 1: a negative blank count would turn into a huge string length.
void ShowRuler(Console& console, int column, int count, char mark) {
  console.TextLine(std::string(column - 1, ' ') + std::string(count, mark));
}

}  // namespace parts
}  // namespace zol
