#include "channel/io.h"
#include "channel/open_flags.h"

namespace zok {

// The printer file or the spooler's job file, opened at the first write.
bool Io::OpenPrinter(TextChannel& printer) {
  if (printer.fd >= 0) return true;
  const int fd = printerPath_.empty()
                     ? system_.TempFile()
                     : system_.Open(printerPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | ChannelOpenFlags,
                                    NewFileMode);
  if (fd < 0 || (!printerPath_.empty() && system_.SetBlocking(fd) < 0)) {
    if (fd >= 0) system_.Close(fd);
    Fail(printer, Code::WriteFault);
    return false;
  }
  printer.fd = fd;
  return true;
}

void Io::EndPrinterJob(TextChannel& printer) {
  if (pending_ != 0) return;
  Flush(printer);
  if (printer.fd < 0 || pending_ != 0) return;
  const int spooled = printerPath_.empty() ? system_.Spool(printer.fd) : 0;
  const int closed = system_.Close(printer.fd);
  printer.fd = -1;
  if (spooled < 0 || closed < 0) Fail(printer, Code::WriteFault);
}

}  // namespace zok
