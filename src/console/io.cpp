/*
 * Moves text between a channel's buffer and a file, device or printer, and passes monitor and
 * keyboard channels to the console instead. A channel is bound to a name first and then opened;
 * file reads go through Fill, which loads the buffer block by block, and writes through Put, which
 * hands full blocks to Flush and WriteOut. A failure does not throw where it happens: it stays in
 * pending_, and reads and writes do nothing more until LastIOResult takes it. CheckIO instead
 * throws it as a ProgramStop.
 */
#include "console/io.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/dos_path.h"
#include "console/io_result.h"
#include "console/program_stop.h"

namespace zok {
namespace {

// O_NONBLOCK keeps the open itself from hanging on a FIFO without a partner; SetBlocking takes it
// off again afterwards. O_NOCTTY keeps a terminal device from becoming the controlling terminal.
constexpr int OpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr mode_t NewFileMode = 0666;

bool IsConsole(const TextChannel& channel) {
  return channel.kind == TargetKind::Monitor || channel.kind == TargetKind::Keyboard;
}

// How many bytes from the start stand before a CR or a Ctrl-Z.
std::size_t LineSpan(const char* from, std::size_t size) {
  const void* cr = std::memchr(from, '\r', size);
  const std::size_t beforeCr = cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - from);
  // Searching only the bytes before the CR finds whichever of the two comes first: "ab", Ctrl-Z,
  // "cd", CR gives 2.
  const void* ctrlZ = std::memchr(from, CtrlZ, beforeCr);
  return ctrlZ == nullptr ? beforeCr : static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - from);
}

// Counts what ReadLine passes over of a line longer than its text.
void NotePassedOver(TextChannel& channel, const char* from, const char* to) {
  // Line feeds are counted apart because a lone LF does not end a line here: lines that end in LF
  // only run together into one.
  channel.passedOver += static_cast<std::size_t>(to - from);
  channel.passedLineFeeds += static_cast<std::size_t>(std::count(from, to, '\n'));
}

// A 16-bit number that tells source files apart in the error location.
unsigned FileNumber(const char* path) {
  // Only the name after the last slash is hashed, so the number does not depend on the directory
  // of the build. The mask at each step keeps it to four hex digits: "a.c" gives 7216.
  const char* name = std::strrchr(path, '/');
  unsigned hash = 0;
  for (const char* c = name != nullptr ? name + 1 : path; *c != 0; ++c)
    hash = (hash * 31 + static_cast<unsigned char>(*c)) & 0xFFFF;
  return hash;
}

}  // namespace

Io::Io(Console& console, System& system, std::string printerPath)
    : console_(console), system_(system), printerPath_(std::move(printerPath)) {}

// A device is ready for use at once, without an open; a printer gets its descriptor at the first
// flush.
void Io::BindDevice(TextChannel& channel, std::string_view name, TargetKind kind) {
  channel.name.Assign(name);
  channel.bound = true;
  channel.kind = kind;
  channel.mode = kind == TargetKind::Keyboard ? ChannelMode::Reading : ChannelMode::Writing;
}

void Io::BindChannel(TextChannel& channel, std::string_view name) {
  channel.name.Assign(name);
  channel.bound = true;
  channel.mode = ChannelMode::Closed;
  channel.position = channel.end = 0;
  channel.exhausted = false;
}

bool Io::OpenFile(TextChannel& channel, int flags, Operation operation) {
  if (channel.mode != ChannelMode::Closed) CloseChannel(channel);
  if (!channel.bound) {
    Fail(Code::NotBound);
    return false;
  }
  const std::string path = HostPath(channel.name);
  const int fd = system_.Open(path.c_str(), flags | OpenFlags, NewFileMode);
  if (fd < 0) {
    // A missing file and a missing directory both come as ENOENT; the directory is looked for only
    // then, to tell the two apart.
    Fail(ResultCodeFor(-fd, operation, -fd == ENOENT && MissingDirectory(path)));
    return false;
  }
  struct stat info;
  const int status = system_.Status(fd, info);
  // A failed status is carried along and SetBlocking skipped. The test below then stops before it
  // looks at info, which holds nothing in that case.
  const int blocking = status < 0 ? status : system_.SetBlocking(fd);
  if (status < 0 || blocking < 0 || S_ISDIR(info.st_mode) ||
      (operation == Operation::Read && !S_ISREG(info.st_mode))) {
    // Only plain files are read: a directory, FIFO or device of an index
    // file's name would hang or mislead a search.
    system_.Close(fd);
    Fail(status < 0 || blocking < 0 ? ResultCodeFor(-(status < 0 ? status : blocking), operation)
                                    : Code::AccessDenied);
    return false;
  }
  channel.fd = fd;
  // The kind decides later how output behaves: a Device is flushed at the end of each write and
  // may take fewer bytes, a DiskFile is not and may not.
  channel.kind = S_ISREG(info.st_mode) ? TargetKind::DiskFile : TargetKind::Device;
  channel.position = channel.end = 0;
  channel.exhausted = false;
  channel.mode = operation == Operation::Read ? ChannelMode::Reading : ChannelMode::Writing;
  return true;
}

void Io::OpenForReading(TextChannel& channel) { OpenFile(channel, O_RDONLY, Operation::Read); }

void Io::OpenForWriting(TextChannel& channel) {
  OpenFile(channel, O_WRONLY | O_CREAT | O_TRUNC, Operation::Write);
}

void Io::OpenForAppending(TextChannel& channel) {
  // Without O_CREAT a missing file is a failure. Read access is needed because PrepareAppend looks
  // at the last bytes of the file.
  if (OpenFile(channel, O_RDWR, Operation::Write) && channel.kind == TargetKind::DiskFile)
    PrepareAppend(channel);
}

// Writing goes on at the end, or in place of a Ctrl-Z among the last bytes.
void Io::PrepareAppend(TextChannel& channel) {
  // Besides giving the size, this places the next write at the end, which is all a file without a
  // Ctrl-Z needs.
  const long size = system_.SeekEnd(channel.fd);
  if (size < 0) {
    Fail(ResultCodeFor(static_cast<int>(-size), Operation::Read));
    return;
  }
  // A file shorter than the window is read from its start, as the offset must not be negative.
  const long start = size > static_cast<long>(AppendWindow) ? size - static_cast<long>(AppendWindow) : 0;
  char tail[AppendWindow];
  const long got = system_.ReadAt(channel.fd, tail, static_cast<std::size_t>(size - start), start);
  if (got < 0) {
    Fail(ResultCodeFor(static_cast<int>(-got), Operation::Read));
    return;
  }
  const void* ctrlZ = std::memchr(tail, CtrlZ, static_cast<std::size_t>(got));
  if (ctrlZ == nullptr) return;
  // The first Ctrl-Z in the window counts, and everything from it on is cut: a window from 872
  // with the Ctrl-Z at index 100 leaves 972 bytes.
  const long cut = start + (static_cast<const char*>(ctrlZ) - tail);
  const int truncated = system_.Truncate(channel.fd, cut);
  // Truncating does not move the file offset. Without the second seek the next write would land at
  // the old end and leave a gap of zero bytes.
  const long moved = truncated < 0 ? truncated : system_.SeekEnd(channel.fd);
  if (moved < 0) Fail(ResultCodeFor(static_cast<int>(-moved), Operation::Write));
}

void Io::CloseChannel(TextChannel& channel) {
  if (channel.mode == ChannelMode::Closed) {
    Fail(Code::NotOpen);
    return;
  }
  // After a pending failure the buffered bytes are dropped, but the descriptor is still closed
  // below.
  if (channel.mode == ChannelMode::Writing && pending_ == 0) Flush(channel);
  channel.mode = ChannelMode::Closed;
  channel.position = channel.end = 0;
  if (channel.fd < 0 || IsConsole(channel)) return;
  const int closed = system_.Close(channel.fd);
  channel.fd = -1;
  if (closed < 0) Fail(ResultCodeFor(-closed, Operation::Close));
}

void Io::DeleteChannelFile(TextChannel& channel) {
  const std::string path = HostPath(channel.name);
  struct stat info;
  const int status = system_.PathStatus(path.c_str(), info);
  // Only a plain file is removed: a device node or FIFO of that name stays.
  if (status == 0 && !S_ISREG(info.st_mode)) return;
  const int removed = status < 0 ? status : system_.Unlink(path.c_str());
  if (removed < 0)
    Fail(ResultCodeFor(-removed, Operation::Delete, -removed == ENOENT && MissingDirectory(path)));
}

// Makes sure that an unread byte stands at position, and reads a new block only when the old one
// is used up. The views and pointers into the buffer are stale after that.
bool Io::Fill(TextChannel& channel) {
  if (channel.position < channel.end) return true;
  if (channel.exhausted) return false;
  const long got = system_.Read(channel.fd, channel.buffer.data(), channel.buffer.size());
  channel.position = 0;
  channel.end = got > 0 ? static_cast<std::size_t>(got) : 0;
  if (got < 0) Fail(ResultCodeFor(static_cast<int>(-got), Operation::Read));
  // A failed read also counts as the end, so that loops over Fill stop. The mark stays until the
  // channel is bound or opened again.
  if (got <= 0) channel.exhausted = true;
  return got > 0;
}

bool Io::AtEndOfFile(TextChannel& channel) {
  if (pending_ != 0) return false;
  if (channel.mode != ChannelMode::Reading) {
    Fail(Code::NotOpenForReading);
    return false;
  }
  // A Ctrl-Z ends the text even with bytes after it, and is left in place so that the next call
  // answers the same.
  return !Fill(channel) || channel.buffer[channel.position] == CtrlZ;
}

std::string_view Io::BlockInHand(const TextChannel& channel) const {
  if (pending_ != 0 || channel.mode != ChannelMode::Reading) return {};
  return {channel.buffer.data() + channel.position, channel.end - channel.position};
}

// Moves to the start of a later line without reading, for a caller that has searched BlockInHand.
// In "ab", CR LF, "cd", CR LF, "ef" an offset of 9 finds the CR at 6 and lands on the "e" at 8.
// False means that nothing moved.
bool Io::SkipLinesBefore(TextChannel& channel, std::size_t offset) {
  const std::string_view block = BlockInHand(channel);
  // The line end must lie wholly in the block: a CR as its last byte may
  // still have its LF in the next one.
  const std::size_t limit = std::min(offset, block.empty() ? 0 : block.size() - 1);
  // With a limit of 0, limit - 1 would wrap round and search the whole block.
  const std::size_t last = limit == 0 ? std::string_view::npos : block.rfind('\r', limit - 1);
  if (last == std::string_view::npos) return false;
  channel.position += last + 1;
  if (channel.buffer[channel.position] == '\n') ++channel.position;
  return true;
}

// Copies at most capacity bytes of one line, without a closing zero, and still moves past the
// whole line. With a capacity of 3, "abcde" and CR LF give "abc" and a passedOver of 2, and the
// next call starts on the next line.
std::size_t Io::ReadInto(TextChannel& channel, char* text, std::size_t capacity) {
  if (pending_ != 0) return 0;
  if (channel.mode != ChannelMode::Reading) {
    Fail(Code::NotOpenForReading);
    return 0;
  }
  if (channel.kind == TargetKind::Keyboard) {
    const std::string_view line = console_.ReadLine();
    const std::size_t length = line.size() < capacity ? line.size() : capacity;
    std::memcpy(text, line.data(), length);
    return length;
  }
  // Take characters up to a CR or Ctrl-Z, or until the text is full.
  channel.passedOver = channel.passedLineFeeds = 0;
  std::size_t length = 0;
  while (length < capacity && Fill(channel)) {
    const char* from = channel.buffer.data() + channel.position;
    const std::size_t span = LineSpan(from, std::min(capacity - length, channel.end - channel.position));
    std::memcpy(text + length, from, span);
    length += span;
    channel.position += span;
    // The text may also be full here; the loop goes round only when the line runs on into the next
    // block.
    if (channel.position < channel.end) break;  // at a CR or a Ctrl-Z
  }
  // Skip the rest of the line and its CR, and an LF right after that CR; a
  // Ctrl-Z stops the skip without being consumed.
  while (Fill(channel)) {
    const char* from = channel.buffer.data() + channel.position;
    const std::size_t span = LineSpan(from, channel.end - channel.position);
    NotePassedOver(channel, from, from + span);
    channel.position += span;
    if (channel.position == channel.end) continue;
    if (channel.buffer[channel.position] == CtrlZ) return length;
    ++channel.position;
    // The LF may be the first byte of the next block, hence another Fill before the look at it.
    if (Fill(channel) && channel.buffer[channel.position] == '\n') ++channel.position;
    return length;
  }
  return length;
}

bool Io::Writable(TextChannel& channel) {
  if (pending_ != 0) return false;
  if (channel.mode != ChannelMode::Writing) {
    Fail(Code::NotOpenForWriting);
    return false;
  }
  return true;
}

void Io::Put(TextChannel& channel, std::string_view bytes) {
  if (channel.kind == TargetKind::Monitor) {
    console_.Write(bytes);
    return;
  }
  // The test of pending_ also ends the loop when the printer cannot be opened: the buffer then
  // stays full, room is 0 and no byte would ever move.
  while (!bytes.empty() && pending_ == 0) {
    const std::size_t room = channel.buffer.size() - channel.end;
    const std::size_t part = bytes.size() < room ? bytes.size() : room;
    std::memcpy(channel.buffer.data() + channel.end, bytes.data(), part);
    channel.end += part;
    bytes.remove_prefix(part);
    if (channel.end == channel.buffer.size()) Flush(channel);
  }
}

void Io::WriteText(TextChannel& channel, std::string_view text, int width) {
  if (!Writable(channel)) return;
  // Pads on the left: "90" in a width of 5 gets three spaces. Longer text is written whole.
  for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) Put(channel, " ");
  Put(channel, text);
}

void Io::WriteChar(TextChannel& channel, char c, int width) {
  WriteText(channel, std::string_view(&c, 1), width);
}

void Io::EndLine(TextChannel& channel) {
  if (!Writable(channel)) return;
  Put(channel, "\r\n");
  EndWrite(channel);
}

void Io::EndWrite(TextChannel& channel) {
  if (!Writable(channel)) return;
  if (channel.kind == TargetKind::Monitor) {
    console_.EndStep();
  } else if (channel.kind != TargetKind::DiskFile) {
    // Devices and the printer get their bytes at the end of each write; a disk file waits for a
    // full buffer or the close.
    Flush(channel);
  }
}

// Opens on the first flush with bytes in it, so a run that prints nothing makes no job. Without a
// path the output gathers in a temporary file for EndPrinterJob to spool.
bool Io::OpenPrinter(TextChannel& printer) {
  if (printer.fd >= 0) return true;
  const int fd = printerPath_.empty()
                     ? system_.TempFile()
                     : system_.Open(printerPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | OpenFlags,
                                    NewFileMode);
  if (fd < 0 || (!printerPath_.empty() && system_.SetBlocking(fd) < 0)) {
    if (fd >= 0) system_.Close(fd);
    Fail(Code::WriteFault);
    return false;
  }
  printer.fd = fd;
  return true;
}

void Io::Flush(TextChannel& channel) {
  if (channel.end == 0 || IsConsole(channel)) return;
  if (channel.kind == TargetKind::Printer && !OpenPrinter(channel)) return;
  WriteOut(channel, channel.buffer.data(), channel.end);
  // The buffer is emptied even if the write failed, so the same bytes are not sent twice.
  channel.end = 0;
}

void Io::WriteOut(TextChannel& channel, const char* data, std::size_t size) {
  const long written = system_.Write(channel.fd, data, size);
  if (written < 0) {
    Fail(channel.kind == TargetKind::Printer
             ? Code::WriteFault
             : ResultCodeFor(static_cast<int>(-written), Operation::Write));
  } else if (channel.kind == TargetKind::DiskFile && static_cast<std::size_t>(written) < size) {
    // A device that takes fewer bytes is not failing; a disk file is full.
    Fail(Code::DiskFull);
  }
}

void Io::EndPrinterJob(TextChannel& printer) {
  if (pending_ != 0) return;
  Flush(printer);
  // No descriptor means that nothing was printed, so there is nothing to spool.
  if (printer.fd < 0 || pending_ != 0) return;
  const int spooled = printerPath_.empty() ? system_.Spool(printer.fd) : 0;
  // Spooling comes first because it needs the open descriptor. The close follows even if spooling
  // failed, and the -1 lets the next output start a new job.
  const int closed = system_.Close(printer.fd);
  printer.fd = -1;
  if (spooled < 0 || closed < 0) Fail(Code::WriteFault);
}

void Io::WriteLine(TextChannel& channel, std::string_view text, StepLocation where) {
  WriteText(channel, text);
  EndLine(channel);
  CheckIO(where);
}

void Io::WritePrompt(TextChannel& channel, std::string_view text, StepLocation where) {
  WriteText(channel, text);
  EndWrite(channel);
  CheckIO(where);
}

// Taking the code also clears it, which lets the channels work again; a second call gives 0.
std::uint16_t Io::LastIOResult() {
  const std::uint16_t code = pending_;
  pending_ = 0;
  return code;
}

void Io::CheckIO(StepLocation where) {
  if (pending_ != 0) RunTimeError(pending_, where);
}

void Io::StopProgram(int exitCode) { throw ProgramStop{exitCode, {}}; }

void Io::RunTimeError(std::uint16_t code, StepLocation where) {
  // The exit code keeps the low byte only, as a process status has eight bits; the message shows
  // the full code.
  throw ProgramStop{code & 0xFF, RunTimeErrorMessage(code, where)};
}

std::string RunTimeErrorMessage(std::uint16_t code, StepLocation where) {
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.\r\n", static_cast<unsigned>(code),
                FileNumber(where.file), where.line & 0xFFFF);
  return text;
}

}  // namespace zok
