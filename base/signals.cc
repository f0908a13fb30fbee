/*
 * Turns SIGINT, SIGTERM and SIGHUP into one flag that ordinary code polls. The handler does
 * nothing but set it; StopPoint turns it into an Interrupted exception, so the stack unwinds
 * outside the handler.
 */
#include "base/signals.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "base/condition.h"

namespace zol {
namespace {

// Of a type a signal handler may write. Nothing here clears it, so once it is set each later
// StopPoint throws again.
volatile std::sig_atomic_t stop_requested = 0;

void OnStopSignal(int) { stop_requested = 1; }

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read returns EINTR
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // Must come last: a stop signal left pending is delivered at the unblocking, and before the
  // handlers stand it would take its previous action, by default ending the process at once.
  ReleaseStopSignals();
}

bool StopRequested() { return stop_requested != 0; }

void StopPoint() {
  if (StopRequested()) throw Interrupted();
}

void HoldStopSignals() {
  sigset_t signals = StopSignals();
  sigprocmask(SIG_BLOCK, &signals, nullptr);
}

void ReleaseStopSignals() {
  sigset_t signals = StopSignals();
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

void LetInterruptKeyStop(int fd) {
  struct termios modes;
  if (::tcgetattr(fd, &modes) != 0) return;
  modes.c_lflag |= ISIG;
  modes.c_cc[VINTR] = 3;  // Ctrl-C
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  ::tcsetattr(fd, TCSANOW, &modes);
}

}  // namespace zol
