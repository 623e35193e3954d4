#include <array>

#include "channel/io.h"
#include "text/cp437.h"

namespace zok {

void Io::AttachStream(std::string_view name, int fd, StreamForm form) {
  streamName_ = name;
  streamFd_ = fd;
  streamForm_ = form;
}

bool Io::OpenStream(TextChannel& channel, Operation operation) {
  if (operation == Operation::Read) {
    Fail(channel, Code::AccessDenied);
    return false;
  }
  channel.fd = streamFd_;
  channel.kind = TargetKind::Stream;
  channel.position = channel.end = 0;
  channel.mode = ChannelMode::Writing;
  return true;
}

// Only CR LF puts a CR into what the channels write, so LF line ends drop
// every CR; the bytes are converted in pieces, without allocating.
void Io::WriteStream(const TextChannel& channel, const char* data, std::size_t size) {
  if (streamForm_.crlf && !streamForm_.utf8) {
    WriteAll(channel, data, size);
    return;
  }
  std::array<char, 16 * 1024> converted;
  std::size_t used = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(data[i]);
    if (code == '\r' && !streamForm_.crlf) continue;
    if (code >= 128 && streamForm_.utf8) {
      used += GlyphUtf8(code, converted.data() + used);
    } else {
      converted[used++] = data[i];
    }
    if (used + MaxGlyphUtf8 > converted.size()) {
      if (!WriteAll(channel, converted.data(), used)) return;
      used = 0;
    }
  }
  WriteAll(channel, converted.data(), used);
}

// A stream such as a pipe may take fewer bytes than given; the rest follows.
// It writes while a failure is pending too: a stop passes on what it holds.
bool Io::WriteAll(const TextChannel& channel, const char* data, std::size_t size) {
  while (size > 0) {
    const long written = system_.Write(channel.fd, data, size);
    if (written <= 0) {
      Fail(channel, written < 0 ? ResultCodeFor(static_cast<int>(-written), Operation::Write) : Code::WriteFault);
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace zok
