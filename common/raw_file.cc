/*
 * Carries out RawFile on a POSIX descriptor. Reads and writes name their own offset, so no file
 * position is shared between calls, and a failed call becomes a Condition chosen from its errno.
 */
#include "common/raw_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/apply_lock.h"
#include "common/condition.h"

namespace zol {
namespace {

[[noreturn]] void Fail(int err, const std::string& what, const std::string& path) {
  throw Condition(DataFileCondition(err), what + " " + path);
}

class PosixFile : public RawFile {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  // Goes on after a short read until `length` bytes or the end of the file. In a 100-byte file,
  // ReadAt(90, 20) gets 10 bytes, then 0, and returns 10; from offset 100 on it returns an empty
  // string.
  std::string ReadAt(uint64_t offset, size_t length) override {
    std::string bytes(length, '\0');
    size_t done = 0;
    while (done < length) {
      ssize_t n = ::pread(fd_, &bytes[done], length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(errno, "cannot read", path_);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
  }

  void WriteAt(uint64_t offset, const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(errno, "cannot write", path_);
      // A write that takes nothing would repeat this loop for ever, so it counts as a full disk.
      if (n == 0) Fail(ENOSPC, "cannot write", path_);
      done += static_cast<size_t>(n);
    }
  }

  uint64_t Size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) Fail(errno, "cannot stat", path_);
    return static_cast<uint64_t>(st.st_size);
  }

  void Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail(errno, "cannot truncate", path_);
  }

  void Sync() override {
    // EINVAL means that this kind of file cannot be synced, which is not taken as a failure.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) Fail(errno, "cannot sync", path_);
  }

  void LockForApply() override { LockForApplying(fd_); }
  void UnlockAfterApply() noexcept override { UnlockApply(fd_); }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

// A missing file is created empty. O_CLOEXEC keeps the descriptor out of programs started by exec.
std::unique_ptr<RawFile> OpenPosixFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(errno, "cannot open", path);
  return std::make_unique<PosixFile>(fd, path);
}

}  // namespace zol
