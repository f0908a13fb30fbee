#include "storage/drive_lock.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/condition.h"

namespace zol {
namespace {

constexpr const char* kLockVariable = "ZOL_LOCK_FD";

// How often a waiting program looks at the lock again.
constexpr std::chrono::milliseconds kLockPoll{20};

// Tries until `attempt` succeeds or the patience has run out.
template <typename Attempt>
bool WithPatience(std::chrono::milliseconds patience, Attempt attempt) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (attempt()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockPoll);
  }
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

}  // namespace

bool DriveInUse(const std::string& folder, FileSystem& fs, std::chrono::milliseconds patience) {
  std::unique_ptr<HeldFolder> probe;
  try {
    probe = fs.HoldFolder(folder);
  } catch (const Condition&) {
    return false;  // no folder to work on
  }
  return !WithPatience(patience, [&] { return probe->TryShare(); });
}

DriveLock::~DriveLock() { Release(); }

bool DriveLock::AdoptHandedOver(const std::string& folder) {
  int fd = HandedOverDescriptor();
  if (fd < 0) return false;
  // Only a descriptor of this very folder is ours to take: any other
  // number (a stale or forged variable) names someone else's descriptor.
  std::unique_ptr<HeldFolder> adopted = fs_.AdoptFolder(fd, folder);
  if (!adopted) return false;
  // A descriptor that holds the lock already gets it again at once; one
  // that does not, while another run holds it, is refused (and closed).
  try {
    if (!adopted->TryLock()) return false;
  } catch (const Condition&) {
    return false;
  }
  adopted->KeepAcrossExec(false);
  folder_held_ = std::move(adopted);
  return true;
}

bool DriveLock::Acquire(const std::string& folder) { return Take(folder, patience_); }

bool DriveLock::TryAcquire(const std::string& folder) {
  return Take(folder, std::chrono::milliseconds(0));
}

bool DriveLock::Take(const std::string& folder, std::chrono::milliseconds patience) {
  if (held() && folder == folder_) return true;
  Release();
  if (AdoptHandedOver(folder)) {
    folder_ = folder;
    return true;
  }
  std::unique_ptr<HeldFolder> opened = fs_.HoldFolder(folder);
  if (!WithPatience(patience, [&] { return opened->TryLock(); })) return false;
  folder_held_ = std::move(opened);
  folder_ = folder;
  return true;
}

void DriveLock::Release() {
  folder_held_.reset();  // closing the only descriptor of the open folder drops the lock
  folder_.clear();
}

void DriveLock::PassOn() {
  if (!folder_held_) return;
  folder_held_->KeepAcrossExec(true);
  ::setenv(kLockVariable, std::to_string(folder_held_->number()).c_str(), 1);
}

void DriveLock::TakeBack() {
  if (!folder_held_) return;
  folder_held_->KeepAcrossExec(false);
  ::unsetenv(kLockVariable);
}

}  // namespace zol
