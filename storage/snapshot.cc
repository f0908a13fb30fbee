#include "storage/snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "base/data_file_catalogue.h"
#include "base/records.h"
#include "storage/apply_lock.h"
#include "storage/backup_set.h"
#include "storage/journal_recovery.h"

namespace zol {
namespace {

// Why a pass over the files gave no copy: another pass may (a writer was
// applying, a file was replaced), or none will (the folder is unreadable).
enum class Pass { kCopied, kAgain, kFailed };

struct OpenFile {
  std::string name;
  int fd = -1;
  struct stat seen = {};
};

// The descriptors of one pass, closed (which drops their locks) at its end.
class OpenFiles {
 public:
  ~OpenFiles() {
    for (OpenFile& file : files_) ::close(file.fd);
  }
  std::vector<OpenFile>& all() { return files_; }

 private:
  std::vector<OpenFile> files_;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Unchanged(const struct stat& a, const struct stat& b) {
  return SameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Opens a data file for reading without following a symlink. Absent: the
// result holds fd -1.
Pass OpenForReading(const std::string& folder, const std::string& name, OpenFile* file,
                    std::string* why) {
  std::string path = folder + "/" + name;
  file->name = name;
  do {
    file->fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  } while (file->fd < 0 && errno == EINTR);
  if (file->fd < 0) {
    if (errno == ENOENT) return Pass::kCopied;
    *why = errno == ELOOP ? path + " is a symbolic link, not a data file"
                          : "cannot open " + path + ": " + std::strerror(errno);
    return Pass::kFailed;
  }
  if (::fstat(file->fd, &file->seen) != 0 || !S_ISREG(file->seen.st_mode)) {
    *why = path + " is not a regular file";
    return Pass::kFailed;
  }
  return Pass::kCopied;
}

bool ReadWhole(int fd, size_t size, std::string* bytes) {
  bytes->assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, &(*bytes)[done], size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes->resize(done);
  return true;
}

// Every name still names the file that was opened and locked, and no file
// has appeared since: a history sort or a first write in between means
// another pass.
bool NamesStillHold(const std::string& folder, std::vector<OpenFile>& files) {
  for (const OpenFile& file : files) {
    struct stat now;
    bool present = ::lstat((folder + "/" + file.name).c_str(), &now) == 0;
    if (present != (file.fd >= 0)) return false;
    if (present && !SameFile(now, file.seen)) return false;
  }
  return true;
}

Pass CopyOnce(const std::string& folder, Snapshot* out, std::string* journal, std::string* why) {
  OpenFiles open;
  for (const DataFileEntry& entry : kDataFiles) {
    OpenFile file;
    Pass opened = OpenForReading(folder, entry.name, &file, why);
    open.all().push_back(file);
    if (opened != Pass::kCopied) return opened;
  }
  for (OpenFile& file : open.all()) {
    if (file.fd >= 0 && !TryLockForReading(file.fd)) return Pass::kAgain;
  }
  if (!NamesStillHold(folder, open.all())) return Pass::kAgain;
  // A restore puts its files in place one rename at a time from its commit
  // on: until it is finished the names hold no one set.
  struct stat swap;
  if (::lstat((folder + "/" + DataPlace(folder).committed).c_str(), &swap) == 0) {
    return Pass::kAgain;
  }
  out->files.clear();
  for (OpenFile& file : open.all()) {
    if (file.fd < 0) continue;
    std::string& bytes = out->files[file.name];
    struct stat after;
    if (!ReadWhole(file.fd, static_cast<size_t>(file.seen.st_size), &bytes) ||
        ::fstat(file.fd, &after) != 0) {
      *why = "cannot read " + folder + "/" + file.name + ": " + std::strerror(errno);
      return Pass::kFailed;
    }
    // A writer that gave up waiting for this copy changed the file under it.
    if (!Unchanged(after, file.seen)) return Pass::kAgain;
  }
  // The journal changes only while its writer holds the locks just taken.
  OpenFile journal_file;
  if (OpenForReading(folder, kJournalFile, &journal_file, why) != Pass::kCopied) {
    return Pass::kFailed;
  }
  journal->clear();
  if (journal_file.fd >= 0) {
    bool read = ReadWhole(journal_file.fd, static_cast<size_t>(journal_file.seen.st_size), journal);
    ::close(journal_file.fd);
    if (!read) {
      *why = "cannot read " + folder + "/" + kJournalFile;
      return Pass::kFailed;
    }
  }
  return Pass::kCopied;
}

}  // namespace

const std::string* Snapshot::Find(const std::string& name) const {
  auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

bool TakeSnapshot(const std::string& folder, Snapshot* out, std::string* why,
                  std::chrono::milliseconds timeout) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = "there is no folder " + folder;
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string journal;
  for (;;) {
    Pass pass = CopyOnce(folder, out, &journal, why);
    if (pass == Pass::kCopied) break;
    if (pass == Pass::kFailed) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      *why = "the files in " + folder + " are being written without a pause; please try again";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // What the next open of the drive would make of the files.
  WriteGroupsOver(DecodeJournal(journal), &out->files);
  return true;
}

}  // namespace zol
