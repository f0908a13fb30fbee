// The back-up of the data files to a diskette folder (drive A or B): every
// file whose name ends in .DAT is copied to a temporary name, synced and
// renamed, so that a failure leaves the diskette's earlier copy whole. One
// line per file is shown, and what was copied is appended, with the date, to
// BACKUP.LOG in the data drive's folder.
#ifndef ZOL_MAINMENU_BACKUP_H_
#define ZOL_MAINMENU_BACKUP_H_

#include <string>
#include <vector>

#include "common/console.h"
#include "common/handover.h"

namespace zol {

// Returns the names copied. A failure is reported on the screen in its own
// words and ends the back-up; it never reaches the error trap.
std::vector<std::string> BackUpDataFiles(Console& console, char data_drive, char diskette_drive,
                                         const SharedState& state);

}  // namespace zol

#endif  // ZOL_MAINMENU_BACKUP_H_
