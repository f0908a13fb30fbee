// One operator per data drive. While a program of the system has a drive's
// files open it holds an advisory lock on the drive's folder itself (no file
// is added to the folder); a second run on the same drive finds the lock
// taken and is refused. The lock belongs to an open folder, so the kernel
// drops it when
// its holder ends in any way (a kill included): a stale lock never blocks.
// One run of the system keeps the lock across its hand-overs: the
// descriptor survives the exec and its number travels in $ZOL_LOCK_FD.
#ifndef ZOL_STORAGE_DRIVE_LOCK_H_
#define ZOL_STORAGE_DRIVE_LOCK_H_

#include <chrono>
#include <memory>
#include <string>

#include "storage/file_system.h"

namespace zol {

// How long a program waits for a drive's lock that another holds before it
// is refused. The web view takes the lock only for the moment it enters
// the returned work orders; an operator who starts a program just then
// waits for it instead of being turned away. A second operator is refused
// after the wait, as ever.
inline constexpr std::chrono::milliseconds kDriveLockPatience{2000};

// True when a program of the system works on the folder right now (after
// waiting up to `patience` for a holder to let go).
bool DriveInUse(const std::string& folder, FileSystem& fs = PosixFileSystem(),
                std::chrono::milliseconds patience = kDriveLockPatience);

class DriveLock {
 public:
  explicit DriveLock(FileSystem& fs = PosixFileSystem(),
                     std::chrono::milliseconds patience = kDriveLockPatience)
      : fs_(fs), patience_(patience) {}
  ~DriveLock();
  DriveLock(const DriveLock&) = delete;
  DriveLock& operator=(const DriveLock&) = delete;

  // Takes the lock of the drive folder, or adopts the one handed over by
  // the program that started this one. Returns false when another run holds
  // it. A folder that cannot be opened is a Condition.
  // Another holder is waited for up to the patience.
  bool Acquire(const std::string& folder);
  // The same without waiting (the web view, which tries again later).
  bool TryAcquire(const std::string& folder);
  void Release();
  bool held() const { return folder_held_ != nullptr; }

  // Just before the exec of another program of the system: the descriptor
  // is kept open across the exec and named in the environment.
  void PassOn();
  // The exec failed: the descriptor closes on exec again.
  void TakeBack();

 private:
  bool AdoptHandedOver(const std::string& folder);
  bool Take(const std::string& folder, std::chrono::milliseconds patience);
  FileSystem& fs_;
  std::chrono::milliseconds patience_;
  std::unique_ptr<HeldFolder> folder_held_;
  std::string folder_;
};

}  // namespace zol

#endif  // ZOL_STORAGE_DRIVE_LOCK_H_
