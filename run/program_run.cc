/*
 * Carries one program run from opening its data files to its end, which is either an exit status
 * or the start of a sibling program. Work runs inside RunUnderTrap, which turns each kind of
 * exception into the matching ending. The endings that exit go through CloseQuietly, which
 * survives a failing printer, while a hand-over uses CloseAll and lets a failure reach the caller.
 * Files must be closed before the drive's lock is passed on.
 */
#include "run/program_run.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "base/condition.h"
#include "base/signals.h"
#include "storage/drives.h"
#include "storage/index.h"

namespace zol {

// The trap refers to the console and the printer is given the trap, so the three members must stay
// declared in that order. The callback captures this object's address, so the run must not be
// moved while its console is in use.
ProgramRun::ProgramRun(ProgramKind kind, std::unique_ptr<Frontend> frontend)
    : console(std::move(frontend)), trap(kind, console), printer(trap), kind_(kind) {
  // Waiting for the operator ends an operation: the printer sends what it
  // holds and the files written are synced (their journal then goes).
  console.SetBeforeRead([this] {
    printer.Flush();
    if (files) files->SyncQuietly();
  });
}

void ProgramRun::OpenFiles(std::initializer_list<DataFile> list) {
  if (!files) {
    // The refusal never returns, so the files object is created only with the lock held.
    if (!drive_lock.Acquire(DriveFolder(state.drive_letter))) RefuseDriveInUse();
    files = std::make_unique<DataFiles>(state.drive_letter);
  }
  files->Open(list);
}

void ShowDriveInUse(Console& console, char drive_letter) {
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive_letter)));
  console.EmptyLine();
  console.Beep();
  console.SetColours(kWhite, kRed);
  console.FullWidthLine(std::string("THE PM FILES ON DRIVE ") + letter +
                        " ARE IN USE BY ANOTHER OPERATOR; PLEASE TRY AGAIN LATER");
  console.SetColours(kWhite, kBlue);
}

void ProgramRun::RefuseDriveInUse() {
  ShowDriveInUse(console, state.drive_letter);
  if (kind_ == ProgramKind::kMainMenu) {
    console.EmptyLine();
    console.Pause("HIT ENTER/RETURN KEY TO PROCEED: ");
  }
  End(1);
}

// The printer goes first: if closing it throws, the files are still open and a second call can
// close them. The files pointer is emptied before its own closing starts, so a failure there is
// not tried again.
void ProgramRun::CloseAll() {
  printer.Close();
  if (files) {
    std::unique_ptr<DataFiles> open = std::move(files);
    open->CloseAll();
  }
}

bool ProgramRun::CloseQuietly() {
  bool stopped = false;
  // A printer that fails (or a stop while it is waited for) leaves the
  // files open: they are closed on the second round, the printer given up.
  for (int round = 0; round < 2; ++round) {
    try {
      CloseAll();
      return stopped;
    } catch (const Interrupted&) {
      // A stop is remembered instead of rethrown, so that closing goes on and the caller can
      // choose exit status 130.
      stopped = true;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
    }
    printer.Abandon();
  }
  return stopped;
}

void ProgramRun::HandOver(const std::string& program) {
  // A failure to close is thrown from here while the console is still active, so it can be shown
  // on the screen.
  CloseAll();
  console.Suspend();
  StartSibling(program);
}

void ProgramRun::StartSibling(const std::string& program) {
  // On success the process is replaced and nothing below runs. If the start fails, or a stop
  // arrives first, the lock is taken back before the exception travels on, because this run then
  // continues to own the drive.
  drive_lock.PassOn();
  try {
    StartProgram(program, state);
  } catch (...) {
    drive_lock.TakeBack();
    throw;
  }
}

void ProgramRun::EndAtEndOfInput() {
  bool stopped = CloseQuietly();
  console.Finish();
  std::fprintf(stderr, "end of input: the PM system stopped, files closed\n");
  std::exit(stopped ? 130 : 3);
}

void ProgramRun::EndInterrupted() {
  printer.Abandon();  // a stop waits for no printer
  CloseQuietly();
  console.Finish();
  std::fprintf(stderr, "interrupted: the PM system stopped, files closed\n");
  std::exit(130);
}

void ProgramRun::EndIndexFull() {
  for (int i = 0; i < 3; ++i) console.Beep();
  console.SetColours(kWhite, kBlue);
  console.FullWidthLine("ALLOWABLE RECORD COUNT FOR THIS SYSTEM HAS BEEN EXCEEDED");
  console.FullWidthLine("CATASTROPHIC ERROR        PROCESSING HAS BEEN TERMINATED");
  console.FullWidthLine("CALL THE VENDOR HELP DESK FOR ASSISTANCE");
  CloseQuietly();
  End(1);
}

void ProgramRun::End(int status) {
  if (CloseQuietly()) status = 130;  // stopped while the printer was waited for
  console.Finish();
  std::exit(status);
}

// Loops until the current work returns. If the work raises 61, after_condition(61) becomes the
// work; if that raises 71, after_condition(71) follows. A normal return from either gives 0.
int RunUnderTrap(ProgramRun& run, std::function<void()> work,
                 const std::function<void(int)>& after_condition) {
  for (;;) {
    try {
      work();
      return 0;
    } catch (const Condition& condition) {
      // The code is copied because the condition object is gone once this handler ends, while the
      // new work runs on the next pass.
      int code = condition.code();
      run.trap.SetNotes(condition.notes());
      work = [&after_condition, code] { after_condition(code); };
    } catch (const IndexFull&) {
      run.EndIndexFull();
    } catch (const EndOfInput&) {
      run.EndAtEndOfInput();
    } catch (const Interrupted&) {
      run.EndInterrupted();
    }
  }
}

bool ReceiveHandedOverState(const char* program, SharedState* state) {
  if (ReceiveSharedState(state)) return true;
  std::fprintf(stderr, "%s is part of the PM system: start the system with zolmnu\n", program);
  return false;
}

// The control record is written while the files are open, so this must precede CloseAll. It is
// skipped when the files are already closed or no record is given. The screen is cleared only
// after closing has succeeded.
void ReturnToMainMenu(ProgramRun& run, bool write_control_record, const ControlRecord* control) {
  run.state.start_flag = 1;
  if (write_control_record && control && run.files) {
    run.files->control().Write(1, *control);
  }
  run.CloseAll();
  run.console.Clear();
  run.console.Suspend();
  run.StartSibling(kMainProgram);
}

}  // namespace zol
