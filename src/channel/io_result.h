// The program's result codes for failed input and output steps, and what
// each means: one table for the messages, the manual page and the README.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// A result code and its meaning in a few words.
struct ResultMeaning {
  std::uint16_t code;
  std::string_view meaning;
};

// Every code the program gives, in ascending order.
inline constexpr std::array<ResultMeaning, 13> ResultMeanings = {{
    {Code::FileNotFound, "file not found"},
    {Code::PathNotFound, "path not found"},
    {Code::TooManyFiles, "too many open files"},
    {Code::AccessDenied, "access denied or not a plain file"},
    {Code::DiskFull, "disk full"},
    {Code::NotBound, "channel not bound"},
    {Code::NotOpen, "channel not open"},
    {Code::NotOpenForReading, "channel not open for reading"},
    {Code::NotOpenForWriting, "channel not open for writing"},
    {Code::WriteProtected, "read-only file system"},
    {Code::ReadFault, "read fault"},
    {Code::WriteFault, "write or printer fault"},
    {Code::GeneralFailure, "general failure"},
}};

// The meaning of a code from the table; a code outside it is an
// "input or output failure".
std::string_view CodeMeaning(std::uint16_t code);

// The code as three digits, what went wrong and the file it happened on, as
// "run-time error 101: Broken pipe: standard output". What went wrong is what
// the system's error number means where a failed call gave one, and the
// code's meaning where none did, as in
// "run-time error 103: channel not open: REPORT.TXT".
std::string RunTimeErrorExplanation(std::uint16_t code, int error, std::string_view file);

// Maps an operating-system error number of one operation to a result code.
// missingDirectory tells a missing file from a missing directory on its path.
std::uint16_t ResultCodeFor(int error, Operation operation, bool missingDirectory = false);

}  // namespace zok
