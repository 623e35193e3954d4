#include "channel/io_result.h"

#include <cerrno>

namespace zok {

std::uint16_t ResultCodeFor(int error, Operation operation, bool missingDirectory) {
  switch (error) {
    case ENOENT:
      return missingDirectory ? Code::PathNotFound : Code::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Code::PathNotFound;
    case EMFILE:
    case ENFILE:
      return Code::TooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return Code::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EPIPE:  // a pipe or FIFO whose reader has gone takes no more
      return Code::DiskFull;
    case EROFS:
      return Code::WriteProtected;
    case EIO:
      return operation == Operation::Read ? Code::ReadFault : Code::WriteFault;
    default:
      return Code::GeneralFailure;
  }
}

}  // namespace zok
