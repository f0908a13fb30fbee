// What one run of a program owns: the console, its error trap, the printer,
// the shared state, the month table and the open data files; and the ways a
// run ends (hand-over, end of input, interruption).
#ifndef ZOL_RUN_PROGRAM_RUN_H_
#define ZOL_RUN_PROGRAM_RUN_H_

#include <functional>
#include <memory>
#include <string>

#include "base/dates.h"
#include "console/console.h"
#include "printer/printer.h"
#include "run/error_trap.h"
#include "run/handover.h"
#include "storage/data_files.h"
#include "storage/drive_lock.h"

namespace zol {

class ProgramRun {
 public:
  ProgramRun(ProgramKind kind, std::unique_ptr<Frontend> frontend);

  Console console;
  ErrorTrap trap;
  Printer printer;
  SharedState state;
  std::unique_ptr<DataFiles> files;
  // Held from the first OpenFiles to the end of the run, hand-overs included.
  DriveLock drive_lock;

  // Opens the files on the state's drive, in the order given. The first
  // call takes the drive's lock; when another run holds it the operator is
  // told which drive is in use and the program ends without opening any
  // file (zolmnu after the Enter key).
  void OpenFiles(std::initializer_list<DataFile> list);
  // Closes the printer and every open file.
  void CloseAll();
  // Closes everything and starts another program with the state as it
  // stands; does not return.
  [[noreturn]] void HandOver(const std::string& program);
  // The operator's input ended: nothing more is written, the files are
  // closed and the program exits with status 3.
  [[noreturn]] void EndAtEndOfInput();
  // Ctrl-C, a closed terminal or a kill signal: files closed, exit 130.
  [[noreturn]] void EndInterrupted();
  // Shows the capacity failure of the identifier index and ends at once.
  [[noreturn]] void EndIndexFull();
  // A normal end of the program, status 0 (or the status given).
  [[noreturn]] void End(int status = 0);
  // Starts another program of the system in place of this one, handing
  // over the state and the drive's lock; the files must be closed.
  [[noreturn]] void StartSibling(const std::string& program);

 private:
  // CloseAll, a failure told on standard error; true when a stop came
  // meanwhile.
  bool CloseQuietly();
  [[noreturn]] void RefuseDriveInUse();
  ProgramKind kind_;
};

// The line that refuses a drive another run holds: an empty line, a beep
// and the red line naming the drive.
void ShowDriveInUse(Console& console, char drive_letter);

// Runs a program's work under its error trap. A platform condition runs
// `after_condition` with its code, which shows the trap and ends the program
// as that program ends; a condition raised there runs it again with the new
// code. The end of the input, an interruption and a full index end the
// program as ProgramRun says.
int RunUnderTrap(ProgramRun& run, std::function<void()> work,
                 const std::function<void(int)>& after_condition);

// The state handed over by zolmnu to `program`; without one, says that the
// system is started with zolmnu and returns false (the caller exits with 2).
bool ReceiveHandedOverState(const char* program, SharedState* state);

// The hand-over back to zolmnu from zolrpt or zolwot: start_flag 1, the
// control record written back (zolrpt only), every file closed, the screen
// cleared, zolmnu started.
[[noreturn]] void ReturnToMainMenu(ProgramRun& run, bool write_control_record,
                                   const ControlRecord* control);

}  // namespace zol

#endif  // ZOL_RUN_PROGRAM_RUN_H_
