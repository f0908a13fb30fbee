/*
 * Sorts errno values into the error trap's condition codes, one table for data files and one for
 * printers, since the same errno differs in meaning: ENOSPC is a full disk for one, no paper for
 * the other.
 */
#include "base/condition.h"

#include <cerrno>

namespace zol {

int DataFileCondition(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDiskMediaError;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
      return kDiskNotReady;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENAMETOOLONG:
      return kBadFileName;
    default:
      return kDiskMediaError;
  }
}

int PrinterCondition(int err) {
  switch (err) {
    case ENOSPC:
      return kOutOfPaper;
    case EIO:
      return kDeviceIoError;
    case EPIPE:
      return kDeviceFault;
    case ETIMEDOUT:
    case EAGAIN:
      return kDeviceTimeout;
    default:
      return kDeviceUnavailable;
  }
}

}  // namespace zol
