#include "mainmenu/shutdown.h"

#include <string>

#include "base/cp437.h"
#include "base/signals.h"
#include "mainmenu/backup.h"
#include "storage/index.h"

namespace zol {
namespace {

// The diskette drive, "A" or "B", asked until one of them is typed.
char AskDisketteDrive(Console& console) {
  for (;;) {
    console.EmptyLine();
    console.TextLine("TYPE LETTER OF DRIVE CONTAINING BACK-UP DISKETTE  'A' or 'B' ");
    std::string answer =
        console.ReadText("NOTE ALL CURRENT FILES ON THE DISKETTE WILL BE OVERWRITTEN   ");
    UpperCase(answer);
    if (answer == "A" || answer == "B") return answer[0];
    console.EmptyLine();
    console.Beep();
    console.TextLine("PLEASE ENTER EITHER DRIVE 'A' OR DRIVE 'B'");
  }
}

}  // namespace

void Shutdown(ProgramRun& run, int status) {
  run.CloseAll();
  Console& console = run.console;
  console.Clear();
  console.SetColours(kWhite, kRed);
  console.FullWidthLine();
  console.FullWidthLine(
      "ALL FILES SHOULD BE BACKED-UP AFTER RUNNING THE PREVENTIVE MAINTENANCE SYSTEM");
  console.FullWidthLine();
  console.TextLine(std::string(80, static_cast<char>(kFace)));
  console.SetColours(kWhite, kBlue);
  console.EmptyLine();
  std::string answer =
      console.ReadText("TYPE 'NO' IF YOU DO NOT WANT TO PERFORM THE FILE BACK-UP PROCEDURE");
  UpperCase(answer);
  bool backed_up = true;
  if (answer != "NO") {
    char diskette = AskDisketteDrive(console);
    // Before any drive was entered (the "9999999" way out) drive C is saved,
    // under its lock like any other back-up.
    char source = run.state.drive_letter == 0 ? 'C' : run.state.drive_letter;
    backed_up = BackUpDataFiles(console, run.drive_lock, source, diskette, run.state);
    // A stop during the back-up ends the run as a stop does, status 130.
    StopPoint();
  }
  console.EmptyLine();
  if (backed_up) {
    console.TextLine("PM PREVENTIVE MAINTENANCE SYSTEM ENDED SUCCESSFULLY");
  } else {
    console.TextLine("PM PREVENTIVE MAINTENANCE SYSTEM ENDED; THE BACK-UP FAILED (SEE ABOVE)");
    if (status == 0) status = kBackUpFailedStatus;
  }
  console.EmptyLine();
  console.TextLine("THANK YOU FOR WORKING WITH ME!");
  run.End(status);
}

}  // namespace zol
