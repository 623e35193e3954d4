/*
 * Runs text channels through binding, opening, reading, writing, deleting and closing, and
 * compares the lines read, the bytes left on disk and the result codes. The usual path is to bind
 * a channel to a name, open it, read or write, close it, and then take the code with LastIOResult,
 * which also clears it. That order matters, because a code left pending silences later reads and
 * writes and would hide what a test means to check. Failures come from the real file system, from
 * faults armed in the rig, and from devices, pipes and a disk held in memory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "support/run_time_error_line.h"
#include "support/step_rig.h"

namespace zok::testing {
namespace {

// Reads a channel the way the searches do: test for the end, read a line.
template <std::size_t N>
std::vector<std::string> ReadLines(Io& io, TextChannel& channel) {
  // The end test answers no while a failure is pending and on a channel that is not open for
  // reading, so the loop alone might not end; the guard stops it after 100000 lines. A failing
  // test then reports wrong lines instead of hanging.
  std::vector<std::string> lines;
  for (int guard = 0; guard < 100000 && !io.AtEndOfFile(channel); ++guard) {
    BoundedText<N> line;
    io.ReadLine(channel, line);
    lines.emplace_back(line.View());
  }
  return lines;
}

// Gives a test its own rig, with short names for the rig's Io and program state. The channels used
// most are those of the state, so a test that loops over cases closes its channel before the next
// round.
class ChannelTest : public ::testing::Test {
 protected:
  // Binds the index channel to a new file of these bytes and opens it.
  TextChannel& OpenFileHolding(const std::string& bytes) {
    // The file is written before the channel opens it, under the same name at each call, so a
    // second call replaces the bytes of the first. The reference returned is the shared index
    // channel, not a new one.
    rig.folder.Write("data.txt", bytes);
    io.BindChannel(s.IndexFile, "data.txt");
    io.OpenForReading(s.IndexFile);
    // PendingResult looks at the code and leaves it in place, whereas LastIOResult takes it away.
    EXPECT_EQ(io.PendingResult(), 0);
    return s.IndexFile;
  }

  // The rig has to stay above the two references: members are initialised in the order they are
  // declared, and both references are taken from it.
  StepRig rig;
  Io& io = rig.io();
  ProgramState& s = rig.state();
};

struct LineRuleCase {
  const char* name;
  // A std::string, so that a case can hold a NUL byte. The case that does gives its length, 8: A,
  // NUL, B, two bytes above 127, CR, LF and C.
  std::string bytes;
  std::vector<std::string> lines;
};

// CR ends a line and takes one LF directly after it; an LF anywhere else is text. In ABC CR CR LF
// the first CR ends ABC, and the second ends an empty line and takes the LF. A ctrl-z ends the
// file wherever it stands, even in the part of a long line that is skipped.
TEST_F(ChannelTest, LineRules) {
  const std::string a300(300, 'a');
  const std::string a255(255, 'a');
  // The literals are split after \x1a because a hex escape takes all the hex digits that follow
  // it: written in one piece, the D, E and F of DEF would become part of the escape.
  const LineRuleCase cases[] = {
      {"lines ended by CR", "ABC\rDEF\r", {"ABC", "DEF"}},
      {"lines ended by CR LF", "ABC\r\nDEF\r\n", {"ABC", "DEF"}},
      {"a lone LF stays in the text", "ABC\nDEF\r\n", {"ABC\nDEF"}},
      {"LF CR LF", "\n\r\n", {"\n"}},
      {"CR CR LF gives an empty line", "ABC\r\r\n", {"ABC", ""}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"ctrl-z ends the file", "ABC\r\n\x1a" "DEF\r\n", {"ABC"}},
      {"ctrl-z inside a line", "ABC\x1a" "DEF\r\n", {"ABC"}},
      {"ctrl-z after a CR", "ABC\r\x1a\n", {"ABC"}},
      {"ctrl-z first", "\x1a" "ABC\r\n", {}},
      {"last line without line end", "ABC\r\nLAST", {"ABC", "LAST"}},
      {"empty file", "", {}},
      {"NUL and bytes above 127 are ordinary", std::string("A\0B\x80\xff\r\nC", 8),
       {std::string("A\0B\x80\xff", 5), "C"}},
      {"a long line is cut and its rest skipped", a300 + "\r\nNEXT\r\n", {a255, "NEXT"}},
      {"a line of exactly 255", a255 + "\r\nNEXT", {a255, "NEXT"}},
      {"the skipped rest holds a lone LF", a255 + "b\nc\r\nNEXT", {a255, "NEXT"}},
      {"a ctrl-z in the skipped rest ends the file", a255 + "bb\x1a" "c\r\nNEXT", {a255}},
  };
  for (const auto& c : cases) {
    TextChannel& file = OpenFileHolding(c.bytes);
    EXPECT_EQ(ReadLines<255>(io, file), c.lines) << c.name;
    // Neither a cut line, a ctrl-z nor a missing last line end counts as a failure.
    EXPECT_EQ(io.LastIOResult(), 0) << c.name;
    io.CloseChannel(file);
  }
}

TEST_F(ChannelTest, SmallerTextsStoreTheStartOfEachLine) {
  TextChannel& file = OpenFileHolding("ABCDEFGH\r\nXY\r\n");
  // The target's size decides how much is stored, not how much is consumed: GH is dropped with the
  // rest of its line, so the second read gives XY and not GH.
  EXPECT_EQ(ReadLines<6>(io, file), (std::vector<std::string>{"ABCDEF", "XY"}));
}

TEST_F(ChannelTest, EmptyFileIsAtItsEndAndReadsEmptyWithoutFailing) {
  TextChannel& file = OpenFileHolding("");
  EXPECT_TRUE(io.AtEndOfFile(file));
  // Starts with text in it, so that an empty line afterwards shows that the read cleared its
  // target.
  Text255 line("old");
  io.ReadLine(file, line);
  EXPECT_TRUE(line.Empty());
  EXPECT_TRUE(io.AtEndOfFile(file));
  EXPECT_EQ(io.LastIOResult(), 0);
}

TEST_F(ChannelTest, NothingIsReadPastACtrlZ) {
  TextChannel& file = OpenFileHolding("AB\x1a" "CD\r\n");
  Text255 line;
  io.ReadLine(file, line);
  EXPECT_EQ(line.View(), "AB");
  // Repeated because neither the end test nor a read at the end may step over the ctrl-z; if one
  // did, a later round would give CD.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(io.AtEndOfFile(file));
    io.ReadLine(file, line);
    EXPECT_TRUE(line.Empty());
  }
  EXPECT_EQ(io.LastIOResult(), 0);
}

TEST_F(ChannelTest, LineEndSplitAcrossTwoBlocks) {
  // Lines of 100 bytes up to a line whose CR is the last byte of the first
  // block; its LF is the first byte of the next.
  const std::size_t lines = ChannelBufferSize / 100 - 1;
  std::string bytes;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < lines; ++i) {
    expected.push_back(std::string(98, static_cast<char>('a' + i % 26)));
    bytes += expected.back() + "\r\n";
  }
  // Fills the block up to the one byte left for the CR. Since one 100-byte line fewer is written
  // than would fit, 99 to 198 letters remain, which is under 255, so the line is not cut. With a
  // block of 4096, for example, 39 lines take 3900 bytes and 195 letters follow.
  expected.push_back(std::string(ChannelBufferSize - 1 - bytes.size(), 'Z'));
  bytes += expected.back() + "\r";
  // Holds the premise of the test: with any other size the CR and LF would lie in the same block,
  // and the split would not be tried.
  ASSERT_EQ(bytes.size(), ChannelBufferSize);
  bytes += "\nNEXT\r\n";
  expected.push_back("NEXT");
  TextChannel& file = OpenFileHolding(bytes);
  EXPECT_EQ(ReadLines<255>(io, file), expected);
}

// 255 bytes are stored, and the search for the line end goes on over two block borders. If the LF
// were lost sight of at a border, the next line would come out as LF followed by NEXT.
TEST_F(ChannelTest, CutLineWhoseEndLiesTwoBlocksLater) {
  const std::string lengths[] = {
      std::string(2 * ChannelBufferSize + 10, 'L'),  // CR LF inside the third block
      std::string(2 * ChannelBufferSize - 1, 'L'),   // CR last of the second, LF first of the third
      std::string(2 * ChannelBufferSize, 'L'),       // CR first of the third block
  };
  for (const std::string& longLine : lengths) {
    TextChannel& file = OpenFileHolding(longLine + "\r\nNEXT\r\n");
    EXPECT_EQ(ReadLines<255>(io, file), (std::vector<std::string>{std::string(255, 'L'), "NEXT"}))
        << longLine.size();
    io.CloseChannel(file);
  }
}

TEST_F(ChannelTest, CtrlZAtTheStartOfTheSecondBlockEndsTheFile) {
  // These letters and the CR LF after them fill the first block exactly, so the ctrl-z is the
  // first byte of the second. The end test has to fetch that block to learn that the file is over.
  std::string bytes(ChannelBufferSize - 2, 'x');
  bytes += "\r\n\x1a" "AFTER\r\n";
  TextChannel& file = OpenFileHolding(bytes);
  EXPECT_EQ(ReadLines<255>(io, file), (std::vector<std::string>{std::string(255, 'x')}));
}

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;  // once "MORE" and a line end are appended
};

// Appending looks for the first ctrl-z in the last 128 bytes and cuts the file there. With 200
// letters, a ctrl-z and 127 bytes the file has 328 bytes, the window starts at offset 200, and the
// ctrl-z there is found. One byte more moves the start to 201, and the ctrl-z stays.
TEST_F(ChannelTest, AppendingWritesAtTheEndOrInPlaceOfALateCtrlZ) {
  const std::string a200(200, 'a');
  const AppendCase cases[] = {
      {"no ctrl-z", "HELLO\r\n", "HELLO\r\nMORE\r\n"},
      {"empty file", "", "MORE\r\n"},
      {"last byte ctrl-z", "HELLO\r\n\x1a", "HELLO\r\nMORE\r\n"},
      {"ctrl-z 200 bytes before the end stays", "AB\x1a" + std::string(199, 'x'),
       "AB\x1a" + std::string(199, 'x') + "MORE\r\n"},
      {"ctrl-z within the last 128 bytes cuts", std::string(300, 'a') + "\x1a" + std::string(50, 'b'),
       std::string(300, 'a') + "MORE\r\n"},
      {"ctrl-z exactly 128 bytes before the end cuts", a200 + "\x1a" + std::string(127, 'b'),
       a200 + "MORE\r\n"},
      {"ctrl-z 129 bytes before the end stays", a200 + "\x1a" + std::string(128, 'b'),
       a200 + "\x1a" + std::string(128, 'b') + "MORE\r\n"},
      {"the first ctrl-z of the window", "ABC\x1a" "D\x1a", "ABCMORE\r\n"},
      {"an early ctrl-z stays, a late one cuts", "\x1a" + a200 + "\x1a" "b",
       "\x1a" + a200 + "MORE\r\n"},
  };
  for (const auto& c : cases) {
    rig.folder.Write("report.txt", c.before);
    io.BindChannel(s.ReportFile, "report.txt");
    io.OpenForAppending(s.ReportFile);
    io.WriteText(s.ReportFile, "MORE");
    io.EndLine(s.ReportFile);
    io.CloseChannel(s.ReportFile);
    EXPECT_EQ(io.LastIOResult(), 0) << c.name;
    // The whole file is compared, which shows both that the cut fell at the right byte and that
    // nothing before it changed.
    EXPECT_EQ(rig.folder.Read("report.txt"), c.after) << c.name;
  }
}

TEST_F(ChannelTest, OpenForWritingEmptiesAnExistingFile) {
  // Longer than the text written next, so a file overwritten from its start without being emptied
  // would still show the end of the old content.
  rig.folder.Write("report.txt", "OLD CONTENT\r\n");
  io.BindChannel(s.ReportFile, "report.txt");
  io.OpenForWriting(s.ReportFile);
  io.WriteText(s.ReportFile, "NEW");
  io.EndLine(s.ReportFile);
  io.CloseChannel(s.ReportFile);
  EXPECT_EQ(io.LastIOResult(), 0);
  EXPECT_EQ(rig.folder.Read("report.txt"), "NEW\r\n");
}

TEST_F(ChannelTest, ReopeningAnOpenChannelClosesItFirst) {
  io.BindChannel(s.ReportFile, "report.txt");
  io.OpenForWriting(s.ReportFile);
  io.WriteText(s.ReportFile, "KEPT");
  io.EndLine(s.ReportFile);
  io.OpenForReading(s.ReportFile);  // passes on what the writing held
  EXPECT_EQ(ReadLines<255>(io, s.ReportFile), (std::vector<std::string>{"KEPT"}));
  EXPECT_EQ(io.LastIOResult(), 0);
}

TEST_F(ChannelTest, AppendingToAMissingFileStopsWithRunTimeError002) {
  io.BindChannel(s.ReportFile, "missing.txt");
  // The opening itself just leaves a code; CheckIO turns it into a program stop, which StopOf
  // hands back. The code then appears twice, as the exit code and in the message.
  const ProgramStop stop = StopOf([&] {
    io.OpenForAppending(s.ReportFile);
    io.CheckIO(Step::ReportOpened);
  });
  EXPECT_EQ(stop.exitCode, 2);
  const std::optional<RunTimeErrorLine> line = ReadRunTimeErrorLine(stop.message);
  ASSERT_TRUE(line) << stop.message;
  EXPECT_EQ(line->code, 2);
  // Appending needs an existing file, and a failed attempt must not create one.
  EXPECT_FALSE(rig.folder.Exists("missing.txt"));
}

TEST_F(ChannelTest, TheErrorLocationTellsTwoFailingStepsApart) {
  io.BindChannel(s.IndexFile, "missing.txt");
  const ProgramStop opening = StopOf([&] {
    io.OpenForReading(s.IndexFile);
    io.CheckIO(Step::MonitorIndexOpened);
  });
  // The failed opening left the channel closed, so closing it fails in its own right with 103.
  // CheckIO took the first code when it stopped, and the second stop reports the new one.
  const ProgramStop closing = StopOf([&] {
    io.CloseChannel(s.IndexFile);
    io.CheckIO(Step::MonitorIndexClosed);
  });
  const std::optional<RunTimeErrorLine> first = ReadRunTimeErrorLine(opening.message);
  const std::optional<RunTimeErrorLine> second = ReadRunTimeErrorLine(closing.message);
  ASSERT_TRUE(first) << opening.message;
  ASSERT_TRUE(second) << closing.message;
  EXPECT_EQ(first->code, 2);
  EXPECT_EQ(second->code, 103);
  EXPECT_EQ(closing.exitCode, 103);
  // The location comes from the step given to CheckIO, so that a reader of the message can tell
  // which call stopped the program.
  EXPECT_NE(first->location, second->location);
}

TEST_F(ChannelTest, CheckIOPassesWhenNothingIsPendingAndStopProgramHasNoMessage) {
  EXPECT_NO_THROW(io.CheckIO(Step::ReportOpened));
  // StopProgram ends by the same kind of stop as CheckIO, but with the exit code it is given and
  // no text.
  const ProgramStop stop = StopOf([&] { io.StopProgram(0); });
  EXPECT_EQ(stop.exitCode, 0);
  EXPECT_EQ(stop.message, "");
}

TEST_F(ChannelTest, FailedOpenLeavesItsCodeOnceAndTheChannelClosed) {
  io.BindChannel(s.IndexFile, "ZOK1989");
  io.OpenForReading(s.IndexFile);
  EXPECT_EQ(io.LastIOResult(), 2);
  // Taking the code cleared it, so the second call finds nothing.
  EXPECT_EQ(io.LastIOResult(), 0);
  EXPECT_EQ(s.IndexFile.mode, ChannelMode::Closed);
  // The end test on a closed channel answers false and leaves a code. A loop that waits for true
  // without looking at the code would not end.
  EXPECT_FALSE(io.AtEndOfFile(s.IndexFile));
  EXPECT_EQ(io.LastIOResult(), Code::NotOpenForReading);
}

TEST_F(ChannelTest, FailedReopenOfAnOpenChannelLeavesItClosed) {
  TextChannel& file = OpenFileHolding("A\r\n");
  // The channel still holds the file open here. Reopening gives up the old file before it looks
  // for the new one, so after the failure there is no earlier file to go on reading, and the
  // closing below finds nothing open.
  std::filesystem::remove(rig.folder.path() / "data.txt");
  io.OpenForReading(file);
  EXPECT_EQ(io.LastIOResult(), 2);
  EXPECT_EQ(file.mode, ChannelMode::Closed);
  io.CloseChannel(file);
  EXPECT_EQ(io.LastIOResult(), Code::NotOpen);
}

struct WidthCase {
  std::function<void(Io&, TextChannel&)> write;
  std::string bytes;
};

// The width is a minimum: shorter text is filled with blanks on the left, and longer text is
// written whole. AB in width 5 gets three blanks, ABCDEF in width 3 gets none, and a width of zero
// or less adds nothing. A character follows the same rule.
TEST_F(ChannelTest, FieldWidths) {
  const WidthCase cases[] = {
      {[](Io& io, TextChannel& c) { io.WriteText(c, "AB", 5); }, "   AB"},
      {[](Io& io, TextChannel& c) { io.WriteText(c, "AB", 2); }, "AB"},
      {[](Io& io, TextChannel& c) { io.WriteText(c, "ABCDEF", 3); }, "ABCDEF"},
      {[](Io& io, TextChannel& c) { io.WriteText(c, "AB", 0); }, "AB"},
      {[](Io& io, TextChannel& c) { io.WriteText(c, "AB", -4); }, "AB"},
      {[](Io& io, TextChannel& c) { io.WriteText(c, "", 3); }, "   "},
      {[](Io& io, TextChannel& c) { io.WriteChar(c, ' ', 15); }, std::string(15, ' ')},
      {[](Io& io, TextChannel& c) { io.WriteChar(c, 'x', 1); }, "x"},
      {[](Io& io, TextChannel& c) { io.WriteChar(c, 'x', 3); }, "  x"},
      {[](Io& io, TextChannel& c) { io.WriteChar(c, 'x'); }, "x"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    io.BindChannel(s.ReportFile, "widths.txt");
    io.OpenForWriting(s.ReportFile);
    cases[i].write(io, s.ReportFile);
    // Ends the write step without a line end, which is why the expected bytes hold no CR LF.
    io.EndWrite(s.ReportFile);
    io.CloseChannel(s.ReportFile);
    EXPECT_EQ(io.LastIOResult(), 0) << "case " << i;
    EXPECT_EQ(rig.folder.Read("widths.txt"), cases[i].bytes) << "case " << i;
  }
}

struct MisuseCase {
  const char* name;
  std::function<void(Io&, TextChannel&)> step;
  std::uint16_t code;
};

enum class Prepared { NeverBound, BoundClosed, OpenForReading, OpenForWriting };

// The code tells what was missing: 102 a bound name, 103 an open channel to close, 104 a channel
// open for reading, 105 one open for writing. A channel open in the other direction gets the same
// code as a closed one.
TEST_F(ChannelTest, StepsOnAChannelInTheWrongStateFail) {
  const auto read = [](Io& io, TextChannel& c) {
    Text255 line;
    io.ReadLine(c, line);
  };
  const auto write = [](Io& io, TextChannel& c) { io.WriteText(c, "X"); };
  const auto endLine = [](Io& io, TextChannel& c) { io.EndLine(c); };
  const auto endWrite = [](Io& io, TextChannel& c) { io.EndWrite(c); };
  const auto writeChar = [](Io& io, TextChannel& c) { io.WriteChar(c, 'X', 3); };
  const auto atEnd = [](Io& io, TextChannel& c) { io.AtEndOfFile(c); };
  const auto close = [](Io& io, TextChannel& c) { io.CloseChannel(c); };
  const auto openRead = [](Io& io, TextChannel& c) { io.OpenForReading(c); };
  const auto openWrite = [](Io& io, TextChannel& c) { io.OpenForWriting(c); };
  const auto openAppend = [](Io& io, TextChannel& c) { io.OpenForAppending(c); };
  const struct {
    Prepared state;
    MisuseCase use;
  } cases[] = {
      {Prepared::BoundClosed, {"close a closed channel", close, 103}},
      {Prepared::NeverBound, {"close a never-bound channel", close, 103}},
      {Prepared::BoundClosed, {"write text to a closed channel", write, 105}},
      {Prepared::BoundClosed, {"write a char to a closed channel", writeChar, 105}},
      {Prepared::BoundClosed, {"end a line on a closed channel", endLine, 105}},
      {Prepared::BoundClosed, {"end a write on a closed channel", endWrite, 105}},
      {Prepared::OpenForReading, {"write to a reading channel", write, 105}},
      {Prepared::OpenForReading, {"end a line on a reading channel", endLine, 105}},
      {Prepared::BoundClosed, {"read a closed channel", read, 104}},
      {Prepared::BoundClosed, {"end test on a closed channel", atEnd, 104}},
      {Prepared::OpenForWriting, {"read a writing channel", read, 104}},
      {Prepared::OpenForWriting, {"end test on a writing channel", atEnd, 104}},
      {Prepared::NeverBound, {"open a never-bound channel for reading", openRead, 102}},
      {Prepared::NeverBound, {"open a never-bound channel for writing", openWrite, 102}},
      {Prepared::NeverBound, {"open a never-bound channel for appending", openAppend, 102}},
  };
  rig.folder.Write("data.txt", "LINE\r\n");
  for (const auto& c : cases) {
    // A new channel for each case, so that the never-bound cases start without a name from an
    // earlier round.
    TextChannel channel;
    if (c.state != Prepared::NeverBound) io.BindChannel(channel, "data.txt");
    if (c.state == Prepared::OpenForReading) io.OpenForReading(channel);
    // Appending opens for writing without emptying the shared file.
    if (c.state == Prepared::OpenForWriting) io.OpenForAppending(channel);
    // A code left by the preparation would silence the step under test and be mistaken for its
    // result, so it is taken and checked first.
    ASSERT_EQ(io.LastIOResult(), 0) << c.use.name;
    c.use.step(io, channel);
    EXPECT_EQ(io.LastIOResult(), c.use.code) << c.use.name;
    // Closing a channel that is already closed would leave a 103 behind. A failure of this closing
    // shows in the next case, where the preparation is checked.
    if (channel.mode != ChannelMode::Closed) io.CloseChannel(channel);
  }
  EXPECT_EQ(rig.folder.Read("data.txt"), "LINE\r\n");
}

// While a code is pending, writes are dropped, reads give an empty text, and the end test says no.
// Openings still run. Dropped text is lost, not kept for later: DURING does not reach the report
// even after the code is taken.
TEST_F(ChannelTest, APendingFailureSilencesReadsAndWritesButNotOpenings) {
  rig.folder.Write("empty.txt", "");
  rig.folder.Write("data.txt", "FIRST\r\n");
  io.BindChannel(s.ReportFile, "report.txt");
  io.OpenForWriting(s.ReportFile);
  io.WriteText(s.ReportFile, "BEFORE");
  io.EndLine(s.ReportFile);
  io.BindChannel(s.IndexFile, "empty.txt");
  io.OpenForReading(s.IndexFile);
  TextChannel never;
  io.CloseChannel(never);  // the failure now pending
  // PendingResult is used because LastIOResult would clear the code and end the state this test is
  // about.
  ASSERT_EQ(io.PendingResult(), Code::NotOpen);

  io.WriteText(s.ReportFile, "DURING");
  io.EndLine(s.ReportFile);
  EXPECT_FALSE(io.AtEndOfFile(s.IndexFile));  // an empty file, yet not at its end
  TextChannel data;
  io.BindChannel(data, "data.txt");
  io.OpenForReading(data);  // an opening runs; its success keeps the code
  EXPECT_EQ(data.mode, ChannelMode::Reading);
  Text255 line("stale");
  io.ReadLine(data, line);
  EXPECT_TRUE(line.Empty());
  io.BindChannel(never, "nowhere/x");
  io.OpenForReading(never);  // and its failure replaces it
  // Taking the code ends the silence, so the same read that gave an empty text above now gives the
  // first line.
  EXPECT_EQ(io.LastIOResult(), Code::PathNotFound);

  io.ReadLine(data, line);  // nothing was consumed while the code was pending
  EXPECT_EQ(line.View(), "FIRST");
  io.CloseChannel(data);
  io.CloseChannel(s.ReportFile);
  EXPECT_EQ(io.LastIOResult(), 0);
  EXPECT_EQ(rig.folder.Read("report.txt"), "BEFORE\r\n");
}

TEST_F(ChannelTest, DeletingRemovesTheFileAndReportsWhatIsMissing) {
  rig.folder.Write("old.txt", "x");
  // The order of the rows counts: the first removes old.txt, and the second finds it gone. Code 2
  // means that the file is missing, 3 that the path leading to it is. A drive letter and
  // backslashes are accepted in a name.
  const struct {
    const char* name;
    std::uint16_t code;
  } cases[] = {{"old.txt", 0}, {"old.txt", 2}, {"missing.txt", 2}, {"nodir/file.txt", 3},
               {"A:\\NODIR\\FILE.TXT", 3}, {"old.txt/file", 3}};
  for (const auto& c : cases) {
    io.BindChannel(s.ReportFile, c.name);
    io.DeleteChannelFile(s.ReportFile);
    EXPECT_EQ(io.LastIOResult(), c.code) << c.name;
    EXPECT_EQ(s.ReportFile.mode, ChannelMode::Closed) << c.name;
  }
  EXPECT_FALSE(rig.folder.Exists("old.txt"));
}

enum class Opening { Reading, Writing, Appending };

// Lets the tables below name an opening as data and run the same checks on all three.
void Open(Io& io, TextChannel& channel, Opening opening) {
  if (opening == Opening::Reading) io.OpenForReading(channel);
  if (opening == Opening::Writing) io.OpenForWriting(channel);
  if (opening == Opening::Appending) io.OpenForAppending(channel);
}

// Code 2 is a missing file in a directory that exists, 3 a path that leads through something
// missing or through a plain file, and 5 a name that is itself a directory. The name a:\SUB finds
// sub: the drive is passed over, the backslash separates, and capitals do not matter.
TEST_F(ChannelTest, OpeningFailuresOfTheFileSystem) {
  rig.folder.Write("plain.txt", "x");
  std::filesystem::create_directory(rig.folder.path() / "sub");
  const struct {
    const char* name;
    Opening opening;
    std::uint16_t code;
  } cases[] = {
      {"missing.txt", Opening::Reading, 2},   {"missing.txt", Opening::Appending, 2},
      {"nodir/x.txt", Opening::Reading, 3},   {"nodir/x.txt", Opening::Writing, 3},
      {"nodir\\x.txt", Opening::Appending, 3}, {"plain.txt/x", Opening::Writing, 3},
      {"sub", Opening::Reading, 5},           {"sub", Opening::Writing, 5},
      {"sub", Opening::Appending, 5},         {"a:\\SUB", Opening::Reading, 5},
  };
  for (const auto& c : cases) {
    io.BindChannel(s.ReportFile, c.name);
    Open(io, s.ReportFile, c.opening);
    EXPECT_EQ(io.LastIOResult(), c.code) << c.name << " " << static_cast<int>(c.opening);
    EXPECT_EQ(s.ReportFile.mode, ChannelMode::Closed) << c.name;
  }
  EXPECT_FALSE(rig.folder.Exists("missing.txt"));
}

TEST_F(ChannelTest, AccessDeniedByPermissions) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  namespace fs = std::filesystem;
  rig.folder.Write("readonly.txt", "x");
  fs::permissions(rig.folder.path() / "readonly.txt", fs::perms::owner_read);
  rig.folder.Write("secret.txt", "x");
  fs::permissions(rig.folder.path() / "secret.txt", fs::perms::none);
  fs::create_directory(rig.folder.path() / "locked");
  rig.folder.Write("locked/file.txt", "x");
  // Names in the directory can still be looked up, but none can be added or removed. Deleting a
  // file depends on the permissions of its directory, not on its own, so the delete case fails
  // although the file is writable.
  fs::permissions(rig.folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const struct {
    const char* name;
    std::function<void(Io&, TextChannel&)> step;
  } cases[] = {
      {"readonly.txt", [](Io& io, TextChannel& c) { io.OpenForWriting(c); }},
      {"readonly.txt", [](Io& io, TextChannel& c) { io.OpenForAppending(c); }},
      {"secret.txt", [](Io& io, TextChannel& c) { io.OpenForReading(c); }},
      {"locked/file.txt", [](Io& io, TextChannel& c) { io.DeleteChannelFile(c); }},
      {"locked/new.txt", [](Io& io, TextChannel& c) { io.OpenForWriting(c); }},
  };
  for (const auto& c : cases) {
    io.BindChannel(s.ReportFile, c.name);
    c.step(io, s.ReportFile);
    EXPECT_EQ(io.LastIOResult(), Code::AccessDenied) << c.name;
  }
  // The refused opening for writing did not empty the file.
  EXPECT_EQ(rig.folder.Read("readonly.txt"), "x");
  // Gives write permission back, without which the file inside could not be removed afterwards.
  fs::permissions(rig.folder.path() / "locked", fs::perms::owner_all);
}

TEST_F(ChannelTest, SystemFailuresMapToResultCodes) {
  rig.folder.Write("data.txt", "LINE\r\n");
  const struct {
    int error;
    std::uint16_t code;
  } cases[] = {{EACCES, 5}, {EPERM, 5}, {EISDIR, 5},   {EMFILE, 4}, {ENFILE, 4},
               {ENOENT, 2}, {ENOTDIR, 3}, {EROFS, 150}, {EXDEV, 162}};
  for (const auto& c : cases) {
    for (Opening opening : {Opening::Reading, Opening::Writing, Opening::Appending}) {
      // Fails each open call while armed, so the result does not depend on how many calls an
      // opening makes. The fault is disarmed in the same round, before the next opening.
      rig.faults.Arm({.kind = CallKind::Open, .nth = EveryCall, .error = c.error});
      io.BindChannel(s.ReportFile, "data.txt");
      Open(io, s.ReportFile, opening);
      EXPECT_EQ(io.LastIOResult(), c.code) << "errno " << c.error << " " << static_cast<int>(opening);
      EXPECT_EQ(s.ReportFile.mode, ChannelMode::Closed);
      rig.faults.Disarm();
    }
  }
  // Opening for writing would have emptied the file, so its bytes show that the failed openings
  // left it alone.
  EXPECT_EQ(rig.folder.Read("data.txt"), "LINE\r\n");
}

// The fault is armed after the opening has succeeded. The end test needs a byte from the file just
// as a read does, so both meet the fault and give the same code.
TEST_F(ChannelTest, ReadFailureGivesCode154) {
  const std::function<void(Io&, TextChannel&)> steps[] = {
      [](Io& io, TextChannel& c) {
        Text255 line;
        io.ReadLine(c, line);
      },
      [](Io& io, TextChannel& c) { io.AtEndOfFile(c); },
  };
  for (const auto& step : steps) {
    TextChannel& file = OpenFileHolding("LINE\r\n");
    rig.faults.Arm({.kind = CallKind::Read, .nth = EveryCall});
    step(io, file);
    rig.faults.Disarm();
    EXPECT_EQ(io.LastIOResult(), Code::ReadFault);
    io.CloseChannel(file);
  }
}

TEST_F(ChannelTest, WriteFailuresOfADiskFile) {
  // A row with error 0 uses the limit instead: the disk takes 3 of the 8 bytes of RESULT and its
  // line end and reports no error. Such a short write gives 101, as a full disk does.
  const struct {
    int error;
    std::size_t limit;
    std::uint16_t code;
  } cases[] = {{EIO, 0, 160}, {ENOSPC, 0, 101}, {EFBIG, 0, 101}, {0, 3, 101}, {EROFS, 0, 150}};
  for (const auto& c : cases) {
    io.BindChannel(s.ReportFile, "report.txt");
    io.OpenForWriting(s.ReportFile);
    io.WriteText(s.ReportFile, "RESULT");
    io.EndLine(s.ReportFile);
    rig.faults.Arm(c.error != 0 ? Fault{.kind = CallKind::Write, .nth = EveryCall, .error = c.error}
                                : Fault{.kind = CallKind::Write, .nth = EveryCall, .effect = Effect::WriteLimit,
                                        .bytes = c.limit});
    io.CloseChannel(s.ReportFile);  // a disk file passes its bytes on here
    rig.faults.Disarm();
    EXPECT_EQ(io.LastIOResult(), c.code) << c.error << " " << c.limit;
    // The channel ends closed even though its bytes could not be written, so the next case can
    // bind and open it again.
    EXPECT_EQ(s.ReportFile.mode, ChannelMode::Closed);
  }
}

// The line after a run-time error says what the failed call's error number
// means; a failure with no call behind it says what its code means.
TEST_F(ChannelTest, ARunTimeErrorSaysWhatTheSystemSaid) {
  rig.folder.Write("data.txt", "LINE\r\n");
  std::filesystem::create_directory(rig.folder.path() / "sub");
  const auto write = [](Io& io, TextChannel& c) {
    io.OpenForWriting(c);
    // Stops at a failed opening, before the steps below run on a channel that is closed.
    io.CheckIO(Step::ReportOpened);
    io.WriteText(c, "RESULT");
    io.EndLine(c);
    io.CloseChannel(c);  // a disk file passes its bytes on here
  };
  // No check stands between the two calls: after a failed opening the end test leaves the pending
  // code as it is, so the stop still explains the opening.
  const auto read = [](Io& io, TextChannel& c) {
    io.OpenForReading(c);
    io.AtEndOfFile(c);
  };
  const struct {
    const char* name;
    // Empty where the failure comes from the file system itself or from misuse of the channel, so
    // no fault is armed.
    std::optional<Fault> fault;
    std::function<void(Io&, TextChannel&)> step;
    // EPIPE, EFBIG and ENOSPC share code 101 and differ in the text alone. The name is shown as it
    // was bound, so nodir\x.txt keeps its backslash.
    const char* explanation;
  } cases[] = {
      {"report.txt", Fault{.kind = CallKind::Write, .nth = EveryCall, .error = EPIPE}, write,
       "run-time error 101: Broken pipe: report.txt"},
      {"report.txt", Fault{.kind = CallKind::Write, .nth = EveryCall, .error = EFBIG}, write,
       "run-time error 101: File too large: report.txt"},
      {"report.txt", Fault{.kind = CallKind::Write, .nth = EveryCall, .error = ENOSPC}, write,
       "run-time error 101: No space left on device: report.txt"},
      {"report.txt", Fault{.kind = CallKind::Open, .nth = EveryCall, .error = EACCES}, write,
       "run-time error 005: Permission denied: report.txt"},
      {"data.txt", Fault{.kind = CallKind::Read, .nth = EveryCall, .error = EIO}, read,
       "run-time error 154: Input/output error: data.txt"},
      {"nodir\\x.txt", std::nullopt, write, "run-time error 003: No such file or directory: nodir\\x.txt"},
      {"sub", std::nullopt, read, "run-time error 005: Is a directory: sub"},
      {"report.txt", Fault{.kind = CallKind::Write, .nth = EveryCall, .effect = Effect::ShortWrite}, write,
       "run-time error 101: disk full: report.txt"},
      {"report.txt", std::nullopt, [](Io& io, TextChannel& c) { io.CloseChannel(c); },
       "run-time error 103: channel not open: report.txt"},
  };
  for (const auto& c : cases) {
    io.BindChannel(s.ReportFile, c.name);
    if (c.fault) rig.faults.Arm(*c.fault);
    const ProgramStop stop = StopOf([&] {
      c.step(io, s.ReportFile);
      io.CheckIO(Step::ReportClosed);
    });
    rig.faults.Disarm();
    EXPECT_EQ(stop.explanation, c.explanation) << c.name;
    io.LastIOResult();
    // A stop can leave the channel open, as the failed read does. Letting go closes it without
    // writing what it holds, and taking the code first gives the next case a clean start.
    io.LetGoOfFiles();
  }
}

// A device gets its bytes when a line or write step ends, not at closing as a disk file does.
// Writes to /dev/full fail with no space left, so the failure belongs to the line end.
TEST_F(ChannelTest, FullDeviceFailsAtTheWriteStep) {
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  io.BindChannel(s.ReportFile, "/dev/full");
  io.OpenForWriting(s.ReportFile);
  ASSERT_EQ(io.LastIOResult(), 0);
  EXPECT_EQ(s.ReportFile.kind, TargetKind::Device);
  io.WriteText(s.ReportFile, "RESULT");
  EXPECT_EQ(io.PendingResult(), 0);  // held until the step ends
  io.EndLine(s.ReportFile);
  EXPECT_EQ(io.LastIOResult(), Code::DiskFull);
  io.CloseChannel(s.ReportFile);
  // The bytes that failed are not tried again at closing, which would fail a second time.
  EXPECT_EQ(io.LastIOResult(), 0);
}

TEST_F(ChannelTest, ADeviceTakingFewerBytesIsNotFailing) {
  io.BindChannel(s.ReportFile, "/dev/null");
  io.OpenForWriting(s.ReportFile);
  // Takes 2 of the 8 bytes, a short write that would be code 101 on a disk file.
  rig.faults.Arm({.kind = CallKind::Write, .nth = EveryCall, .effect = Effect::WriteLimit, .bytes = 2});
  io.WriteText(s.ReportFile, "RESULT");
  io.EndLine(s.ReportFile);
  io.CloseChannel(s.ReportFile);
  rig.faults.Disarm();
  EXPECT_EQ(io.LastIOResult(), 0);
}

// A FIFO appended to is opened for writing alone: when its reader goes, the
// program is not left reading its own output, and the write fails as a
// disk that takes no more does. SIGPIPE is ignored, as the screens do.
TEST_F(ChannelTest, AFifoWhoseReaderGoesIsDiskFull) {
  // Without this the write to a pipe with no reader would end the whole test program by the
  // signal. The destructor puts the former handler back even when an assertion leaves the test
  // early.
  struct IgnoredPipeSignal {
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~IgnoredPipeSignal() { std::signal(SIGPIPE, previous); }
  } ignored;
  ASSERT_EQ(::mkfifo("report.fifo", 0600), 0);
  // The reader must come first, since opening a FIFO for writing alone waits until there is one.
  // Being non-blocking, this opening does not itself wait for a writer.
  const int reader = ::open("report.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  io.BindChannel(s.ReportFile, "report.fifo");
  io.OpenForAppending(s.ReportFile);
  ASSERT_EQ(io.LastIOResult(), 0);
  EXPECT_EQ(s.ReportFile.kind, TargetKind::Device);
  ::close(reader);
  io.WriteText(s.ReportFile, "RESULT");
  io.EndLine(s.ReportFile);
  EXPECT_EQ(io.LastIOResult(), Code::DiskFull);
  io.CloseChannel(s.ReportFile);
  EXPECT_EQ(io.LastIOResult(), 0);
}

TEST_F(ChannelTest, BoundNameKeepsEightyCharacters) {
  const std::string eighty = std::string(76, 'n') + ".txt";
  // Cut after 80 characters, the name is 80 times h. The file is created under that shorter name,
  // and no error tells of the cut.
  const std::string hundred = std::string(80, 'h') + std::string(20, 'x');
  for (const std::string& name : {eighty, hundred}) {
    io.BindChannel(s.ReportFile, name);
    io.OpenForWriting(s.ReportFile);
    io.CloseChannel(s.ReportFile);
    EXPECT_EQ(io.LastIOResult(), 0);
  }
  EXPECT_TRUE(rig.folder.Exists(eighty));
  EXPECT_TRUE(rig.folder.Exists(std::string(80, 'h')));
  EXPECT_FALSE(rig.folder.Exists(hundred));
}

TEST_F(ChannelTest, AFileToReadMayBeNamedByAPathOfAnyLength) {
  // 3 directories of 60 letters: 190 characters to the file, in other capitals.
  std::string path;
  // One level at a time, since create_directory makes the last directory of a path and needs its
  // parent to exist.
  for (const char letter : {'a', 'b', 'c'}) {
    path += std::string(60, letter) + "/";
    std::filesystem::create_directory(rig.folder.path() / path);
  }
  rig.folder.Write(path + "ZOK1990", "01 A\r\n02 B\r\n");
  io.OpenForReading(s.IndexFile, path + "zok1990");
  EXPECT_EQ(ReadLines<255>(io, s.IndexFile), (std::vector<std::string>{"01 A", "02 B"}));
  // The path is used whole to open the file, but the name kept in the channel is cut to 80
  // characters: 60 times a, the slash and 19 times b. That name does not lead back to the file.
  EXPECT_EQ(s.IndexFile.name.View(), (path + "zok1990").substr(0, 80));
  io.CloseChannel(s.IndexFile);
  EXPECT_EQ(io.LastIOResult(), 0);
  // The same rules as the short name: a directory is not read.
  io.OpenForReading(s.IndexFile, path.substr(0, path.size() - 1));
  // The path without its final slash names the innermost directory.
  EXPECT_EQ(io.LastIOResult(), 5);
  EXPECT_EQ(s.IndexFile.mode, ChannelMode::Closed);
}

TEST_F(ChannelTest, AGivenDescriptorIsReadFromWhereItStandsAndLeftOpen) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The first 6 bytes are read by the test itself, so the channel starts at 01 A. The lone LF
  // stays in its line, and the ctrl-z hides 03 GONE.
  const std::string bytes = "SKIP\r\n01 A\nB\r02 C\x1a" "03 GONE";
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  ::close(ends[1]);
  char skipped[6];
  ASSERT_EQ(::read(ends[0], skipped, sizeof skipped), 6);
  io.ReadDescriptor(s.IndexFile, ends[0]);
  EXPECT_EQ(ReadLines<255>(io, s.IndexFile), (std::vector<std::string>{"01 A\nB", "02 C"}));
  io.CloseChannel(s.IndexFile);
  EXPECT_EQ(io.LastIOResult(), 0);
  // Zero means the end of the pipe, where a closed descriptor would give -1. It also shows that
  // the bytes after the ctrl-z were taken from the pipe, so the owner of the descriptor cannot
  // read them later.
  EXPECT_EQ(::read(ends[0], skipped, sizeof skipped), 0) << "the descriptor is still open, at the end of the pipe";
  EXPECT_EQ(::close(ends[0]), 0);
}

TEST_F(ChannelTest, KeyboardLinesAreCutToTheirTarget) {
  // Ten letters for a target of six: the last four are dropped with their line and do not start
  // the next read.
  rig.keys.Type("ABCDEFGHIJ\r");
  rig.keys.Type("XY\r");
  Text6 code;
  io.ReadLine(s.Keyboard, code);
  EXPECT_EQ(code.View(), "ABCDEF");
  // The screen shows the line as typed, before it was cut.
  EXPECT_EQ(RowText(rig.screen(), 1), "ABCDEFGHIJ");
  io.ReadLine(s.Keyboard, code);
  EXPECT_EQ(code.View(), "XY");
  EXPECT_EQ(io.LastIOResult(), 0);
}

// After a stop the channels still hold their files: letting go closes the
// index file with its window, the report file and the printer's file, passes
// on nothing they hold, and touches no channel that closed before.
TEST(LettingGo, ClosesEveryFileAndWindowTheChannelsHold) {
  MemoryDisk disk;
  disk.AddFile("ZOK1990", "01 A DIPOLE\r\n01 A YAGI\r\n");
  ScriptedTerminal keys;
  Context context(keys, disk, Settings{"PRINTER.OUT"});
  Io& io = context.io;
  ProgramState& s = context.state;
  io.BindDevice(s.Printer, "LPT1", TargetKind::Printer);
  {
    // Closed and destroyed before the files are let go, so anything that still pointed at this
    // channel would lead to an object that no longer exists.
    TextChannel gone;
    io.BindChannel(gone, "ZOK1990");
    io.OpenForReading(gone);
    io.CloseChannel(gone);
  }
  io.BindChannel(s.IndexFile, "ZOK1990");
  io.OpenForReading(s.IndexFile);
  Text255 line;
  io.ReadLine(s.IndexFile, line);
  io.BindChannel(s.ReportFile, "REPORT.TXT");
  io.OpenForWriting(s.ReportFile);
  // No line end and no closing follow, so the text is still held in the channel when the files are
  // let go.
  io.WriteText(s.ReportFile, line.View());
  io.WriteLine(s.Printer, "HEADER", Step::PrinterHeader);
  ASSERT_EQ(io.LastIOResult(), 0);
  // One each for the index, the report and the printer's file. The single window counted next
  // belongs to the index, and the channel closed above adds to neither count.
  ASSERT_EQ(disk.OpenDescriptors(), 3u);
  ASSERT_EQ(disk.MappedWindows(), 1u);
  io.LetGoOfFiles();
  EXPECT_EQ(disk.OpenDescriptors(), 0u);
  EXPECT_EQ(disk.MappedWindows(), 0u);
  // The report was created but is empty: letting go drops the held text, where CloseChannel would
  // have written it.
  EXPECT_EQ(disk.FileBytes("REPORT.TXT"), "");
  for (const TextChannel* channel : {&s.IndexFile, &s.ReportFile, &s.Printer}) {
    // With the descriptor reset, a later closing cannot hit a number that the system has since
    // given to another file.
    EXPECT_EQ(channel->fd, -1);
    EXPECT_EQ(channel->mode, ChannelMode::Closed);
  }
}

}  // namespace
}  // namespace zok::testing
