/*
 * Draws the main menu, reads one answer and passes control to a sub-menu, another program or the
 * shutdown. RunMainMenu repeats this until a choice leaves the program: the equipment and parts
 * menus return a MenuExit, which FollowMenuExit turns into the shutdown, a hand-over or another
 * round. Hand-overs go through HandOverTo, which sets the start_flag that AskMainMenu clears;
 * StartUp skips the date and drive questions while it is 1.
 */
#include "mainmenu/main_menu.h"

#include "mainmenu/shutdown.h"
#include "storage/index.h"

namespace zol {
namespace {

enum class MainChoice { kQuit, kEquipment, kWorkOrders, kParts, kReports, kNone };

MainChoice AskMainMenu(MainMenuContext& context) {
  Console& console = context.console();
  // Started again by zolrpt or zolwot, zolmnu has set no colours yet; its
  // screens are white on blue from the start.
  console.SetColours(kWhite, kBlue);
  console.Clear();
  context.state().start_flag = 0;
  console.SetColours(kWhite, kRed);
  console.FullWidthLine();
  console.TextLine(
      "MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU   MAIN MENU  MAIN MENU");
  console.BarLine();
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  for (const char* option : {"                GO TO (E)QUIPMENT MENU. . . . . . . . . . type E",
                             "                GO TO (P)ARTS MENU. . . . . . . . . . . . type P",
                             "                GO TO (R)EPORTS MENU. . . . . . . . . . . type R",
                             "                (W)ORKORDER TICKET DATA ENTRY . . . . . . type W",
                             "                (Q)UIT AND RETURN TO DOS. . . . . . . . . type Q"}) {
    console.TextLine(option);
    console.EmptyLine();
  }
  console.EmptyLine();
  std::string answer = console.ReadText("TYPE MAIN MENU OPTION NOW; THEN HIT ENTER/RETURN KEY: ");
  // The whole answer is compared after this, so "q" quits, while "QUIT" or an empty answer is
  // refused and gives kNone.
  UpperCase(answer);
  if (answer == "Q") return MainChoice::kQuit;
  if (answer == "E") return MainChoice::kEquipment;
  if (answer == "W") return MainChoice::kWorkOrders;
  if (answer == "P") return MainChoice::kParts;
  if (answer == "R") return MainChoice::kReports;
  console.EmptyLine();
  console.TextLine("OPTION INPUT ERROR; PLEASE ENTER AGAIN");
  console.Beep();
  console.Pause("HIT ENTER/RETURN KEY TO PROCEED: ");
  return MainChoice::kNone;
}

[[noreturn]] void HandOverTo(MainMenuContext& context, const char* program, const char* message) {
  ProgramRun& run = context.run;
  // The files are closed and start_flag is set before HandOver, because that call does not come
  // back.
  run.CloseAll();
  run.state.start_flag = 1;
  run.console.Clear();
  run.console.TextLine(message);
  run.HandOver(program);
}

// For kMainMenu neither test holds, so this returns and RunMainMenu draws the menu again.
void FollowMenuExit(MainMenuContext& context, MenuExit exit) {
  if (exit == MenuExit::kShutdown) Shutdown(context.run);
  if (exit == MenuExit::kReports) HandOverToReports(context);
}

}  // namespace

void HandOverToReports(MainMenuContext& context) {
  HandOverTo(context, kReportsProgram, "LINKING TO REPORTS SUB-SYSTEM");
}

void RunMainMenu(MainMenuContext& context) {
  for (;;) {
    switch (AskMainMenu(context)) {
      case MainChoice::kQuit:
        // No break is needed here or after the hand-overs, since none of these calls returns.
        Shutdown(context.run);
      case MainChoice::kEquipment:
        FollowMenuExit(context, RunEquipmentMenu(context));
        break;
      case MainChoice::kWorkOrders:
        HandOverTo(context, kWorkOrderProgram, "LINKING TO WORKORDER UPDATE MODULE");
      case MainChoice::kParts:
        FollowMenuExit(context, RunPartsMenu(context));
        break;
      case MainChoice::kReports:
        HandOverToReports(context);
      case MainChoice::kNone:
        break;
    }
  }
}

}  // namespace zol
