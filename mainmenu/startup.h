// zolmnu from its start to its main menu: the welcome screen, today's date,
// the data drive, the files and the control record.
#ifndef ZOL_MAINMENU_STARTUP_H_
#define ZOL_MAINMENU_STARTUP_H_

#include "mainmenu/main_program.h"

namespace zol {

enum class StartupResult { kMainMenu, kShutdown };

// Started from the operating system: the welcome screen, the date loop
// ("9999999" leads to the shutdown) and the drive letter.
StartupResult AskDateAndDrive(MainMenuContext& context);

// Opens the four files of zolmnu and initialises the control record.
void OpenMainMenuFiles(MainMenuContext& context);

// Record 1 of PM$CNTRL.DAT made ready: counter 1000 and layout "T" the
// first time, initialised_flag 1 at every start.
void InitialiseControlRecord(RecordFileOf<ControlRecord> control);

}  // namespace zol

#endif  // ZOL_MAINMENU_STARTUP_H_
