/*
 * Reads from channels: lines, the end-of-file test, the block in hand and the count of bytes left.
 * A ChannelReader is built for each call and keeps no position of its own; that lives in the
 * channel, so one call carries on where the last stopped. Its error is lost with it and must be
 * passed to FailReading first. While a failure is pending, nothing is read.
 */
#include <cstring>

#include "channel/channel_reader.h"
#include "channel/io.h"

namespace zok {

// A scan may pass over many blocks without a write step or a key read, so
// each block gives the terminal the chance to draw a frame that is due, and
// a stop request is acted on.
bool Io::ConsoleWatch::BeforeBlock() {
  console.KeepUp();
  console.ActOnBreak();
  return true;
}

ChannelReader Io::Reader(TextChannel& channel, BlockWatch& watch) { return {system_, channel, watch}; }

void Io::FailReading(const TextChannel& channel, int error) {
  FailOn(channel, error, Operation::Read);
  readFailed_ = true;
}

bool Io::Readable(TextChannel& channel) {
  if (pending_ != 0) return false;
  if (channel.mode == ChannelMode::Reading) return true;
  Fail(channel, Code::NotOpenForReading);
  return false;
}

// False also when the channel cannot be read, so a loop that waits for the end has to check for
// failures.
bool Io::AtEndOfFile(TextChannel& channel) {
  if (!Readable(channel)) return false;
  ChannelReader reader = Reader(channel, watch_);
  const bool atEnd = reader.AtEnd();
  if (reader.Error() != 0) FailReading(channel, reader.Error());
  return atEnd;
}

std::string_view Io::BlockInHand(TextChannel& channel) {
  if (pending_ != 0 || channel.mode != ChannelMode::Reading) return {};
  return Reader(channel, watch_).BlockInHand();
}

std::uint64_t Io::BytesNotConsumed(TextChannel& channel) {
  if (pending_ != 0 || channel.mode != ChannelMode::Reading) return 0;
  ChannelReader reader = Reader(channel, watch_);
  // Without windows this reads the rest of the file to count it, which leaves no further block to
  // read.
  const std::uint64_t bytes = reader.BytesNotConsumed();
  if (reader.Error() != 0) FailReading(channel, reader.Error());
  return bytes;
}

std::size_t Io::ReadInto(TextChannel& channel, char* text, std::size_t capacity) {
  if (!Readable(channel)) return 0;
  if (channel.kind == TargetKind::Keyboard) {
    const std::string_view line = console_.ReadLine();
    const std::size_t length = line.size() < capacity ? line.size() : capacity;
    std::memcpy(text, line.data(), length);
    channel.passedLineFeeds = 0;
    // A typed line of 11 characters with capacity 8 gives 8 and notes 3 as passed over.
    channel.passedOver = line.size() - length;
    return length;
  }
  ChannelReader reader = Reader(channel, watch_);
  const std::size_t length = reader.ReadLine(text, capacity);
  if (reader.Error() != 0) FailReading(channel, reader.Error());
  return length;
}

}  // namespace zok
