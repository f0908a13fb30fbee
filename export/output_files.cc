#include "export/output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zol {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteTemporary(const std::string& path, const std::string& bytes, std::string* why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *why = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) *why = "cannot write " + path + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    *why = "cannot write " + path + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool WriteFilesWhole(const std::string& folder, const std::vector<CsvFile>& files,
                     std::string* why) {
  std::vector<std::string> temporary;
  std::string suffix = ".tmp" + std::to_string(::getpid());
  bool ok = true;
  for (const CsvFile& file : files) {
    std::string path = folder + "/." + file.name + suffix;
    temporary.push_back(path);
    if (!WriteTemporary(path, file.bytes, why)) {
      ok = false;
      break;
    }
  }
  for (size_t i = 0; ok && i < files.size(); ++i) {
    std::string target = folder + "/" + files[i].name;
    if (std::rename(temporary[i].c_str(), target.c_str()) != 0) {
      *why = "cannot rename " + temporary[i] + " to " + target + ": " + std::strerror(errno);
      ok = false;
    }
  }
  if (!ok) {
    for (const std::string& path : temporary) ::unlink(path.c_str());
  }
  if (ok) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return ok;
}

}  // namespace zol
