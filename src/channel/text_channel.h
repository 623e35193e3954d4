// A text channel: a name, a direction, a kind of target and a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "system/system.h"
#include "text/bounded_text.h"

namespace zok {

enum class ChannelMode : std::uint8_t { Closed, Reading, Writing };
// A Stream is a descriptor the program was given (standard output, or the
// standard input the index checker reads): read or written in blocks like a
// disk file, never read back, cut or closed.
enum class TargetKind : std::uint8_t { Keyboard, Monitor, Printer, Device, DiskFile, Stream };

// Files are read and written in large blocks; only the rules of lines,
// Ctrl-Z and appending are visible to the user, never the block size.
inline constexpr std::size_t ChannelBufferSize = 64 * 1024;
// Appending looks for a Ctrl-Z in this many bytes before the end.
inline constexpr std::size_t AppendWindow = 128;
inline constexpr char CtrlZ = 26;

struct TextChannel {
  BoundedText<80> name;
  bool bound = false;
  ChannelMode mode = ChannelMode::Closed;
  TargetKind kind = TargetKind::DiskFile;
  int fd = -1;
  // Reading a file that is not mapped: the block in hand; writing: bytes not
  // passed on. On a cache line of its own: the kernel copies into a buffer
  // that starts a few bytes past a page-aligned source several times slower.
  alignas(64) std::array<char, ChannelBufferSize> buffer;
  std::size_t position = 0;
  std::size_t end = 0;
  // Reading: the block in hand (the buffer or the mapped window); position
  // and end count in it.
  const char* block = nullptr;
  // Reading by windows (off once the system cannot map the file): where in
  // the file the next window starts, the file's size when last looked at, and
  // the size of the window mapped now (0: none).
  bool byWindows = false;
  std::uint64_t nextOffset = 0;
  std::uint64_t fileSize = 0;
  std::size_t mapped = 0;
  // Reading: the data ended (its end, a Ctrl-Z, or a failed read).
  bool exhausted = false;
  // Reading: what the last ReadLine passed over without storing it (the rest
  // of a line longer than its text) and how many LFs were in that rest. The
  // searches never look; the index checker reports cut lines and lone LFs
  // from these counts, so that it sees lines exactly as ReadLine splits them
  // instead of splitting them a second way; the path entry refuses a typed
  // path that was cut.
  std::size_t passedOver = 0;
  std::size_t passedLineFeeds = 0;

  // The keyboard and the monitor: their steps go to the console, not to a file.
  bool OnConsole() const { return kind == TargetKind::Monitor || kind == TargetKind::Keyboard; }
};

}  // namespace zok
