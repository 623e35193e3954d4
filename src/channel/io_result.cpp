/*
 * Turns operating-system error numbers into result codes, and codes into the text shown for them.
 * ResultCodeFor picks the code for a failed call. RunTimeErrorExplanation words it, asking
 * CodeMeaning only where no error number was kept.
 */
#include "channel/io_result.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zok {

std::string_view CodeMeaning(std::uint16_t code) {
  for (const ResultMeaning& entry : ResultMeanings) {
    if (entry.code == code) return entry.meaning;
  }
  return "input or output failure";
}

std::string RunTimeErrorExplanation(std::uint16_t code, int error, std::string_view file) {
  // Room for the longest 16-bit code, 65535, and its ending null.
  char number[8];
  std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(code));
  const std::string_view meaning = error != 0 ? std::string_view(std::strerror(error)) : CodeMeaning(code);
  std::string text = "run-time error " + std::string(number) + ": " + std::string(meaning);
  if (!file.empty()) text += ": " + std::string(file);
  return text;
}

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
      // Anything but a read counts as a write fault here, a failed open or close included.
      return operation == Operation::Read ? Code::ReadFault : Code::WriteFault;
    default:
      // EINTR, for one, ends here as 162.
      return Code::GeneralFailure;
  }
}

}  // namespace zok
