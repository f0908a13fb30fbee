/*
 * Takes the run from the welcome screen to files ready for use, in two stages. The first puts the
 * day's date and the drive letter into the shared state; the "9999999" answer ends it before the
 * drive is asked. The second opens the data files and then makes the control record ready and
 * loads the index, which both need the files open.
 */
#include "mainmenu/startup.h"

#include "console/date_entry.h"

namespace zol {
namespace {

void ShowWelcomeScreen(Console& console) {
  console.SetColours(kWhite, kBlue);
  console.Clear();
  console.EmptyLine();
  console.EmptyLine();
  console.FullWidthLine("                                WELCOME TO THE");
  console.SetColours(kBrightWhite, kBlue);
  console.FullWidthLine("              AUTOMATED PREVENTIVE MAINTENANCE MANAGEMENT SYSTEM        ");
  console.SetColours(kWhite, kBlue);
  console.FullWidthLine("                                 Version  2.1");
  // The loop bounds are screen rows counted from 1: five lines stand above, these blanks fill rows
  // 6 to 8, and the later loop fills 10 to 24, so that the prompt lands on row 25, the last.
  for (int line = 6; line <= 8; ++line) console.EmptyLine();
  console.FullWidthLine(
      "   TRACKING THE INSPECTION, LUBRICATION & REPLACEMENT OF EQUIPMENT COMPONENTS");
  for (int line = 10; line <= 24; ++line) console.EmptyLine();
  console.SetColours(kBrightWhite, kBlue);
  console.PauseBare(
      "                     HIT 'ENTER' KEY TO FIRE UP THE PM SYSTEM                  ");
}

// Returns false when the operator typed "9999999" to leave the system.
bool AskTodaysDate(MainMenuContext& context) {
  Console& console = context.console();
  SharedState& state = context.state();
  for (;;) {
    console.EmptyLine();
    console.SetColours(kWhite, kRed);
    console.FullWidthLine(
        "       IMPORTANT NOTE: COMMAS ,,,,, ARE NEVER ACCEPTED BY THE PM SYSTEM");
    console.SetColours(kWhite, kBlue);
    console.FullWidthLine();
    for (int i = 0; i < 4; ++i) console.EmptyLine();
    std::string text =
        console.ReadText("ENTER TODAY'S DATE IN DDMMMYY FORMAT (7AR) - EXAMPLE:  22JUN91   ");
    if (text == "9999999") return false;
    if (!text.empty()) {
      DateParts date;
      // Nothing is stored until both tests pass, so a refused answer leaves the state as it was. A
      // date that converts to day number 0 is refused as well.
      if (DateToDayNumber(console, text, state.today, &date) && date.day_number != 0) {
        state.today = date.day_number;
        state.today_month = date.month;
        state.today_day = date.day;
        state.today_year = date.year;
        return true;
      }
    }
    console.TextLine("DATE INPUT ERROR; PLEASE RE-ENTER");
    console.Beep();
    console.EmptyLine();
  }
}

void AskDriveLetter(MainMenuContext& context) {
  Console& console = context.console();
  console.Clear();
  console.FullWidthLine();
  console.TextLine("IT IS RECOMMENDED THAT PROGRAMS AND DATA FILES BE HOUSED ON DRIVE C");
  console.FullWidthLine();
  std::string answer =
      console.ReadText("INPUT DRIVE LETTER WHERE PROGRAMS AND DATA FILES ARE LOCATED:   ");
  // The first character is kept as typed, so "c:" gives 'c'. An empty answer becomes a blank and
  // not 0, which Shutdown takes to mean that no drive was entered.
  context.state().drive_letter = answer.empty() ? ' ' : answer[0];
}

}  // namespace

StartupResult AskDateAndDrive(MainMenuContext& context) {
  Console& console = context.console();
  ShowWelcomeScreen(console);
  console.SetColours(kWhite, kBlue);
  console.Clear();
  // Must be set before the date is asked, because AskTodaysDate hands this value to the date
  // conversion.
  context.state().today = 999999;
  if (!AskTodaysDate(context)) return StartupResult::kShutdown;
  AskDriveLetter(context);
  return StartupResult::kMainMenu;
}

void InitialiseControlRecord(RecordFileOf<ControlRecord> control) {
  ControlRecord record = control.Read(1);
  // Without this test the counter would go back to 1000 at each start; a record with flag 1 and
  // counter 1042 is written back with 1042.
  if (record.initialised_flag != 1) {
    record.control_label = kControlLabel;
    record.last_work_order_number = 1000;
    record.ticket_layout = "T";
  }
  record.initialised_flag = 1;
  control.Write(1, record);
}

void OpenMainMenuFiles(MainMenuContext& context) {
  context.run.OpenFiles(
      {DataFile::kParts, DataFile::kEquipment, DataFile::kControl, DataFile::kIndex});
  InitialiseControlRecord(context.files().control());
  context.files().index();  // loaded once, now that the files are open
  context.files().SyncAll();
}

}  // namespace zol
