#include "storage/apply_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace zol {
namespace {

// Far past any data file (the largest holds 32767 records of a few hundred
// bytes), so the locked byte is never one the files hold.
constexpr off_t kLockedByte = off_t{1} << 40;

bool SetLock(int fd, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockedByte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool LockForApplying(int fd) {
  auto deadline = std::chrono::steady_clock::now() + kApplyLockPatience;
  for (;;) {
    if (SetLock(fd, F_WRLCK)) return true;
    // A file system without locks (some network ones) gives no reader a
    // lock either: nothing to wait for.
    if (errno != EAGAIN && errno != EACCES) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool TryLockForReading(int fd) {
  if (SetLock(fd, F_RDLCK)) return true;
  // Only a writer's lock holds a reader back; a file system without locks
  // has no writer's lock to respect.
  return errno != EAGAIN && errno != EACCES;
}

void UnlockApply(int fd) noexcept { SetLock(fd, F_UNLCK); }

}  // namespace zol
