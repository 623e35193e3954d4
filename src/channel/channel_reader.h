// Reading a file open on a channel: lines by the index-file rules (a CR
// ends a line, an LF right after it belongs to it, a Ctrl-Z ends the file),
// the block in hand for the scans that look ahead, and windows mapped where
// the system can. Io reads its channels through it, and so does a scan
// that runs without Io (a searching thread of the command line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "channel/text_channel.h"
#include "system/system.h"

namespace zok {

// Asked before each block of the file is read, since a scan may pass over
// many blocks without another step: false ends the reading there, as if
// the file ended.
class BlockWatch {
 public:
  virtual ~BlockWatch() = default;
  virtual bool BeforeBlock() = 0;
};

class ChannelReader {
 public:
  // The channel is open for reading a file or a descriptor.
  ChannelReader(System& system, TextChannel& channel, BlockWatch& watch)
      : system_(system), channel_(channel), watch_(watch) {}

  // True when no character is left or the next one is a Ctrl-Z.
  bool AtEnd();
  // Takes the next line into text, at most capacity characters of it, and
  // moves past the line's end; gives the length taken.
  std::size_t ReadLine(char* text, std::size_t capacity);
  // The bytes of the block in hand from the position on.
  std::string_view BlockInHand() const;
  // Moves past the whole lines that end before the offset in the block in
  // hand, which must not lie past a Ctrl-Z; true when it passed any. The
  // line that would cross the end of the block is left to ReadLine.
  bool SkipLinesBefore(std::size_t offset);
  // How many bytes of the file are not consumed, the block in hand
  // included; reads the rest of the file to count them.
  std::uint64_t BytesNotConsumed();

  // The error number of the read that failed, 0 while none did; the
  // reading ends at a failure.
  int Error() const { return error_; }
  // The watch ended the reading.
  bool Stopped() const { return stopped_; }

 private:
  bool Fill();
  long NextBlock();
  long NextWindow();
  std::size_t SpanInHand(std::size_t most);
  void TrimWindow();
  void Fail(int error);

  System& system_;
  TextChannel& channel_;
  BlockWatch& watch_;
  int error_ = 0;
  bool stopped_ = false;
};

// Gives back the window mapped for the channel, if any.
void ReleaseWindow(System& system, TextChannel& channel);

// A file opened to read, or why not: its descriptor and status, or the
// system's error number (0 where no call failed) and the result code.
struct ReadOpening {
  int fd = -1;
  struct stat info {};
  int error = 0;
  std::uint16_t code = 0;
};

// Opens the host path to read, as it stands, never made. Only a plain file
// is read: a directory, FIFO or device of an index file's name would hang
// or mislead a search. A directory is told as read(2) tells it; a FIFO or
// device has no error number to tell.
ReadOpening OpenToRead(System& system, const std::string& path);
// The channel reads the opened file from its start; a file of at least
// smallestToMap bytes by windows.
void StartReading(TextChannel& channel, const ReadOpening& opened, std::uint64_t smallestToMap);

}  // namespace zok
