// The steps on text channels and their failure convention: every step that
// can fail records a result code, and CheckIO turns a pending code into the
// run-time error stop. The console channels go to the console, the printer to
// a device, a file or the print spooler, every other channel to a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/channel_reader.h"
#include "channel/dos_path.h"
#include "channel/io_result.h"
#include "channel/kept_files.h"
#include "channel/steps.h"
#include "channel/text_channel.h"
#include "console/console.h"
#include "system/system.h"
#include "text/bounded_text.h"

namespace zok {

// Where a file written on a channel ended at a moment, so that a stop can
// take back what was written after it; none for a device.
struct WriteMark {
  long offset = -1;
};

class Io {
 public:
  // printerPath names a device or file for the printer; empty means the
  // print spooler. nameForm says how typed names are written on the system.
  Io(Console& console, System& system, std::string printerPath, NameForm nameForm = NameForm::Bytes);

  // A descriptor the program was given open, such as standard output: a
  // channel bound to the name writes there, the bytes as they are, instead
  // of to a file. Opening it opens, reads back and cuts nothing, and only
  // where it is no index file; closing passes the bytes on and leaves the
  // descriptor open (channel_stream.cpp).
  void AttachStream(std::string_view name, int fd);
  // The descriptor attached as the stream.
  int StreamDescriptor() const { return streamFd_; }
  // The errno of the last write the stream refused, 0 when none did.
  int StreamError() const { return streamError_; }

  // Opening and closing (channel_open.cpp).
  // Binds a console channel or the printer, open for the whole run; the
  // printer is reached when it is chosen (ReachPrinter) or at its first write.
  void BindDevice(TextChannel& channel, std::string_view name, TargetKind kind);
  void BindChannel(TextChannel& channel, std::string_view name);
  void OpenForReading(TextChannel& channel);
  // Binds and opens a file to read as the two steps above do, by a name of
  // any length, of which the channel keeps the first 80 characters.
  void OpenForReading(TextChannel& channel, std::string_view name);
  // Reads a descriptor the program was given open (standard input), from
  // where it stands and whatever it is but a directory; closing the channel
  // leaves it open.
  void ReadDescriptor(TextChannel& channel, int fd);
  void OpenForWriting(TextChannel& channel);
  void OpenForAppending(TextChannel& channel);
  void CloseChannel(TextChannel& channel);
  void DeleteChannelFile(TextChannel& channel);
  // Names a file that no channel may open for writing or delete (an index
  // file): such a step fails with access denied, however the file is named
  // (kept_files.h).
  void KeepFromWriting(std::string_view name) { kept_.Keep(name); }
  // The kept file an open descriptor writes to, empty for none.
  std::string KeptFileOf(int fd) { return kept_.KeptFileOf(fd); }
  // Where each kept name finds a plain file now, as the guard finds it for
  // the checks of the stream on the open descriptor.
  std::vector<KeptFiles::PlainFile> KeptPlainFiles(int stream) { return kept_.PlainFiles(stream); }
  // The end of what a channel open for writing holds, as a step.
  WriteMark MarkEnd(TextChannel& channel);
  // For a stop: closes the channel without passing anything on and cuts its
  // file back to the mark. Never fails; what cannot be done is left.
  void TakeBackSince(TextChannel& channel, WriteMark mark);

  // Reading (channel_read.cpp).
  template <std::size_t N>
  void ReadLine(TextChannel& channel, BoundedText<N>& text) {
    text.Resize(ReadInto(channel, text.Data(), N));
  }
  bool AtEndOfFile(TextChannel& channel);
  // The bytes of the block in hand (empty while a failure is pending).
  std::string_view BlockInHand(TextChannel& channel);
  // How many bytes of the file the channel has not consumed, the block in
  // hand included; reads the rest of the file to count them.
  std::uint64_t BytesNotConsumed(TextChannel& channel);
  // A reader of the file open on the channel, for a scan that reads it
  // itself; the watch is asked before each block.
  ChannelReader Reader(TextChannel& channel, BlockWatch& watch);
  // Records that a read of the file failed with the error number: its code
  // is pending, and what the system said is kept for ReadFailure.
  void FailReading(const TextChannel& channel, int error);

  // Writing (channel_write.cpp).
  void WriteText(TextChannel& channel, std::string_view text, int width = 0);
  void WriteChar(TextChannel& channel, char c, int width = 0);
  void EndLine(TextChannel& channel);
  void EndWrite(TextChannel& channel);
  // A whole write step followed by its check: the text and a line end, or
  // the text alone before an answer typed on the same line.
  void WriteLine(TextChannel& channel, std::string_view text, Step step);
  void WritePrompt(TextChannel& channel, std::string_view text, Step step);

  // The printer (printer.cpp): hands what it received since the last job to
  // the printer.
  void EndPrinterJob(TextChannel& printer);
  // Proves, when the printer is chosen, that it can be reached: the spooler
  // is on the path, or the printer file or device opens for writing (and
  // stays open for the first job). Fails with 160, and says what to do.
  void ReachPrinter(TextChannel& printer);

  // The failure convention and the stops (run_time_error.cpp).
  std::uint16_t LastIOResult();
  std::uint16_t PendingResult() const { return pending_; }
  // When the pending failure is a read of a file that failed, the file and
  // what the system said, as "ZOK1990: Input/output error"; empty otherwise.
  std::string ReadFailure() const;
  // Records a failure of a step on the channel that no system call's error
  // number is behind, and the file it names.
  void Fail(const TextChannel& channel, std::uint16_t code);
  // Stops with the run-time error of a pending failure, at the step's location.
  void CheckIO(Step step);
  [[noreturn]] void StopProgram(int exitCode);
  [[noreturn]] void RunTimeError(std::uint16_t code, Step step);
  // After a stop, where the process goes on (a test, a fuzz input): lets go
  // of every descriptor and window that the channels hold, passing nothing
  // on and taking nothing back, and leaves those channels closed.
  void LetGoOfFiles();

 private:
  bool OpenFile(TextChannel& channel, int flags, Operation operation);
  bool OpenPath(TextChannel& channel, const std::string& path, int flags, Operation operation);
  void TakeDescriptor(TextChannel& channel, int fd, TargetKind kind, Operation operation);
  std::string HostPathOf(std::string_view name, Operation operation);
  void PrepareAppend(TextChannel& channel);
  // Records a failed system call and its error number; one given up for a
  // stop request ends the program with the Ctrl-Break stop instead.
  void FailOn(const TextChannel& channel, int error, std::uint16_t code);
  // The same with the code that the error number of the operation gives.
  void FailOn(const TextChannel& channel, int error, Operation operation, bool missingDirectory = false);
  bool Readable(TextChannel& channel);
  std::size_t ReadInto(TextChannel& channel, char* text, std::size_t capacity);
  bool Writable(TextChannel& channel);
  void Put(TextChannel& channel, std::string_view bytes);
  void Flush(TextChannel& channel);
  bool OpenPrinter(TextChannel& printer);
  bool OpenStream(TextChannel& channel, Operation operation);
  bool WriteAll(const TextChannel& channel, const char* data, std::size_t size);
  // Notes whether the channel holds a descriptor of its own now.
  void Track(TextChannel& channel);

  // Before each block Io reads: a frame that is due is drawn, a stop
  // request acted on.
  struct ConsoleWatch final : BlockWatch {
    explicit ConsoleWatch(Console& console) : console(console) {}
    bool BeforeBlock() override;
    Console& console;
  };

  Console& console_;
  ConsoleWatch watch_{console_};
  System& system_;
  std::string printerPath_;
  NameForm nameForm_;
  KeptFiles kept_;
  std::uint16_t pending_ = 0;
  std::string failedFile_;
  // What the user can do about the pending failure; empty when nothing is said.
  std::string_view remedy_;
  int error_ = 0;  // the system's error number behind the pending failure, 0 when none
  bool readFailed_ = false;  // the pending failure is a failed read of a file
  std::string streamName_;  // empty while no stream is attached
  int streamFd_ = -1;
  std::vector<TextChannel*> holding_;  // the channels that hold a descriptor of their own
  int streamError_ = 0;
};

// The run-time error line for a code and a location.
std::string RunTimeErrorMessage(std::uint16_t code, StepLocation where);

}  // namespace zok
