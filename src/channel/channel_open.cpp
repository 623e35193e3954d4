/*
 * Opens, closes and deletes the files behind text channels, and takes back what was written since
 * a mark. An open first closes what the channel still holds, then turns its name into a host path.
 * Reading goes through OpenToRead and StartReading; writing, cutting and deleting go through
 * kept_. Buffered bytes reach the file by Flush, which must come before the descriptor is given
 * up.
 */
#include <cerrno>
#include <cstring>

#include "channel/dos_path.h"
#include "channel/io.h"
#include "channel/open_flags.h"

namespace zok {

Io::Io(Console& console, System& system, std::string printerPath, NameForm nameForm)
    : console_(console),
      system_(system),
      printerPath_(std::move(printerPath)),
      nameForm_(nameForm),
      kept_(system, nameForm) {}

void Io::BindDevice(TextChannel& channel, std::string_view name, TargetKind kind) {
  channel.name.Assign(name);
  channel.bound = true;
  channel.kind = kind;
  channel.mode = kind == TargetKind::Keyboard ? ChannelMode::Reading : ChannelMode::Writing;
}

// Only stores the name and marks the channel closed; an open descriptor would be lost here, so a
// channel in use must be closed first.
void Io::BindChannel(TextChannel& channel, std::string_view name) {
  channel.name.Assign(name);
  channel.bound = true;
  channel.mode = ChannelMode::Closed;
  channel.position = channel.end = 0;
  channel.exhausted = false;
}

// Writing and deleting follow symbolic links to the entry they end at, so kept_ is asked about the
// target rather than the link. Reading leaves links to the open itself.
std::string Io::HostPathOf(std::string_view name, Operation operation) {
  if (operation == Operation::Read) return HostPath(system_, name, nameForm_, LookUp::PlainFile);
  return LinkTarget(system_, HostPath(system_, name, nameForm_, LookUp::AnyEntry));
}

bool Io::OpenFile(TextChannel& channel, int flags, Operation operation) {
  if (channel.mode != ChannelMode::Closed) CloseChannel(channel);
  if (!channel.bound) {
    Fail(channel, Code::NotBound);
    return false;
  }
  // The name must match exactly, letter case included. The empty test keeps a channel with an
  // empty name from matching while no stream is attached.
  if (!streamName_.empty() && channel.name.View() == streamName_) return OpenStream(channel, operation);
  return OpenPath(channel, HostPathOf(channel.name, operation), flags, operation);
}

bool Io::OpenPath(TextChannel& channel, const std::string& path, int flags, Operation operation) {
  if (operation == Operation::Read) {
    const ReadOpening opened = OpenToRead(system_, path);
    if (opened.fd < 0) {
      FailOn(channel, opened.error, opened.code);
      return false;
    }
    StartReading(channel, opened, system_.SmallestFileToMap());
    Track(channel);
    return true;
  }
  struct stat info;
  const int fd = kept_.Open(path, flags, info);
  if (fd < 0) {
    // ENOENT can mean a missing file or a missing directory on the way to it; MissingDirectory
    // tells which.
    FailOn(channel, -fd, operation, -fd == ENOENT && MissingDirectory(system_, path));
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    system_.Close(fd);
    FailOn(channel, EISDIR, Code::AccessDenied);
    return false;
  }
  // Later steps rely on this split: only a DiskFile is searched for a Ctrl-Z, marked by MarkEnd,
  // or counted as full after a short write.
  TakeDescriptor(channel, fd, S_ISREG(info.st_mode) ? TargetKind::DiskFile : TargetKind::Device, operation);
  channel.fileSize = static_cast<std::uint64_t>(info.st_size);
  return true;
}

// The buffer is emptied and byWindows cleared, so reading starts at the descriptor's own position
// with plain reads, not mapped windows.
void Io::TakeDescriptor(TextChannel& channel, int fd, TargetKind kind, Operation operation) {
  channel.fd = fd;
  channel.kind = kind;
  channel.position = channel.end = 0;
  channel.exhausted = false;
  channel.block = channel.buffer.data();
  channel.nextOffset = 0;
  channel.byWindows = false;
  channel.mode = operation == Operation::Read ? ChannelMode::Reading : ChannelMode::Writing;
  Track(channel);
}

void Io::OpenForReading(TextChannel& channel) { OpenFile(channel, O_RDONLY, Operation::Read); }

void Io::OpenForReading(TextChannel& channel, std::string_view name) {
  if (channel.mode != ChannelMode::Closed) CloseChannel(channel);
  BindChannel(channel, name);
  // This way in skips the test for the stream name, so a file that bears it can be read.
  OpenPath(channel, HostPathOf(name, Operation::Read), O_RDONLY, Operation::Read);
}

void Io::ReadDescriptor(TextChannel& channel, int fd) {
  if (channel.mode != ChannelMode::Closed) CloseChannel(channel);
  struct stat info;
  const int status = system_.Status(fd, info);
  if (status < 0) {
    FailOn(channel, -status, Operation::Read);
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    FailOn(channel, EISDIR, Code::AccessDenied);
    return;
  }
  // Read from where it stands, as cat reads its input, and left open.
  TakeDescriptor(channel, fd, TargetKind::Stream, Operation::Read);
}

void Io::OpenForWriting(TextChannel& channel) { OpenFile(channel, O_WRONLY | O_CREAT | O_TRUNC, Operation::Write); }

void Io::OpenForAppending(TextChannel& channel) {
  if (OpenFile(channel, O_RDWR, Operation::Write) && channel.kind == TargetKind::DiskFile)
    PrepareAppend(channel);
}

// Writing goes on at the end, or in place of a Ctrl-Z among the last bytes.
void Io::PrepareAppend(TextChannel& channel) {
  // Gives the size and also leaves the descriptor at the end, where writing goes on if no Ctrl-Z
  // turns up.
  const long size = system_.SeekEnd(channel.fd);
  if (size < 0) {
    FailOn(channel, static_cast<int>(-size), Operation::Read);
    return;
  }
  const long start = size > static_cast<long>(AppendWindow) ? size - static_cast<long>(AppendWindow) : 0;
  char tail[AppendWindow];
  const long got = system_.ReadAt(channel.fd, tail, static_cast<std::size_t>(size - start), start);
  if (got < 0) {
    FailOn(channel, static_cast<int>(-got), Operation::Read);
    return;
  }
  const void* ctrlZ = std::memchr(tail, CtrlZ, static_cast<std::size_t>(got));
  if (ctrlZ == nullptr) return;
  // If AppendWindow were 128, a file of 1000 bytes would be read from 872, and a Ctrl-Z at tail
  // index 100 would put the cut at 972. The first Ctrl-Z counts, so what follows it goes too.
  const long cut = start + (static_cast<const char*>(ctrlZ) - tail);
  const int truncated = kept_.Cut(channel.fd, cut);
  // The cut leaves the descriptor beyond the new end; without this seek the next write would leave
  // a gap of zeros.
  const long moved = truncated < 0 ? truncated : system_.SeekEnd(channel.fd);
  if (moved < 0) FailOn(channel, static_cast<int>(-moved), Operation::Write);
}

void Io::CloseChannel(TextChannel& channel) {
  if (channel.mode == ChannelMode::Closed) {
    Fail(channel, Code::NotOpen);
    return;
  }
  if (channel.mode == ChannelMode::Writing && pending_ == 0) Flush(channel);
  ReleaseWindow(system_, channel);
  channel.mode = ChannelMode::Closed;
  channel.position = channel.end = 0;
  if (channel.fd < 0 || channel.OnConsole()) return;
  // A stream's descriptor was handed in from outside and stays open.
  const int closed = channel.kind == TargetKind::Stream ? 0 : system_.Close(channel.fd);
  channel.fd = -1;
  Track(channel);
  if (closed < 0) FailOn(channel, -closed, Operation::Close);
}

void Io::DeleteChannelFile(TextChannel& channel) {
  const std::string path = HostPathOf(channel.name, Operation::Delete);
  const int removed = kept_.Delete(path);
  if (removed < 0)
    FailOn(channel, -removed, Operation::Delete, -removed == ENOENT && MissingDirectory(system_, path));
}

WriteMark Io::MarkEnd(TextChannel& channel) {
  if (channel.mode != ChannelMode::Writing || channel.kind != TargetKind::DiskFile) return {};
  const long end = system_.SeekEnd(channel.fd);
  if (end < 0) {
    FailOn(channel, static_cast<int>(-end), Operation::Read);
    return {};
  }
  // Counts bytes not yet written: 1000 in the file and 24 in the buffer give 1024.
  return {end + static_cast<long>(channel.end)};
}

void Io::TakeBackSince(TextChannel& channel, WriteMark mark) {
  // What went to a stream cannot be taken back; the whole lines it still
  // holds follow, so that its output ends with a whole line.
  if (channel.kind == TargetKind::Stream) {
    if (channel.mode == ChannelMode::Writing) Flush(channel);
    channel.fd = -1;
    channel.mode = ChannelMode::Closed;
    channel.position = channel.end = 0;
    return;
  }
  int fd = channel.fd;
  channel.fd = -1;
  Track(channel);
  channel.mode = ChannelMode::Closed;
  channel.position = channel.end = 0;
  if (mark.offset >= 0 && fd < 0) {
    // Opened anew by name where the failing step closed it; never a kept file.
    struct stat info;
    // No O_CREAT or O_TRUNC is given: what stands before the mark must survive the open.
    fd = kept_.Open(HostPathOf(channel.name, Operation::Write), O_WRONLY, info);
  }
  if (fd < 0) return;
  if (mark.offset >= 0) kept_.Cut(fd, mark.offset);
  system_.Close(fd);
}

}  // namespace zok
