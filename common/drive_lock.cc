#include "common/drive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/condition.h"
#include "common/posix_retry.h"

namespace zol {
namespace {

constexpr const char* kLockVariable = "ZOL_LOCK_FD";

bool TryLock(int fd) {
  return RetryOnInterrupt([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

void SetCloseOnExec(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFD);
  if (flags < 0) return;
  ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

// The number in $ZOL_LOCK_FD, or -1; the variable is removed either way so
// that nothing started later inherits it.
int HandedOverDescriptor() {
  const char* text = std::getenv(kLockVariable);
  if (!text) return -1;
  char* end = nullptr;
  errno = 0;
  long fd = std::strtol(text, &end, 10);
  bool valid = end != text && *end == '\0' && errno == 0 && fd >= 0 && fd < 65536;
  ::unsetenv(kLockVariable);
  return valid ? static_cast<int>(fd) : -1;
}

int OpenFolder(const std::string& folder) {
  return RetryOnInterrupt(
      [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

}  // namespace

bool DriveInUse(const std::string& folder) {
  int fd = OpenFolder(folder);
  if (fd < 0) return false;
  bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  ::close(fd);
  return busy;
}

DriveLock::~DriveLock() { Release(); }

bool DriveLock::AdoptHandedOver(const std::string& folder) {
  int fd = HandedOverDescriptor();
  if (fd < 0) return false;
  // Only a descriptor of this very folder is ours to take: any other
  // number (a stale or forged variable) names someone else's descriptor.
  struct stat held, wanted;
  if (::fstat(fd, &held) != 0 || ::stat(folder.c_str(), &wanted) != 0) return false;
  if (!S_ISDIR(held.st_mode) || held.st_dev != wanted.st_dev || held.st_ino != wanted.st_ino) {
    return false;
  }
  // A descriptor that holds the lock already gets it again at once; one
  // that does not, while another run holds it, is refused.
  if (!TryLock(fd)) {
    ::close(fd);
    return false;
  }
  SetCloseOnExec(fd, true);
  fd_ = fd;
  return true;
}

bool DriveLock::Acquire(const std::string& folder) {
  if (held() && folder == folder_) return true;
  Release();
  if (AdoptHandedOver(folder)) {
    folder_ = folder;
    return true;
  }
  int fd = OpenFolder(folder);
  if (fd < 0) throw Condition(DataFileCondition(errno), "cannot open " + folder);
  if (!TryLock(fd)) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return false;
    throw Condition(DataFileCondition(err), "cannot lock " + folder);
  }
  fd_ = fd;
  folder_ = folder;
  return true;
}

void DriveLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the lock
  fd_ = -1;
  folder_.clear();
}

void DriveLock::PassOn() {
  if (fd_ < 0) return;
  SetCloseOnExec(fd_, false);
  ::setenv(kLockVariable, std::to_string(fd_).c_str(), 1);
}

void DriveLock::TakeBack() {
  if (fd_ < 0) return;
  SetCloseOnExec(fd_, true);
  ::unsetenv(kLockVariable);
}

}  // namespace zol
