// The signals that ask a program to stop (Ctrl-C, the terminal closed, a
// kill) only raise a flag; the console's next read ends the program cleanly.
#ifndef ZOL_COMMON_SIGNALS_H_
#define ZOL_COMMON_SIGNALS_H_

namespace zol {

// Installs the handlers and ignores SIGPIPE and SIGXFSZ, so that a full
// disk or a closed spooler arrives as an error of the write.
void InstallSignalHandlers();
bool StopRequested();

}  // namespace zol

#endif  // ZOL_COMMON_SIGNALS_H_
