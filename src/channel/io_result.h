// The program's result codes for failed input and output steps.
#pragma once

#include <cstdint>

namespace zok {

enum class Operation : std::uint8_t { Open, Read, Write, Close, Delete };

namespace Code {
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t DiskFull = 101;
inline constexpr std::uint16_t NotBound = 102;
inline constexpr std::uint16_t NotOpen = 103;
inline constexpr std::uint16_t NotOpenForReading = 104;
inline constexpr std::uint16_t NotOpenForWriting = 105;
inline constexpr std::uint16_t WriteProtected = 150;
inline constexpr std::uint16_t ReadFault = 154;
inline constexpr std::uint16_t WriteFault = 160;
inline constexpr std::uint16_t GeneralFailure = 162;
}  // namespace Code

// Maps an operating-system error number of one operation to a result code.
// missingDirectory tells a missing file from a missing directory on its path.
std::uint16_t ResultCodeFor(int error, Operation operation, bool missingDirectory = false);

}  // namespace zok
