// The back-up of the data files to a diskette folder (drive A or B). The
// folder then holds one whole set: every *.DAT of the data folder as it
// stood under the drive's lock, with a waiting journal written first, and
// MANIFEST.TXT (the date, each file's name, size and SHA-256); nothing of an
// earlier set. A failure or a kill anywhere leaves the earlier set whole
// (see storage/backup_set.h). Each file copied is shown, then what came of
// it, and the same lines go to BACKUP.LOG in the data folder.
#ifndef ZOL_MAINMENU_BACKUP_H_
#define ZOL_MAINMENU_BACKUP_H_

#include <functional>
#include <string>

#include "console/console.h"
#include "run/handover.h"
#include "storage/drive_lock.h"
#include "storage/file_system.h"

namespace zol {

struct BackUpJob {
  std::string source;  // the data folder
  std::string target;  // the diskette's folder
  char data_drive = 'C';
  char diskette = 'A';
  std::string date;     // of the new set, as its manifest writes it
  std::string pm_date;  // today's date of the run, DDMMMYY, or ""
  // Asked between the steps of the back-up, each file written being one:
  // throws Interrupted when the operator stops the program. Before the new
  // set's commit, a stop leaves the earlier set whole.
  std::function<void()> stop_point;
};

// The back-up itself, on any file system; the caller holds the locks of
// both folders. Returns whether the new set is in place. It is refused,
// with nothing on the diskette changed, when the data drive holds no
// record but the diskette's set does, and when the diskette has no room
// for the new set beside the one it keeps.
bool BackUpFolder(FileSystem& fs, Console& console, const BackUpJob& job);

// The back-up at shutdown: the data drive's lock (taken when this run does
// not hold it yet; when another run does, the usual in-use line and no
// back-up), the diskette folder's lock (a data folder in use is refused, as
// is the data folder itself), the journal written, then BackUpFolder.
bool BackUpDataFiles(Console& console, DriveLock& data_lock, char data_drive, char diskette_drive,
                     const SharedState& state);

}  // namespace zol

#endif  // ZOL_MAINMENU_BACKUP_H_
