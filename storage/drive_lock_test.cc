#include "storage/drive_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "testing/memory_file_system.h"
#include "tests/testing.h"

namespace zol {
namespace {

using testing::TempDir;

// A child process that takes the drive's lock, reports it on a pipe and
// then waits to be killed.
pid_t StartHolder(const std::string& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    DriveLock lock;
    char answer = lock.Acquire(folder) ? 'y' : 'n';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  bool got = ::read(ready[0], &answer, 1) == 1;
  ::close(ready[0]);
  EXPECT_TRUE(got && answer == 'y');
  return pid;
}

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status;
  ::waitpid(pid, &status, 0);
}

TEST(DriveLock, SecondHolderOfTheSameDriveIsRefusedUntilTheFirstLetsGo) {
  TempDir dir;
  DriveLock first, second;
  ASSERT_TRUE(first.Acquire(dir.path()));
  EXPECT_TRUE(first.Acquire(dir.path())) << "taking a held lock again is harmless";
  EXPECT_FALSE(second.Acquire(dir.path()));
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_TRUE(second.Acquire(dir.path()));
}

// The web view holds the lock only for a moment: a program started then
// waits for it, while one that finds it held throughout is refused.
TEST(DriveLock, AHolderForAMomentIsWaitedForAndOneThatStaysIsNot) {
  TempDir dir;
  DriveLock brief;
  ASSERT_TRUE(brief.TryAcquire(dir.path()));
  DriveLock impatient(PosixFileSystem(), std::chrono::milliseconds(0));
  EXPECT_FALSE(impatient.Acquire(dir.path()));
  EXPECT_FALSE(DriveLock().TryAcquire(dir.path()));
  std::thread lets_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    brief.Release();
  });
  DriveLock program;
  EXPECT_TRUE(program.Acquire(dir.path())) << "waited for the moment's holder";
  lets_go.join();
  DriveLock second_operator;
  EXPECT_FALSE(second_operator.Acquire(dir.path())) << "refused after the wait";
  EXPECT_TRUE(DriveInUse(dir.path()));
}

TEST(DriveLock, DrivesAreLockedEachOnItsOwn) {
  TempDir c, d;
  DriveLock on_c, on_d;
  EXPECT_TRUE(on_c.Acquire(c.path()));
  EXPECT_TRUE(on_d.Acquire(d.path()));
}

TEST(DriveLock, AnotherProcessIsRefusedAndAKilledHolderNeverBlocks) {
  TempDir dir;
  pid_t holder = StartHolder(dir.path());
  ASSERT_GT(holder, 0);
  DriveLock lock;
  EXPECT_FALSE(lock.Acquire(dir.path()));
  Kill(holder);
  EXPECT_TRUE(lock.Acquire(dir.path())) << "the lock of a killed process is gone with it";
}

TEST(DriveLock, TheLockAddsNoFileToTheFolder) {
  TempDir dir;
  DriveLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()));
  EXPECT_TRUE(DriveInUse(dir.path()));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  lock.Release();
  EXPECT_FALSE(DriveInUse(dir.path()));
}

// The same rules on a file system in memory: the lock is the file system's,
// not the operating system's.
TEST(DriveLock, OnAFileSystemInMemoryTheSecondHolderWaitsForTheFirst) {
  MemoryFileSystem disk;
  disk.PutFolder("/C");
  DriveLock first(disk), second(disk);
  EXPECT_FALSE(DriveInUse("/C", disk));
  ASSERT_TRUE(first.Acquire("/C"));
  EXPECT_TRUE(DriveInUse("/C", disk));
  EXPECT_FALSE(second.Acquire("/C"));
  first.Release();
  EXPECT_FALSE(DriveInUse("/C", disk));
  EXPECT_TRUE(second.Acquire("/C"));
  EXPECT_FALSE(DriveInUse("/D", disk)) << "no folder, nobody at work on it";
  EXPECT_THROW(first.Acquire("/D"), Condition);
}

// The hand-over: the descriptor named in $ZOL_LOCK_FD is adopted only when
// it is an open descriptor of this drive's lock file.
TEST(DriveLock, AHandedOverDescriptorIsAdoptedOnlyWhenItIsThisDrivesLock) {
  TempDir c, d;
  {
    DriveLock sender;
    ASSERT_TRUE(sender.Acquire(c.path()));
    sender.PassOn();
    const char* named = std::getenv("ZOL_LOCK_FD");
    ASSERT_NE(named, nullptr);
    int fd = std::atoi(named);
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "survives the exec";
    sender.TakeBack();
    EXPECT_EQ(std::getenv("ZOL_LOCK_FD"), nullptr);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  // A descriptor of another file is left alone (and stays open).
  int foreign = ::open((d / "OTHER").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(foreign, 0);
  ::setenv("ZOL_LOCK_FD", std::to_string(foreign).c_str(), 1);
  DriveLock receiver;
  EXPECT_TRUE(receiver.Acquire(c.path()));
  EXPECT_EQ(std::getenv("ZOL_LOCK_FD"), nullptr) << "nothing started later inherits it";
  EXPECT_GE(::fcntl(foreign, F_GETFD), 0) << "someone else's descriptor is not closed";
  ::close(foreign);
  // Nonsense in the variable is ignored.
  receiver.Release();
  for (const char* text : {"", "abc", "-1", "99999999999", "3x"}) {
    ::setenv("ZOL_LOCK_FD", text, 1);
    DriveLock lock;
    EXPECT_TRUE(lock.Acquire(c.path())) << text;
  }
}

TEST(DriveLock, AHandedOverDescriptorThatLostTheRaceIsRefused) {
  TempDir dir;
  pid_t holder = StartHolder(dir.path());
  ASSERT_GT(holder, 0);
  // A descriptor of the right folder that does not hold its lock.
  int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::setenv("ZOL_LOCK_FD", std::to_string(fd).c_str(), 1);
  DriveLock lock;
  EXPECT_FALSE(lock.Acquire(dir.path()));
  Kill(holder);
}

}  // namespace
}  // namespace zol
