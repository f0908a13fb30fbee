// A test tool preloaded (LD_PRELOAD) into the programs of the system by the
// kill tests: it counts the calls that change a file -- write and pwrite
// (not to the screen), ftruncate, rename, unlink, fsync and fdatasync --
// across all the programs of one run, and kills the process with SIGKILL
// just before the call numbered $ZOL_KILL_AT (0: never). The count is kept
// in the file $ZOL_KILL_COUNTER, so that it goes on across the hand-overs
// and tells, after a run that was not killed, how many such calls it made.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Counts one call; kills the process when it is the chosen one.
void CountCall() {
  const char* counter_path = std::getenv("ZOL_KILL_COUNTER");
  if (!counter_path) return;
  int fd = static_cast<int>(
      ::syscall(SYS_openat, AT_FDCWD, counter_path, O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (fd < 0) return;
  uint64_t count = 0;
  if (::syscall(SYS_pread64, fd, &count, sizeof count, 0) != sizeof count) count = 0;
  ++count;
  ::syscall(SYS_pwrite64, fd, &count, sizeof count, 0);
  ::syscall(SYS_close, fd);
  const char* kill_at = std::getenv("ZOL_KILL_AT");
  if (kill_at && std::strtoull(kill_at, nullptr, 10) == count) {
    ::syscall(SYS_kill, ::syscall(SYS_getpid), SIGKILL);
  }
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd > 2) CountCall();
  return next(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  CountCall();
  return next(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  CountCall();
  return next(fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length) {
  static auto next = Next<int (*)(int, off_t)>("ftruncate");
  CountCall();
  return next(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  static auto next = Next<int (*)(int, off64_t)>("ftruncate64");
  CountCall();
  return next(fd, length);
}

int rename(const char* from, const char* to) {
  static auto next = Next<int (*)(const char*, const char*)>("rename");
  CountCall();
  return next(from, to);
}

int unlink(const char* path) {
  static auto next = Next<int (*)(const char*)>("unlink");
  CountCall();
  return next(path);
}

int fsync(int fd) {
  static auto next = Next<int (*)(int)>("fsync");
  CountCall();
  return next(fd);
}

int fdatasync(int fd) {
  static auto next = Next<int (*)(int)>("fdatasync");
  CountCall();
  return next(fd);
}

}  // extern "C"
