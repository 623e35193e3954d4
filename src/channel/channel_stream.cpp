#include "channel/io.h"

namespace zok {

void Io::AttachStream(std::string_view name, int fd) {
  streamName_ = name;
  streamFd_ = fd;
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

}  // namespace zok
