// The one loop that runs a POSIX call again while a signal interrupts it
// (EINTR): the signal handlers are installed without SA_RESTART, so that a
// blocked read returns, and every other call of the shared layer retries.
#ifndef ZOL_STORAGE_POSIX_RETRY_H_
#define ZOL_STORAGE_POSIX_RETRY_H_

#include <cerrno>

namespace zol {

// Runs `call` until it succeeds (a result of 0 or more) or fails with an
// error other than EINTR, which stays in errno.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace zol

#endif  // ZOL_STORAGE_POSIX_RETRY_H_
