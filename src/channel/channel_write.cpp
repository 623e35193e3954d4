#include <cstring>

#include "channel/io.h"

namespace zok {

bool Io::Writable(TextChannel& channel) {
  // Nothing is recorded here, so the first failure stays the one reported.
  if (pending_ != 0) return false;
  if (channel.mode != ChannelMode::Writing) {
    Fail(channel, Code::NotOpenForWriting);
    return false;
  }
  return true;
}

void Io::Put(TextChannel& channel, std::string_view bytes) {
  if (channel.kind == TargetKind::Monitor) {
    console_.Write(bytes);
    return;
  }
  // A stream takes what fills the buffer at least once without a copy into
  // it: the pieces of a year that a command-line search writes.
  if (channel.kind == TargetKind::Stream && channel.end == 0 && bytes.size() >= channel.buffer.size()) {
    WriteAll(channel, bytes.data(), bytes.size());
    return;
  }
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
  // Width is a minimum: "abc" in width 5 gets two spaces, in width 2 none. The cast to int lets
  // the difference go negative instead of wrapping.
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
  } else if (channel.kind != TargetKind::DiskFile && channel.kind != TargetKind::Stream) {
    Flush(channel);
  }
}

void Io::Flush(TextChannel& channel) {
  if (channel.end == 0 || channel.OnConsole()) return;
  if (channel.kind == TargetKind::Printer && !OpenPrinter(channel)) return;
  WriteAll(channel, channel.buffer.data(), channel.end);
  channel.end = 0;
}

// A disk file that takes fewer bytes than given is full. It writes while a
// failure is pending too: a stop passes on what a stream holds.
bool Io::WriteAll(const TextChannel& channel, const char* data, std::size_t size) {
  // A write to anything but a plain file may wait (a printer or FIFO that
  // takes no more): what the screen was given is shown first, not when the
  // next frame is due. A stream is written where no screen is shown.
  if (channel.kind != TargetKind::DiskFile && channel.kind != TargetKind::Stream) console_.ShowNow();
  while (size > 0) {
    const long written = system_.Write(channel.fd, data, size);
    if (written < 0) {
      const int error = static_cast<int>(-written);
      if (channel.kind == TargetKind::Stream) streamError_ = error;
      FailOn(channel, error,
             channel.kind == TargetKind::Printer ? Code::WriteFault : ResultCodeFor(error, Operation::Write));
      return false;
    }
    if (channel.kind == TargetKind::DiskFile && static_cast<std::size_t>(written) < size) {
      Fail(channel, Code::DiskFull);
      return false;
    }
    // A device (the printer's job file too) that takes part of the bytes is
    // not failing: it gets the rest next, so that nothing is lost. One that
    // takes none is.
    if (written == 0) {
      Fail(channel, Code::WriteFault);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void Io::WriteLine(TextChannel& channel, std::string_view text, Step step) {
  WriteText(channel, text);
  EndLine(channel);
  CheckIO(step);
}

void Io::WritePrompt(TextChannel& channel, std::string_view text, Step step) {
  WriteText(channel, text);
  EndWrite(channel);
  CheckIO(step);
}

}  // namespace zok
