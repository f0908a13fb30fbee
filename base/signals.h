// The signals that ask a program to stop (Ctrl-C, the terminal closed, a
// kill) only raise a flag; the program ends at its next stop point (a
// printed line, a wait on the printer, a group of work orders, a prompt),
// with every group of writes committed or undone whole.
#ifndef ZOL_BASE_SIGNALS_H_
#define ZOL_BASE_SIGNALS_H_

namespace zol {

// Installs the handlers and ignores SIGPIPE and SIGXFSZ, so that a full
// disk or a closed spooler arrives as an error of the write. A stop held
// back over the hand-over that started this program takes effect now.
void InstallSignalHandlers();
bool StopRequested();
// Throws Interrupted when a stop was asked for.
void StopPoint();
// Holds the stop signals back while this program hands over: one that
// arrives then is for the next program. ReleaseStopSignals undoes it when
// the hand-over fails.
void HoldStopSignals();
void ReleaseStopSignals();
// The terminal on `fd` (in raw mode) sends the stop signal for Ctrl-C, so
// that it stops a program that is not reading keys; the quit and suspend
// keys stay plain keys.
void LetInterruptKeyStop(int fd);

}  // namespace zol

#endif  // ZOL_BASE_SIGNALS_H_
