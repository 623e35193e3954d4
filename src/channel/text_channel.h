// A text channel: a name, a direction, a kind of target and a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/bounded_text.h"

namespace zok {

enum class ChannelMode : std::uint8_t { Closed, Reading, Writing };
enum class TargetKind : std::uint8_t { Keyboard, Monitor, Printer, Device, DiskFile };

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
  // Reading: the block in hand and the next byte; writing: bytes not passed on.
  // On a cache line of its own: the kernel copies into a buffer that starts
  // a few bytes past a page-aligned source several times slower.
  alignas(64) std::array<char, ChannelBufferSize> buffer;
  std::size_t position = 0;
  std::size_t end = 0;
  // Reading: the data ended (its end, a Ctrl-Z, or a failed read).
  bool exhausted = false;
  // Reading: what the last ReadLine passed over without storing it (the rest
  // of a line longer than its text) and how many LFs were in that rest. The
  // searches never look; the index checker reports cut lines and lone LFs
  // from these counts, so that it sees lines exactly as ReadLine splits them
  // instead of splitting them a second way.
  std::size_t passedOver = 0;
  std::size_t passedLineFeeds = 0;

  // The keyboard and the monitor: their steps go to the console, not to a file.
  bool OnConsole() const { return kind == TargetKind::Monitor || kind == TargetKind::Keyboard; }
};

}  // namespace zok
