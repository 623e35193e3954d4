#include "check/index_check.h"

#include <algorithm>
#include <utility>

#include "query/topic_table.h"
#include "text/escaped.h"
#include "text/text_ops.h"

namespace zok {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void JudgeLine(IndexCheck& check, const TextChannel& channel, const Text255& line) {
  const std::size_t number = check.lines;
  if (!ValidTopicCode(line)) check.badTopic.Add(number);
  if (channel.passedOver > 0) check.cut.Add(number);
  if (LowerCaseInReference(line)) check.lowerCase.Add(number);
  const auto lineFeeds =
      static_cast<std::size_t>(std::count(line.View().begin(), line.View().end(), '\n')) +
      channel.passedLineFeeds;
  if (lineFeeds > 0) check.loneLineFeeds.Add(number);
  check.lineFeeds += lineFeeds;
  if (const std::string codes = ControlCodes(line.View()); !codes.empty())
    check.controlCodes.Add(number, Escaped(codes));
}

}  // namespace

void LineList::Add(std::size_t line, std::string note) {
  ++count;
  if (first.size() >= ListedLines) return;
  first.push_back(line);
  notes.push_back(std::move(note));
}

bool ValidTopicCode(std::string_view line) {
  if (line.size() < 2 || !IsDigit(line[0]) || !IsDigit(line[1])) return false;
  const int topic = (line[0] - '0') * 10 + (line[1] - '0');
  return topic >= 1 && topic <= TopicCount;
}

bool LowerCaseInReference(std::string_view line) {
  // The reference is what the string search keeps of a line.
  Text255 reference(line);
  DeleteChars(reference, 1, 3);
  const std::string_view text = reference.View();
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string ControlCodes(std::string_view line) {
  std::string codes;
  for (const char c : line) {
    const auto code = static_cast<unsigned char>(c);
    if ((code < 32 && code != '\n') || code == 127) {
      if (codes.find(c) == std::string::npos) codes += c;
    }
  }
  return codes;
}

IndexCheck CheckIndexFile(Io& io, TextChannel& channel, std::string_view name) {
  IndexCheck check;
  if (name.size() > decltype(channel.name)::Capacity) {
    check.nameTooLong = true;
    return check;
  }
  io.BindChannel(channel, name);
  io.OpenForReading(channel);
  check.failure = io.LastIOResult();
  if (check.failure != 0) return check;
  // The searches' own loop: the end test before every line, then ReadLine.
  Text255 line;
  while (!io.AtEndOfFile(channel) && io.PendingResult() == 0) {
    io.ReadLine(channel, line);
    if (io.PendingResult() != 0) break;
    ++check.lines;
    JudgeLine(check, channel, line);
  }
  check.failure = io.LastIOResult();
  // ReadLine never consumes a Ctrl-Z: when the end test stops at one it is
  // still in the block in hand, while at the physical end nothing is left.
  // So the channel's own state tells the two ends apart, without a hook.
  if (check.failure == 0 && channel.position < channel.end) {
    check.unreadBytes = io.BytesNotConsumed(channel) - 1;  // all but the Ctrl-Z
    check.failure = io.LastIOResult();
  }
  io.CloseChannel(channel);
  const std::uint16_t closed = io.LastIOResult();
  if (check.failure == 0) check.failure = closed;
  return check;
}

bool Readable(const IndexCheck& check) { return !check.nameTooLong && check.failure == 0; }

bool HasProblems(const IndexCheck& check) {
  return check.badTopic.count > 0 || check.cut.count > 0 || check.lowerCase.count > 0 ||
         check.loneLineFeeds.count > 0 || check.controlCodes.count > 0 || check.unreadBytes > 0;
}

}  // namespace zok
