#include "channel/channel_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "channel/dos_path.h"
#include "channel/io_result.h"
#include "channel/open_flags.h"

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
long ChannelReader::NextWindow() {
  TextChannel& channel = channel_;
  ReleaseWindow(system_, channel);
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

void ReleaseWindow(System& system, TextChannel& channel) {
  if (channel.mapped == 0) return;
  system.Unmap(channel.block, channel.mapped);
  channel.mapped = 0;
  channel.block = channel.buffer.data();
}

// A file that cannot be mapped from its start is read into the buffer
// instead. The watch is asked first: a line that runs on over many blocks
// holds off a stop no longer than one block.
long ChannelReader::NextBlock() {
  TextChannel& channel = channel_;
  if (!watch_.BeforeBlock()) {
    stopped_ = true;
    return 0;
  }
  if (channel.byWindows) {
    const long got = NextWindow();
    if (got >= 0 || channel.nextOffset > 0) return got;
    channel.byWindows = false;
  }
  channel.block = channel.buffer.data();
  return system_.Read(channel.fd, channel.buffer.data(), channel.buffer.size());
}

bool ChannelReader::Fill() {
  TextChannel& channel = channel_;
  if (channel.position < channel.end) return true;
  if (channel.exhausted) return false;
  const long got = NextBlock();
  channel.position = 0;
  channel.end = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (got < 0) Fail(static_cast<int>(-got));
  if (got <= 0) channel.exhausted = true;
  return got > 0;
}

void ChannelReader::Fail(int error) {
  if (error_ == 0) error_ = error;
}

// The bytes in hand from the position that stand before a CR or a Ctrl-Z,
// at most most of them. Zeros that stand for bytes a window no longer holds
// run to the window's end, with no CR or Ctrl-Z among them: a span that
// takes any of them ends in one and runs to its limit; NULs before a CR or
// Ctrl-Z are the file's own.
std::size_t ChannelReader::SpanInHand(std::size_t most) {
  TextChannel& channel = channel_;
  const char* from = channel.block + channel.position;
  const std::size_t limit = std::min(most, channel.end - channel.position);
  const std::size_t span = LineSpan(from, limit);
  if (channel.mapped == 0 || span == 0 || span < limit || from[span - 1] != 0) return span;
  TrimWindow();
  return LineSpan(from, std::min(most, channel.end - channel.position));
}

// A file cut short under its window reads as zeros from its new end on: the
// system zeroes the rest of the page that holds the new end, and the bus-error
// guard maps zeros over the pages after it. A page that could not be read
// reads as zeros too. Before a NUL of a window is taken, the window is made to
// end where the file now ends, as a read of the shorter file would, or ends
// in the read error.
void ChannelReader::TrimWindow() {
  TextChannel& channel = channel_;
  struct stat info;
  int error = system_.MappedReadError(channel.block);
  if (error == 0) {
    const int status = system_.Status(channel.fd, info);
    error = status < 0 ? -status : 0;
  }
  if (error != 0) {
    Fail(error);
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

bool ChannelReader::AtEnd() {
  TextChannel& channel = channel_;
  if (!Fill()) return true;
  // Zeros of a cut or unreadable page fill the window to its end.
  if (channel.mapped != 0 && channel.block[channel.position] == 0 && channel.block[channel.end - 1] == 0) {
    TrimWindow();
    if (!Fill()) return true;
  }
  return channel.block[channel.position] == CtrlZ;
}

std::string_view ChannelReader::BlockInHand() const {
  if (error_ != 0) return {};
  return {channel_.block + channel_.position, channel_.end - channel_.position};
}

bool ChannelReader::SkipLinesBefore(std::size_t offset) {
  TextChannel& channel = channel_;
  const std::string_view block = BlockInHand();
  // The line end must lie wholly in the block: a CR as its last byte may
  // still have its LF in the next one.
  const std::size_t limit = std::min(offset, block.empty() ? 0 : block.size() - 1);
  const void* lastCr = limit == 0 ? nullptr : ::memrchr(block.data(), '\r', limit);
  if (lastCr == nullptr) return false;
  channel.position += static_cast<std::size_t>(static_cast<const char*>(lastCr) - block.data()) + 1;
  if (channel.block[channel.position] == '\n') ++channel.position;
  return true;
}

std::uint64_t ChannelReader::BytesNotConsumed() {
  TextChannel& channel = channel_;
  std::uint64_t bytes = channel.end - channel.position;
  if (channel.byWindows) {
    // Counted in the file as it is now: it may have been cut short under
    // the window in hand, or have grown.
    struct stat info;
    const int status = system_.Status(channel.fd, info);
    if (status < 0) {
      Fail(-status);
      return bytes;
    }
    const std::uint64_t at = channel.nextOffset - bytes;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    return size > at ? size - at : 0;
  }
  std::array<char, 4096> rest;
  while (watch_.BeforeBlock()) {
    const long got = system_.Read(channel.fd, rest.data(), rest.size());
    if (got < 0) Fail(static_cast<int>(-got));
    if (got <= 0) return bytes;
    bytes += static_cast<std::uint64_t>(got);
  }
  stopped_ = true;
  return bytes;
}

std::size_t ChannelReader::ReadLine(char* text, std::size_t capacity) {
  TextChannel& channel = channel_;
  channel.passedOver = channel.passedLineFeeds = 0;
  // Take characters up to a CR or Ctrl-Z, or until the text is full.
  std::size_t length = 0;
  while (length < capacity && Fill()) {
    const std::size_t span = SpanInHand(capacity - length);
    std::memcpy(text + length, channel.block + channel.position, span);
    length += span;
    channel.position += span;
    if (channel.position < channel.end) break;  // at a CR or a Ctrl-Z
  }
  // Skip the rest of the line and its CR, and an LF right after that CR; a
  // Ctrl-Z stops the skip without being consumed.
  while (Fill()) {
    const std::size_t span = SpanInHand(channel.end - channel.position);
    const char* from = channel.block + channel.position;
    NotePassedOver(channel, from, from + span);
    channel.position += span;
    if (channel.position == channel.end) continue;
    if (channel.block[channel.position] == CtrlZ) return length;
    ++channel.position;
    if (Fill() && channel.block[channel.position] == '\n') ++channel.position;
    return length;
  }
  return length;
}

ReadOpening OpenToRead(System& system, const std::string& path) {
  ReadOpening opened;
  const int fd = system.Open(path.c_str(), O_RDONLY | ChannelOpenFlags, 0);
  const int status = fd < 0 ? fd : system.Status(fd, opened.info);
  if (status < 0) {
    if (fd >= 0) system.Close(fd);
    opened.error = -status;
    opened.code = ResultCodeFor(-status, Operation::Read, -status == ENOENT && MissingDirectory(system, path));
    return opened;
  }
  if (!S_ISREG(opened.info.st_mode)) {
    system.Close(fd);
    opened.error = S_ISDIR(opened.info.st_mode) ? EISDIR : 0;
    opened.code = Code::AccessDenied;
    return opened;
  }
  opened.fd = fd;
  return opened;
}

void StartReading(TextChannel& channel, const ReadOpening& opened, std::uint64_t smallestToMap) {
  channel.fd = opened.fd;
  channel.kind = TargetKind::DiskFile;
  channel.mode = ChannelMode::Reading;
  channel.position = channel.end = 0;
  channel.exhausted = false;
  channel.block = channel.buffer.data();
  channel.nextOffset = 0;
  channel.fileSize = static_cast<std::uint64_t>(opened.info.st_size);
  channel.byWindows = channel.fileSize >= smallestToMap;
}

}  // namespace zok
