#include "channel/io.h"
#include "channel/open_flags.h"

namespace zok {

// The printer file or the spooler's job file, opened at the first write;
// the printer file is opened already when the printer is chosen.
bool Io::OpenPrinter(TextChannel& printer) {
  if (printer.fd >= 0) return true;
  // A printer file is opened as a report file is: never an index file.
  struct stat info;
  const int fd = printerPath_.empty() ? system_.TempFile()
                                      : kept_.Open(printerPath_, O_WRONLY | O_CREAT | O_APPEND, info);
  if (fd < 0) {
    FailOn(printer, -fd, Code::WriteFault);
    return false;
  }
  printer.fd = fd;
  Track(printer);
  return true;
}

void Io::ReachPrinter(TextChannel& printer) {
  if (printerPath_.empty()) {
    if (system_.SpoolerFound()) return;
    Fail(printer, Code::WriteFault);
    remedy_ = "lp is not on the path: install cups-client, or set ZOK_PRINTER to a file or device";
  } else if (!OpenPrinter(printer)) {
    remedy_ = "set ZOK_PRINTER to a file or device that can be written, or unset it to print with lp";
  }
}

void Io::EndPrinterJob(TextChannel& printer) {
  if (pending_ != 0) return;
  Flush(printer);
  if (printer.fd < 0 || pending_ != 0) return;
  const int spooled = printerPath_.empty() ? system_.Spool(printer.fd) : 0;
  const int closed = system_.Close(printer.fd);
  printer.fd = -1;
  Track(printer);
  // A stop while the spooler takes the job leaves the whole job to it.
  if (spooled < 0) {
    FailOn(printer, -spooled, Code::WriteFault);
  } else if (closed < 0) {
    FailOn(printer, -closed, Code::WriteFault);
  }
}

}  // namespace zok
