// The channel steps, the pending result code and the stops. Every step that
// can fail records its code; CheckIO turns a pending code into the run-time
// error stop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/io_result.h"
#include "console/system.h"
#include "console/text_channel.h"
#include "text/bounded_text.h"

namespace zok {

// Where in the program a step was checked: it tells failed steps apart in
// the run-time error message. Taken at the call site, as a default argument.
struct StepLocation {
  const char* file;
  unsigned line;
  static constexpr StepLocation Here(const char* file = __builtin_FILE(),
                                     unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

class Io {
 public:
  // printerPath names a device or file for the printer; empty means the
  // print spooler.
  Io(Console& console, System& system, std::string printerPath);

  Console& console() { return console_; }
  System& system() { return system_; }

  // The console channels and the printer, open for the whole run. The
  // printer is reached only at its first write.
  void BindDevice(TextChannel& channel, std::string_view name, TargetKind kind);
  void BindChannel(TextChannel& channel, std::string_view name);
  void OpenForReading(TextChannel& channel);
  void OpenForWriting(TextChannel& channel);
  void OpenForAppending(TextChannel& channel);
  void CloseChannel(TextChannel& channel);
  void DeleteChannelFile(TextChannel& channel);

  template <std::size_t N>
  void ReadLine(TextChannel& channel, BoundedText<N>& text) {
    text.Resize(ReadInto(channel, text.Data(), N));
  }
  bool AtEndOfFile(TextChannel& channel);
  // The searches look ahead in the block in hand to pass over lines that
  // cannot be selected: the bytes of the block (empty while a failure is
  // pending), and a skip of the whole lines that end before an offset in it,
  // which must not lie past a Ctrl-Z. The skip tells whether it passed over
  // any line; it leaves the line that would cross the end of the block to
  // ReadLine.
  std::string_view BlockInHand(const TextChannel& channel) const;
  bool SkipLinesBefore(TextChannel& channel, std::size_t offset);

  void WriteText(TextChannel& channel, std::string_view text, int width = 0);
  void WriteChar(TextChannel& channel, char c, int width = 0);
  void EndLine(TextChannel& channel);
  void EndWrite(TextChannel& channel);
  // Hands what the printer received since the last job to the printer.
  void EndPrinterJob(TextChannel& printer);

  // A whole write step followed by its check: the text and a line end, or
  // the text alone before an answer typed on the same line.
  void WriteLine(TextChannel& channel, std::string_view text,
                 StepLocation where = StepLocation::Here());
  void WritePrompt(TextChannel& channel, std::string_view text,
                   StepLocation where = StepLocation::Here());

  std::uint16_t LastIOResult();
  std::uint16_t PendingResult() const { return pending_; }
  void Fail(std::uint16_t code) { pending_ = code; }
  void CheckIO(StepLocation where = StepLocation::Here());

  [[noreturn]] void StopProgram(int exitCode);
  [[noreturn]] void RunTimeError(std::uint16_t code, StepLocation where);

 private:
  std::size_t ReadInto(TextChannel& channel, char* text, std::size_t capacity);
  bool Fill(TextChannel& channel);
  void Put(TextChannel& channel, std::string_view bytes);
  void Flush(TextChannel& channel);
  void WriteOut(TextChannel& channel, const char* data, std::size_t size);
  bool OpenPrinter(TextChannel& printer);
  bool OpenFile(TextChannel& channel, int flags, Operation operation);
  void PrepareAppend(TextChannel& channel);
  bool Writable(TextChannel& channel);

  Console& console_;
  System& system_;
  std::string printerPath_;
  std::uint16_t pending_ = 0;
};

// The run-time error line for a code and a step's location.
std::string RunTimeErrorMessage(std::uint16_t code, StepLocation where);

}  // namespace zok
