#include "export/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zol {

void WholeFiles::File::Write(const std::string& bytes) {
  if (!error.empty()) return;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + temporary + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      return;
    }
    done += static_cast<size_t>(n);
  }
}

WholeFiles::~WholeFiles() {
  for (const auto& file : files_) {
    if (file->fd >= 0) ::close(file->fd);
    if (!committed_) ::unlink(file->temporary.c_str());
  }
}

CsvSink& WholeFiles::Open(const std::string& name) {
  auto file = std::make_unique<File>();
  file->target = folder_ + "/" + name;
  file->temporary = folder_ + "/." + name + ".tmp" + std::to_string(::getpid());
  file->fd =
      ::open(file->temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (file->fd < 0) file->error = "cannot create " + file->temporary + ": " + std::strerror(errno);
  files_.push_back(std::move(file));
  return *files_.back();
}

bool WholeFiles::Commit(std::string* why) {
  for (const auto& file : files_) {
    if (file->error.empty() && ::fsync(file->fd) != 0) {
      file->error = "cannot write " + file->temporary + ": " + std::strerror(errno);
    }
    if (file->fd >= 0 && ::close(file->fd) != 0 && file->error.empty()) {
      file->error = "cannot write " + file->temporary + ": " + std::strerror(errno);
    }
    file->fd = -1;
    if (!file->error.empty()) {
      *why = file->error;
      return false;
    }
  }
  // A target that is a folder would stop the renames half way: none is made.
  for (const auto& file : files_) {
    struct stat seen;
    if (::lstat(file->target.c_str(), &seen) == 0 && S_ISDIR(seen.st_mode)) {
      *why = "cannot write " + file->target + ": it is a folder";
      return false;
    }
  }
  for (const auto& file : files_) {
    if (std::rename(file->temporary.c_str(), file->target.c_str()) != 0) {
      *why =
          "cannot rename " + file->temporary + " to " + file->target + ": " + std::strerror(errno);
      return false;
    }
  }
  committed_ = true;
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace zol
