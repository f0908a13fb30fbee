/*
 * Reads a small secret file whole, after checking its type, mode and size on the opened
 * descriptor. Because fstat and read use the same descriptor, the file that is checked is the file
 * that is read, even if the path is renamed in between.
 */
#include "web/signin/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zol {
namespace web {

bool OwnerAlone(unsigned mode) { return (mode & (S_IRWXG | S_IRWXO)) == 0; }

bool ReadSecretFile(const std::string& path, const std::string& what, size_t most,
                    std::string* bytes, std::string* why) {
  // Without O_NONBLOCK, opening a pipe that has no writer would block here, before fstat could
  // refuse it. O_NOFOLLOW makes a link fail with ELOOP.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *why = errno == ELOOP ? "the " + what + " " + path + " is a link: name the file itself"
                          : "cannot read the " + what + " " + path;
    return false;
  }
  struct stat seen;
  bool ok = false;
  if (::fstat(fd, &seen) != 0) {
    *why = "cannot read the " + what + " " + path;
  } else if (!S_ISREG(seen.st_mode)) {
    *why = "the " + what + " " + path + " is not a regular file: name a file that holds it";
  } else if (!OwnerAlone(seen.st_mode)) {
    *why = "the " + what + " " + path + " can be read or written by others: chmod 600 " + path;
  } else if (static_cast<size_t>(seen.st_size) > most) {
    *why = "the " + what + " " + path + " is larger than " + std::to_string(most / 1024) +
           " KiB: it is not a " + what;
  } else {
    bytes->assign(static_cast<size_t>(seen.st_size), '\0');
    size_t got = 0;
    while (got < bytes->size()) {
      ssize_t n = ::read(fd, &(*bytes)[got], bytes->size() - got);
      // A signal may interrupt a read; trying again keeps the secret whole.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes->resize(got);
    ok = true;
  }
  ::close(fd);
  return ok;
}

}  // namespace web
}  // namespace zol
