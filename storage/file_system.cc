// The operating system's side of FileSystem: every POSIX file call of the
// shared layer, each retried when a signal interrupts it.
#include "storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/condition.h"
#include "storage/apply_lock.h"
#include "storage/posix_retry.h"

namespace zol {
namespace {

// Maps an errno value to a data-file condition and keeps the raw number with it. It never returns,
// which is why methods such as Remove can end on it without a return value.
[[noreturn]] void Fail(int err, const std::string& what, const std::string& path) {
  throw Condition(DataFileCondition(err), what + " " + path).WithSystemError(err);
}

[[noreturn]] void RefuseKind(const std::string& path) { throw NotADataFile(path); }

// Serves both open descriptors and paths, so identities from either side compare field by field.
// Times become one count of nanoseconds: 2 s and 5 ns give 2000000005.
FileIdentity IdentityOfStat(const struct stat& st) {
  FileIdentity identity;
  identity.device = static_cast<uint64_t>(st.st_dev);
  identity.inode = static_cast<uint64_t>(st.st_ino);
  identity.size = static_cast<uint64_t>(st.st_size);
  identity.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  identity.status_changed_ns =
      static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return identity;
}

// Owns its descriptor and closes it on destruction. Reads and writes carry their own offset, so no
// call depends on where an earlier one left the file position; the path serves only to name the
// file in conditions.
class PosixFile : public RawFile {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  std::string ReadAt(uint64_t offset, size_t length) override {
    std::string bytes(length, '\0');
    size_t done = 0;
    // One pread may deliver less than asked: if 100 bytes are wanted and 60 arrive, the next round
    // asks for 40 at offset + 60.
    while (done < length) {
      ssize_t n = RetryOnInterrupt([&] {
        return ::pread(fd_, &bytes[done], length - done, static_cast<off_t>(offset + done));
      });
      if (n < 0) Fail(errno, "cannot read", path_);
      // End of file is no failure: the caller gets a shorter string, empty when the offset lies at
      // or past the end.
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
  }

  void WriteAt(uint64_t offset, const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = RetryOnInterrupt([&] {
        return ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + done));
      });
      if (n < 0) Fail(errno, "cannot write", path_);
      // A write that takes no bytes would keep this loop turning forever, so it is reported as a
      // full disk.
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
    if (RetryOnInterrupt([&] { return ::ftruncate(fd_, static_cast<off_t>(size)); }) != 0) {
      Fail(errno, "cannot truncate", path_);
    }
  }

  void Sync() override {
    // EINVAL means the descriptor's file does not support syncing, which is tolerated; other
    // failures must reach the caller, since the bytes may not be on the disk.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) Fail(errno, "cannot sync", path_);
  }

  void LockForApply() override { LockForApplying(fd_); }
  void UnlockAfterApply() noexcept override { UnlockApply(fd_); }
  // The qualifier is needed: the bare name would find this method, which takes no descriptor.
  bool TryLockForReading() override { return zol::TryLockForReading(fd_); }

  FileIdentity Identity() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) Fail(errno, "cannot stat", path_);
    return IdentityOfStat(st);
  }

 private:
  int fd_;
  std::string path_;
};

// Owns the descriptor whose open folder carries the flock. That lock belongs to the open file
// description, not to the process, so it survives an exec as long as the descriptor does.
class PosixHeldFolder : public HeldFolder {
 public:
  PosixHeldFolder(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
  ~PosixHeldFolder() override { ::close(fd_); }  // the only descriptor: the lock drops

  bool TryLock() override {
    if (RetryOnInterrupt([&] { return ::flock(fd_, LOCK_EX | LOCK_NB); }) == 0) return true;
    // Only this error means another holder; DriveLock::Take polls again on false, while a
    // Condition ends the wait at once.
    if (errno == EWOULDBLOCK) return false;
    Fail(errno, "cannot lock", folder_);
  }

  // Every failure counts as "not shared", so DriveInUse answers true when its patience runs out on
  // one. A share that succeeds lasts until this object is destroyed.
  bool TryShare() override {
    return RetryOnInterrupt([&] { return ::flock(fd_, LOCK_SH | LOCK_NB); }) == 0;
  }

  int number() const override { return fd_; }

  void KeepAcrossExec(bool keep) override {
    // The present flags are read first so that only the close-on-exec bit changes.
    int flags = ::fcntl(fd_, F_GETFD);
    if (flags < 0) return;
    ::fcntl(fd_, F_SETFD, keep ? (flags & ~FD_CLOEXEC) : (flags | FD_CLOEXEC));
  }

 private:
  int fd_;
  std::string folder_;
};

// Fails on anything that is not a folder. The descriptor closes on exec until KeepAcrossExec(true)
// says otherwise.
int OpenFolder(const std::string& folder) {
  return RetryOnInterrupt(
      [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

// Opens without following a link at the end of the path and without
// waiting on a pipe, then makes sure a regular file was opened. Returns -1
// (errno set) when the open itself fails.
int OpenRegular(const std::string& path, int flags) {
  int fd = RetryOnInterrupt(
      [&] { return ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644); });
  if (fd < 0) {
    // These errors come from the kind of thing found, such as a link at the end (ELOOP) or a
    // folder opened for writing (EISDIR). They get the same refusal as the check after the open.
    if (errno == ELOOP || errno == EISDIR || errno == ENXIO) RefuseKind(path);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Saved first because close may overwrite errno.
    int err = errno;
    ::close(fd);
    Fail(err, "cannot stat", path);
  }
  // A folder opened read-only, or a pipe, gets past the open itself and is caught only here.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    RefuseKind(path);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

class Posix : public FileSystem {
 public:
  std::unique_ptr<RawFile> OpenFile(const std::string& path) override {
    int fd = OpenRegular(path, O_RDWR | O_CREAT);
    if (fd < 0) Fail(errno, "cannot open", path);
    return std::make_unique<PosixFile>(fd, path);
  }

  std::unique_ptr<RawFile> OpenForReading(const std::string& path) override {
    int fd = OpenRegular(path, O_RDONLY);
    // Only a missing name yields nullptr; a file that exists but cannot be opened is a Condition,
    // so the two are never confused.
    if (fd < 0 && errno == ENOENT) return nullptr;
    if (fd < 0) Fail(errno, "cannot open", path);
    return std::make_unique<PosixFile>(fd, path);
  }

  std::unique_ptr<RawFile> CreateNew(const std::string& path) override {
    int fd = RetryOnInterrupt([&] {
      // O_EXCL makes the open fail on any existing name, so what opens is a new regular file and
      // needs no check of its kind.
      return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    });
    if (fd < 0) Fail(errno, "cannot create", path);
    return std::make_unique<PosixFile>(fd, path);
  }

  bool ReadWhole(const std::string& path, std::string* bytes) override {
    std::unique_ptr<RawFile> file = OpenForReading(path);
    if (!file) return false;
    *bytes = file->ReadAt(0, static_cast<size_t>(file->Size()));
    return true;
  }

  bool Remove(const std::string& path) override {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(errno, "cannot remove", path);
  }

  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno, "cannot replace", to);
  }

  void CopyPermissions(const std::string& from, const std::string& to) override {
    struct stat st;
    // The mask drops the file-type bits and keeps the permission bits: octal 100640 becomes 0640.
    if (::stat(from.c_str(), &st) == 0) ::chmod(to.c_str(), st.st_mode & 07777);
  }

  void SyncFolder(const std::string& folder) override {
    int fd = OpenFolder(folder);
    if (fd < 0) return;  // a folder that cannot be opened cannot be synced either
    int result = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (result != 0 && err != EINVAL) Fail(err, "cannot sync folder", folder);
  }

  std::vector<std::string> ListFolder(const std::string& folder) override {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) Fail(errno, "cannot list", folder);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must be zero before the loop and saved before closedir.
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    int err = errno;
    ::closedir(dir);
    if (err != 0) Fail(err, "cannot list", folder);
    std::sort(names.begin(), names.end());
    return names;
  }

  bool MakeFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    int err = errno;
    // mkdir reports EEXIST for a plain file of that name too. Only a folder, or a link leading to
    // one, counts as already there.
    if (err == EEXIST && TargetKindOf(path) == PathKind::kFolder) return false;
    Fail(err, "cannot create folder", path);
  }

  bool RemoveEmptyFolder(const std::string& path) override {
    if (::rmdir(path.c_str()) == 0) return true;
    // POSIX lets rmdir report a folder that is not empty by either ENOTEMPTY or EEXIST.
    if (errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST) return false;
    Fail(errno, "cannot remove folder", path);
  }

  std::optional<uint64_t> FreeBytes(const std::string& folder) override {
    struct statvfs fs;
    if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
    // f_bavail counts blocks open to unprivileged programs in units of f_frsize: 1000 blocks of
    // 4096 give 4096000 bytes. The cast makes the product 64 bits wide.
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  }

  PathKind KindOf(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return PathKind::kMissing;
    return KindOfMode(st.st_mode);
  }

  PathKind TargetKindOf(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return PathKind::kMissing;
    return KindOfMode(st.st_mode);
  }

  bool IdentityOf(const std::string& path, FileIdentity* identity) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
      *identity = IdentityOfStat(st);
      return true;
    }
    // ENOTDIR means an earlier part of the path is no folder, so nothing can exist under the name
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail(errno, "cannot stat", path);
  }

  std::unique_ptr<HeldFolder> HoldFolder(const std::string& folder) override {
    int fd = OpenFolder(folder);
    if (fd < 0) Fail(errno, "cannot open", folder);
    return std::make_unique<PosixHeldFolder>(fd, folder);
  }

  std::unique_ptr<HeldFolder> AdoptFolder(int number, const std::string& folder) override {
    struct stat held, wanted;
    // fstat fails when the number is not an open descriptor. The folder's path is followed through
    // links, as HoldFolder does, so a linked drive folder still matches.
    if (::fstat(number, &held) != 0 || ::stat(folder.c_str(), &wanted) != 0) return nullptr;
    if (!S_ISDIR(held.st_mode) || held.st_dev != wanted.st_dev || held.st_ino != wanted.st_ino) {
      return nullptr;
    }
    // Ownership passes only here: from now on the object closes the number, whereas the refusals
    // above leave it open.
    return std::make_unique<PosixHeldFolder>(number, folder);
  }

 private:
  static PathKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::kFile;
    if (S_ISDIR(mode)) return PathKind::kFolder;
    if (S_ISLNK(mode)) return PathKind::kSymlink;
    return PathKind::kOther;
  }
};

}  // namespace

// The default for file systems that do not override it, built from their own KindOf and
// OpenForReading. The second test covers a file that vanishes between the two calls. Posix
// overrides it with a single lstat and opens nothing.
bool FileSystem::IdentityOf(const std::string& path, FileIdentity* identity) {
  if (KindOf(path) == PathKind::kMissing) return false;
  std::unique_ptr<RawFile> file = OpenForReading(path);
  if (!file) return false;
  *identity = file->Identity();
  return true;
}

Condition NotADataFile(const std::string& path) {
  return Condition(kPermissionDenied, "not a regular file, refused: " + path,
                   {"NOT A DATA FILE: " + path});  // named under the trap's lines
}

FileSystem& PosixFileSystem() {
  // Built on the first call and kept until the program ends, so references held by a DriveLock
  // stay valid.
  static Posix posix;  // holds nothing: one is as good as another
  return posix;
}

std::unique_ptr<RawFile> OpenPosixFile(const std::string& path) {
  return PosixFileSystem().OpenFile(path);
}

// Cuts at the last slash: "/a/b" gives "/a", "/a" gives "/" and "a" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void ReplaceFileWhole(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmp";
  {
    std::unique_ptr<RawFile> file = fs.OpenFile(temporary);
    // A leftover of 100 bytes would otherwise keep its last 40 behind a new content of 60.
    file->Truncate(0);
    file->WriteAt(0, bytes);
    // Must come before the rename, or a power loss could leave the final name on a file whose
    // bytes never reached the disk.
    file->Sync();
  }
  // Done before the rename so that the new file already has the old one's rights when it appears
  // under the final name.
  fs.CopyPermissions(path, temporary);
  fs.Rename(temporary, path);
  // The rename changes the folder, not the file, so it needs a sync of its own to last through a
  // power loss.
  fs.SyncFolder(FolderOf(path));
}

}  // namespace zol
