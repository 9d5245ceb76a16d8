/*
 * Maps errno values to DOS error numbers through separate file and printer tables: EIO is 101 for
 * a file, 152 for the printer.
 */
#include "console/files/DosError.h"

#include <cerrno>

namespace morva {

int DosErrorFromErrno(int err, FileOp op) {
  switch (err) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: return dos::kPathNotFound;
    case EMFILE: case ENFILE: return dos::kTooManyOpenFiles;
    // ELOOP: a symbolic link that is not followed.
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: case ELOOP: return dos::kAccessDenied;
    case ENOSPC: case EIO: case EFBIG: case EDQUOT: return dos::kDiskWriteError;
    case EBADF: return dos::kFileNotOpen;
    default: break;
  }
  // Only an errno not listed above gets here, and the operation decides: EINVAL gives 5 on open,
  // 100 on read, 101 on write.
  switch (op) {
    case FileOp::Open: return dos::kAccessDenied;
    case FileOp::Read: return dos::kDiskReadError;
    case FileOp::Write: return dos::kDiskWriteError;
  }
  // Reached only when op holds none of the three enumerators.
  return dos::kDiskWriteError;
}

int PrinterErrorFromErrno(int err) {
  switch (err) {
    case ENOSPC: return dos::kOutOfPaper;
    case EIO: case EBUSY: case EAGAIN: case ENXIO: case ENODEV: return dos::kNotReady;
    case EPIPE: return dos::kWriteFault;
    case EROFS: return dos::kWriteProtected;
    default: return dos::kHardwareFailure;
  }
}

}  // namespace morva
