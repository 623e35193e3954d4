#include "check/index_check.h"

#include <algorithm>
#include <utility>

#include "query/topic_table.h"
#include "text/cp437.h"
#include "text/text_ops.h"

namespace zok {
namespace {

constexpr std::size_t None = std::string_view::npos;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
unsigned ByteCode(char c) { return static_cast<unsigned char>(c); }

// A few characters before and after a place in a line, so that a long line
// shows where its problem is.
std::string Excerpt(std::string_view line, std::size_t at) {
  constexpr std::size_t Before = 12;
  constexpr std::size_t After = 28;
  const std::size_t from = at > Before ? at - Before : 0;
  std::string text = from > 0 ? "..." : "";
  text.append(line.substr(from, Before + After));
  if (from + Before + After < line.size()) text += "...";
  return text;
}

// A character that UTF-8 text in an index plausibly holds: one that CP437
// has, a Latin letter, or punctuation such as dashes and curly quotes.
bool TextCharacter(char32_t c) {
  return Cp437Code(c).has_value() || (c >= 0xA0 && c <= 0x24F) || (c >= 0x2000 && c <= 0x206F) || c == 0x20AC;
}

// What a conversion of the whole file to CP437 would meet in the line: the
// characters CP437 lacks, read as Latin-1 and as UTF-8, and whether the
// line is UTF-8 at all.
void NoteConversions(IndexCheck& check, std::string_view line) {
  for (const char c : line) {
    if (ByteCode(c) >= 128 && !Cp437Code(ByteCode(c))) check.latin1Lacking.Add(ByteCode(c));
  }
  for (std::size_t at = 0; at < line.size() && check.notUtf8 == 0;) {
    if (ByteCode(line[at]) < 128) {
      ++at;
    } else if (const auto decoded = DecodeUtf8(line, at)) {
      if (!Cp437Code(decoded->first)) check.utf8Lacking.Add(decoded->first);
      at += decoded->second;
    } else {
      check.notUtf8 = check.lines;
    }
  }
}

// The line to be read next is an empty one that a CR makes before the CR
// LF that ends the line before it (CR CR LF, or more CRs), as the block in
// hand shows: not at the start of a block, where the CR before it is no
// longer in hand.
bool MadeByCrCrLf(Io& io, TextChannel& channel) {
  const std::string_view ahead = io.BlockInHand(channel);
  const std::size_t crs = ahead.find_first_not_of('\r');
  return channel.position > 0 && channel.block[channel.position - 1] == '\r' && crs != 0 &&
         crs != std::string_view::npos && ahead[crs] == '\n';
}

void JudgeLine(IndexCheck& check, const TextChannel& channel, std::string_view line, bool crCrLf) {
  const std::size_t number = check.lines;
  if (crCrLf) {
    // Told as the line end that makes it, not as an empty line.
    check.doubledCr.Add(number, [] { return std::string(); });
    return;
  }
  if (number == 1 && WithoutByteOrderMark(line).size() < line.size()) {
    // Reported as the mark; the rest of the line is judged as it is meant.
    check.byteOrderMark = Excerpt(line, 0);
    line = WithoutByteOrderMark(line);
  }
  if (!ValidTopicCode(line) || ThreeDigitCode(line))
    check.badTopic.Add(number, [&] { return std::string(line.substr(0, ThreeDigitCode(line) ? 3 : 2)); });
  if (LetterInSeparator(line)) check.separator.Add(number, [&] { return Excerpt(line, 0); });
  if (channel.passedOver > 0) check.cut.Add(number, [&] { return Excerpt(line, line.size()); });
  if (const std::size_t at = LowerCaseInReference(line); at != None)
    check.lowerCase.Add(number, [&] { return Excerpt(line, at); });
  if (const std::size_t at = Utf8Text(line); at != None) {
    check.utf8.Add(number, [&] { return Excerpt(line, at); });
  } else if (const std::size_t letter = Latin1Letter(line); letter != None) {
    check.latin1.Add(number, [&] { return Excerpt(line, letter); });
  }
  const std::size_t inLine = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n'));
  const std::size_t lineFeeds = inLine + channel.passedLineFeeds;
  if (lineFeeds > 0) check.loneLineFeeds.Add(number, [&] { return inLine > 0 ? Excerpt(line, line.find('\n')) : ""; });
  check.lineFeeds += lineFeeds;
  if (std::string codes = ControlCodes(line); !codes.empty())
    check.controlCodes.Add(number, [&] { return std::move(codes); });
  NoteConversions(check, line);
}

// How many of the bytes after a Ctrl-Z, of which those in hand come first,
// are Ctrl-Z to the end of the file: DOS editors pad the last record with
// them, and nothing is lost there. The end must be in hand to be seen.
std::uint64_t CtrlZPadding(std::string_view inHand, std::uint64_t after) {
  if (inHand.size() != after) return 0;
  const std::size_t last = inHand.find_last_not_of('\x1a');
  return last == std::string_view::npos ? after : after - last - 1;
}

// The searches' own loop, the end test before every line, then ReadLine,
// over a channel open for reading; closes it.
IndexCheck ReadToTheEnd(Io& io, TextChannel& channel) {
  IndexCheck check;
  check.failure = io.LastIOResult();
  if (check.failure != 0) return check;
  Text255 line;
  while (!io.AtEndOfFile(channel) && io.PendingResult() == 0) {
    const bool crCrLf = MadeByCrCrLf(io, channel);
    io.ReadLine(channel, line);
    if (io.PendingResult() != 0) break;
    ++check.lines;
    JudgeLine(check, channel, line.View(), crCrLf);
  }
  check.failure = io.LastIOResult();
  // ReadLine never consumes a Ctrl-Z: when the end test stops at one it is
  // still in the block in hand, while at the physical end nothing is left.
  // So the channel's own state tells the two ends apart, without a hook.
  if (check.failure == 0 && channel.position < channel.end) {
    const std::string_view after = io.BlockInHand(channel).substr(1);
    check.unreadBytes = io.BytesNotConsumed(channel) - 1;  // all but the Ctrl-Z
    check.failure = io.LastIOResult();
    check.unreadBytes -= CtrlZPadding(after, check.unreadBytes);
    if (check.unreadBytes > 0)
      check.afterCtrlZ = Excerpt(after.substr(0, std::min<std::uint64_t>(41, check.unreadBytes)), 0);
  }
  io.CloseChannel(channel);
  const std::uint16_t closed = io.LastIOResult();
  if (check.failure == 0) check.failure = closed;
  return check;
}

}  // namespace

void Lacking::Add(char32_t c) {
  if (std::find(first.begin(), first.end(), c) != first.end()) return;
  if (first.size() < ListedLines) {
    first.push_back(c);
  } else {
    more = true;
  }
}

bool ValidTopicCode(std::string_view line) {
  if (line.size() < 2 || !IsDigit(line[0]) || !IsDigit(line[1])) return false;
  const int topic = (line[0] - '0') * 10 + (line[1] - '0');
  return topic >= 1 && topic <= TopicCount;
}

std::size_t LowerCaseInReference(std::string_view line) {
  // The reference is what the string search keeps of a line.
  Text255 reference(line);
  DeleteChars(reference, 1, 3);
  const std::string_view text = reference.View();
  const auto lower = std::find_if(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return lower == text.end() ? None : line.size() - text.size() + static_cast<std::size_t>(lower - text.begin());
}

bool ThreeDigitCode(std::string_view line) {
  return line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
         (line.size() == 3 || !(IsLetter(line[3]) || IsDigit(line[3])));
}

bool LetterInSeparator(std::string_view line) {
  return ValidTopicCode(line) && !ThreeDigitCode(line) && line.size() > 2 && (IsLetter(line[2]) || IsDigit(line[2]));
}

std::size_t Utf8Text(std::string_view line) {
  std::size_t first = None;
  for (std::size_t at = 0; at < line.size();) {
    if (ByteCode(line[at]) < 128) {
      ++at;
      continue;
    }
    const auto decoded = DecodeUtf8(line, at);
    if (!decoded || !TextCharacter(decoded->first)) return None;
    if (first == None) first = at;
    at += decoded->second;
  }
  return first;
}

std::size_t Latin1Letter(std::string_view line) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    const unsigned code = ByteCode(line[at]);
    if (code < 0xC0 || code == 0xD7 || code == 0xF7 || code == 0xE1) continue;
    const bool before = at > 0 && IsLetter(line[at - 1]);
    const bool after = at + 1 < line.size() && IsLetter(line[at + 1]);
    if (code <= 0xDF ? before || after : before && after) return at;
  }
  return None;
}

std::string ControlCodes(std::string_view line) {
  constexpr std::size_t Separator = 2;
  std::string codes;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    const auto code = static_cast<unsigned char>(c);
    if (at == Separator) continue;
    if (((code < 32 && code != '\n') || code == 127) && codes.find(c) == std::string::npos) codes += c;
  }
  return codes;
}

IndexCheck CheckIndexFile(Io& io, TextChannel& channel, std::string_view name) {
  io.OpenForReading(channel, name);
  return ReadToTheEnd(io, channel);
}

IndexCheck CheckIndexStream(Io& io, TextChannel& channel, int fd) {
  io.ReadDescriptor(channel, fd);
  return ReadToTheEnd(io, channel);
}

bool Readable(const IndexCheck& check) { return check.failure == 0; }

bool HasProblems(const IndexCheck& check) {
  const LineList* lists[] = {&check.badTopic, &check.separator,     &check.cut,          &check.lowerCase,
                             &check.utf8,     &check.latin1,        &check.loneLineFeeds, &check.doubledCr,
                             &check.controlCodes};
  return !check.byteOrderMark.empty() || check.unreadBytes > 0 ||
         std::any_of(std::begin(lists), std::end(lists), [](const LineList* list) { return list->count > 0; });
}

}  // namespace zok
