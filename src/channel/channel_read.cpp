#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "channel/io.h"

namespace zok {
namespace {

// How many bytes from the start stand before a CR or a Ctrl-Z.
std::size_t LineSpan(const char* from, std::size_t size) {
  const void* cr = std::memchr(from, '\r', size);
  const std::size_t beforeCr = cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - from);
  const void* ctrlZ = std::memchr(from, CtrlZ, beforeCr);
  return ctrlZ == nullptr ? beforeCr : static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - from);
}

// Counts what ReadLine passes over of a line longer than its text.
void NotePassedOver(TextChannel& channel, const char* from, const char* to) {
  channel.passedOver += static_cast<std::size_t>(to - from);
  channel.passedLineFeeds += static_cast<std::size_t>(std::count(from, to, '\n'));
}

}  // namespace

// The next window of the file, mapped, in place of the one in hand: its size,
// 0 at the end of the file, or the negated error number. The size is looked
// at again for every window after the first, since the file may have been
// cut short or have grown meanwhile. Windows end at multiples of their size,
// where the system may map each as one large page; after the file grew, the
// next starts where the last ended, inside a page.
long Io::NextWindow(TextChannel& channel) {
  ReleaseWindow(channel);
  if (channel.nextOffset > 0) {
    struct stat info;
    const int status = system_.Status(channel.fd, info);
    if (status < 0) return status;
    channel.fileSize = static_cast<std::uint64_t>(info.st_size);
  }
  if (channel.nextOffset >= channel.fileSize) return 0;
  const std::uint64_t windowEnd = (channel.nextOffset / ReadWindowSize + 1) * ReadWindowSize;
  const auto size = static_cast<std::size_t>(std::min(windowEnd, channel.fileSize) - channel.nextOffset);
  const char* data = nullptr;
  const long mapped = system_.Map(channel.fd, static_cast<off_t>(channel.nextOffset), size, data);
  if (mapped <= 0) return mapped < 0 ? mapped : -EIO;
  channel.block = data;
  channel.mapped = static_cast<std::size_t>(mapped);
  channel.nextOffset += channel.mapped;
  return mapped;
}

void Io::ReleaseWindow(TextChannel& channel) {
  if (channel.mapped == 0) return;
  system_.Unmap(channel.block, channel.mapped);
  channel.mapped = 0;
  channel.block = channel.buffer.data();
}

// A file that cannot be mapped from its start is read into the buffer instead.
// A scan may pass over many blocks without a write step or a key read, so
// each block gives the terminal the chance to draw a frame that is due, and
// a stop request is acted on: a line that runs on over many blocks holds off
// a stop no longer than one block.
long Io::NextBlock(TextChannel& channel) {
  console_.KeepUp();
  console_.ActOnBreak();
  if (channel.byWindows) {
    const long got = NextWindow(channel);
    if (got >= 0 || channel.nextOffset > 0) return got;
    channel.byWindows = false;
  }
  channel.block = channel.buffer.data();
  return system_.Read(channel.fd, channel.buffer.data(), channel.buffer.size());
}

bool Io::Fill(TextChannel& channel) {
  if (channel.position < channel.end) return true;
  if (channel.exhausted) return false;
  const long got = NextBlock(channel);
  channel.position = 0;
  channel.end = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (got < 0) FailReading(channel, static_cast<int>(-got));
  if (got <= 0) channel.exhausted = true;
  return got > 0;
}

// A read of the file failed: its code is pending, and what the system said
// is kept for ReadFailure.
void Io::FailReading(const TextChannel& channel, int error) {
  FailOn(channel, error, Operation::Read);
  readFailed_ = true;
}

// The bytes in hand from the position that stand before a CR or a Ctrl-Z,
// at most most of them. Zeros that stand for bytes a window no longer holds
// run to the window's end, with no CR or Ctrl-Z among them: a span that
// takes any of them ends in one and runs to its limit; NULs before a CR or
// Ctrl-Z are the file's own.
std::size_t Io::SpanInHand(TextChannel& channel, std::size_t most) {
  const char* from = channel.block + channel.position;
  const std::size_t limit = std::min(most, channel.end - channel.position);
  const std::size_t span = LineSpan(from, limit);
  if (channel.mapped == 0 || span == 0 || span < limit || from[span - 1] != 0) return span;
  TrimWindow(channel);
  return LineSpan(from, std::min(most, channel.end - channel.position));
}

// A file cut short under its window reads as zeros from its new end on: the
// system zeroes the rest of the page that holds the new end, and the bus-error
// guard maps zeros over the pages after it. A page that could not be read
// reads as zeros too. Before a NUL of a window is taken, the window is made to
// end where the file now ends, as a read of the shorter file would, or ends
// in the read error.
void Io::TrimWindow(TextChannel& channel) {
  struct stat info;
  int error = system_.MappedReadError(channel.block);
  if (error == 0) {
    const int status = system_.Status(channel.fd, info);
    error = status < 0 ? -status : 0;
  }
  if (error != 0) {
    FailReading(channel, error);
    channel.end = channel.position;
    channel.exhausted = true;
    return;
  }
  channel.fileSize = static_cast<std::uint64_t>(info.st_size);
  if (channel.fileSize >= channel.nextOffset) return;
  const std::size_t cut = static_cast<std::size_t>(
      std::min<std::uint64_t>(channel.nextOffset - channel.fileSize, channel.end - channel.position));
  channel.end -= cut;
  channel.nextOffset -= cut;
}

bool Io::AtEndOfFile(TextChannel& channel) {
  if (pending_ != 0) return false;
  if (channel.mode != ChannelMode::Reading) {
    Fail(channel, Code::NotOpenForReading);
    return false;
  }
  if (!Fill(channel)) return true;
  // Zeros of a cut or unreadable page fill the window to its end.
  if (channel.mapped != 0 && channel.block[channel.position] == 0 && channel.block[channel.end - 1] == 0) {
    TrimWindow(channel);
    if (!Fill(channel)) return true;
  }
  return channel.block[channel.position] == CtrlZ;
}

std::string_view Io::BlockInHand(const TextChannel& channel) const {
  if (pending_ != 0 || channel.mode != ChannelMode::Reading) return {};
  return {channel.block + channel.position, channel.end - channel.position};
}

bool Io::SkipLinesBefore(TextChannel& channel, std::size_t offset) {
  const std::string_view block = BlockInHand(channel);
  // The line end must lie wholly in the block: a CR as its last byte may
  // still have its LF in the next one.
  const std::size_t limit = std::min(offset, block.empty() ? 0 : block.size() - 1);
  const void* lastCr = limit == 0 ? nullptr : ::memrchr(block.data(), '\r', limit);
  if (lastCr == nullptr) return false;
  channel.position += static_cast<std::size_t>(static_cast<const char*>(lastCr) - block.data()) + 1;
  if (channel.block[channel.position] == '\n') ++channel.position;
  return true;
}

std::uint64_t Io::BytesNotConsumed(TextChannel& channel) {
  if (pending_ != 0 || channel.mode != ChannelMode::Reading) return 0;
  std::uint64_t bytes = channel.end - channel.position;
  if (channel.byWindows) {
    // Counted in the file as it is now: it may have been cut short under
    // the window in hand, or have grown.
    struct stat info;
    const int status = system_.Status(channel.fd, info);
    if (status < 0) {
      FailReading(channel, -status);
      return bytes;
    }
    const std::uint64_t at = channel.nextOffset - bytes;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    return size > at ? size - at : 0;
  }
  std::array<char, 4096> rest;
  for (;;) {
    console_.KeepUp();
    const long got = system_.Read(channel.fd, rest.data(), rest.size());
    if (got < 0) FailReading(channel, static_cast<int>(-got));
    if (got <= 0) return bytes;
    bytes += static_cast<std::uint64_t>(got);
  }
}

std::size_t Io::ReadInto(TextChannel& channel, char* text, std::size_t capacity) {
  if (pending_ != 0) return 0;
  if (channel.mode != ChannelMode::Reading) {
    Fail(channel, Code::NotOpenForReading);
    return 0;
  }
  channel.passedOver = channel.passedLineFeeds = 0;
  if (channel.kind == TargetKind::Keyboard) {
    const std::string_view line = console_.ReadLine();
    const std::size_t length = line.size() < capacity ? line.size() : capacity;
    std::memcpy(text, line.data(), length);
    channel.passedOver = line.size() - length;
    return length;
  }
  // Take characters up to a CR or Ctrl-Z, or until the text is full.
  std::size_t length = 0;
  while (length < capacity && Fill(channel)) {
    const std::size_t span = SpanInHand(channel, capacity - length);
    std::memcpy(text + length, channel.block + channel.position, span);
    length += span;
    channel.position += span;
    if (channel.position < channel.end) break;  // at a CR or a Ctrl-Z
  }
  // Skip the rest of the line and its CR, and an LF right after that CR; a
  // Ctrl-Z stops the skip without being consumed.
  while (Fill(channel)) {
    const std::size_t span = SpanInHand(channel, channel.end - channel.position);
    const char* from = channel.block + channel.position;
    NotePassedOver(channel, from, from + span);
    channel.position += span;
    if (channel.position == channel.end) continue;
    if (channel.block[channel.position] == CtrlZ) return length;
    ++channel.position;
    if (Fill(channel) && channel.block[channel.position] == '\n') ++channel.position;
    return length;
  }
  return length;
}

}  // namespace zok
