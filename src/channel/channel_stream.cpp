#include <algorithm>
#include <array>
#include <cstring>

#include "channel/io.h"
#include "text/cp437.h"
#include "text/escaped.h"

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
  // Standard output may have been opened on an index file by the shell.
  if (!kept_.MayWriteStream(streamFd_)) {
    Fail(channel, Code::AccessDenied);
    return false;
  }
  TakeDescriptor(channel, streamFd_, TargetKind::Stream, operation);
  return true;
}

// A CR where lines end in LF alone (only CR LF puts a CR into what the
// channels write), a code above 127 where the glyphs go out as UTF-8, and
// on a terminal every other code but LF that would act there.
bool Converted(unsigned char code, StreamForm form) {
  if (code == '\r') return !form.crlf;
  if (form.terminal && ((code < 32 && code != '\n') || code >= 127)) return true;
  return form.utf8 && code >= 128;
}

std::size_t ShownCode(unsigned char code, StreamForm form, char* out) {
  static_assert(MaxShownCode >= MaxGlyphUtf8 && MaxShownCode >= MaxEscapedByte);
  return form.utf8 ? GlyphUtf8(code, out) : EscapedByte(code, out);
}

namespace {

// The next byte that the form changes.
const char* NextToConvert(const char* from, const char* end, StreamForm form) {
  if (!form.utf8 && !form.terminal) {
    const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(end - from));
    return cr != nullptr ? static_cast<const char*>(cr) : end;
  }
  while (from < end && !Converted(static_cast<unsigned char>(*from), form)) ++from;
  return from;
}

// The mark of found text that the bytes begin with, empty for none.
std::string_view MarkAt(const char* from, const char* end) {
  const std::string_view rest(from, static_cast<std::size_t>(end - from));
  for (const std::string_view mark : {MatchStart, MatchEnd}) {
    if (rest.starts_with(mark)) return mark;
  }
  return {};
}

}  // namespace

// The bytes go out in the stream's form through a buffer, without
// allocating; the runs between the bytes to convert are copied whole.
void Io::WriteStream(const TextChannel& channel, const char* data, std::size_t size) {
  if (streamForm_.crlf && !streamForm_.utf8 && !streamForm_.terminal) {
    WriteAll(channel, data, size);
    return;
  }
  std::array<char, 16 * 1024> converted;
  std::size_t used = 0;
  bool failed = false;
  const auto append = [&](const char* bytes, std::size_t count) {
    while (count > 0 && !failed) {
      const std::size_t part = std::min(count, converted.size() - used);
      std::memcpy(converted.data() + used, bytes, part);
      used += part;
      bytes += part;
      count -= part;
      if (used == converted.size()) {
        failed = !WriteAll(channel, converted.data(), used);
        used = 0;
      }
    }
  };
  const char* const end = data + size;
  while (data < end && !failed) {
    const char* next = NextToConvert(data, end, streamForm_);
    append(data, static_cast<std::size_t>(next - data));
    if (next == end) break;
    if (const std::string_view mark = streamForm_.marked ? MarkAt(next, end) : ""; !mark.empty()) {
      append(mark.data(), mark.size());
      data = next + mark.size();
      continue;
    }
    data = next + 1;
    const auto code = static_cast<unsigned char>(*next);
    if (code == '\r') continue;
    char shown[MaxShownCode];
    append(shown, ShownCode(code, streamForm_, shown));
  }
  if (!failed) WriteAll(channel, converted.data(), used);
}

}  // namespace zok
