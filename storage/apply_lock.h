// The short lock between a program applying a group of writes to a drive's
// files and a reader copying them (the export, the web view). It is not the
// operator's lock (that one stays on the folder for a whole run): a writer
// holds it only while it puts one group on the files, a reader only while it
// copies them, so neither waits longer than the other's one pass.
//
// It is an open-file-description lock on one byte far past the end of each
// data file, so it adds no file to the folder, changes no byte of any file,
// and the kernel drops it when its holder ends in any way.
#ifndef ZOL_STORAGE_APPLY_LOCK_H_
#define ZOL_STORAGE_APPLY_LOCK_H_

#include <chrono>

namespace zol {

// How long a writer waits for readers before it applies its group anyway:
// a reader stopped half way (a suspended process) must never stop the
// operator. The reader sees such a change and takes its copy again.
inline constexpr std::chrono::milliseconds kApplyLockPatience{2000};

// The writer's side, on a descriptor open for writing. Returns whether the
// lock was taken (false after the patience ran out).
bool LockForApplying(int fd);
// The reader's side, on a descriptor open for reading: true at once when no
// writer is applying, false when one is (the reader tries again).
bool TryLockForReading(int fd);
// Either side's release; closing the descriptor releases it too.
void UnlockApply(int fd) noexcept;

}  // namespace zol

#endif  // ZOL_STORAGE_APPLY_LOCK_H_
