// The searches pass over lines that cannot be selected a block at a time;
// what they report must be exactly what a line-by-line reading gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scan/look_ahead.h"
#include "support/line_model.h"
#include "support/read_paths.h"
#include "support/session.h"

namespace zok::testing {
namespace {

// An index of about the given size whose line ends, lengths and contents
// vary so that lines and line ends fall across the reading blocks.
std::string MixedIndex(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  const char* words[] = {"ANTENNA", "DIPOLE", "QRP", "FILTER", "07", "\r07 X", "LOOP"};
  const char* ends[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", "\r\r\n"};
  std::string bytes;
  while (bytes.size() < size) {
    bytes += std::to_string(random() % 2) + std::to_string(random() % 10) + ' ';
    const int length = random() % 50 == 0 ? 300 + static_cast<int>(random() % 300) : static_cast<int>(random() % 120);
    std::string reference;
    while (static_cast<int>(reference.size()) < length)
      reference += random() % 40 == 0 ? words[random() % 7] : std::string(1, static_cast<char>('A' + random() % 26));
    bytes += reference + ends[random() % 6];
  }
  // Every other index ends early at a Ctrl-Z somewhere in its second half.
  if (seed % 2 == 0) bytes.insert(bytes.size() / 2 + random() % (bytes.size() / 2), 1, '\x1a');
  return bytes;
}

std::string ReportBody(const std::string& report) {
  // The results stand between the empty line after the header lines and
  // the "Completed search of" line.
  const std::size_t start = report.find("\r\n\r\n") + 4;
  const std::size_t end = report.rfind("Completed search of");
  return report.substr(start, (end == std::string::npos ? report.rfind("\r\n\r\n") + 2 : end) - start);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The report's lines for the year, or the line that says nothing was found.
std::string Body(const std::vector<std::string>& results, const std::string& sought) {
  return results.empty() ? sought + " not found in 1990\r\n" : Joined(results);
}

std::string RunSearch(const std::string& index, const std::string& kindAndQuery, System* system = nullptr) {
  Session session({{"ZOK1990", index}}, system);
  session.keys.Type("  fout.txt\r" + kindAndQuery + "\re");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  return session.folder.Read("out.txt");
}

// The ways the index reaches the searches over the host: its windows (one
// for these files), windows of one to three pages, and blocks read into the
// buffer.
struct ReadPath {
  const char* name;
  std::function<std::unique_ptr<System>(System& host)> make;
};
const ReadPath ReadPaths[] = {
    {"host windows", [](System&) { return std::unique_ptr<System>(); }},
    {"page windows", [](System& host) { return std::unique_ptr<System>(std::make_unique<WindowedSystem>(host, 3)); }},
    {"blocks", [](System& host) { return std::unique_ptr<System>(std::make_unique<ReadingSystem>(host)); }},
};

TEST(LookAhead, StringSearchReportsWhatLineByLineReadingGives) {
  HostSystem host;
  for (const ReadPath& path : ReadPaths) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      const std::string index = MixedIndex(300 * 1024, seed);
      for (const std::string query : {"DIPOLE", "QRP", "ZZZZ", "07 X"}) {
        SCOPED_TRACE(std::string(path.name) + " seed " + std::to_string(seed) + " query " + query);
        const std::string body = ReportBody(RunSearch(index, "s" + query + "\r", path.make(host).get()));
        EXPECT_EQ(body, Body(StringResults(index, query).references, query));
      }
    }
  }
}

TEST(LookAhead, RepeatsAreLeftOutAsLineByLineReadingLeavesThemOut) {
  // Short references of two letters, so that many stand in earlier ones.
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::string index;
    for (int line = 0; line < 140; ++line) {
      std::string reference(1 + random() % 9, 'A');
      for (char& c : reference) c = random() % 3 == 0 ? 'B' : 'A';
      index += "01 " + reference + "\r\n";
    }
    const std::vector<std::string> expected = StringResults(index, "AB").references;
    if (expected.empty()) continue;
    EXPECT_EQ(ReportBody(RunSearch(index, "sAB\r")), Joined(expected)) << "round " << round;
  }
}

TEST(LookAhead, TopicSearchReportsWhatLineByLineReadingGives) {
  HostSystem host;
  for (const ReadPath& path : ReadPaths) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      const std::string index = MixedIndex(300 * 1024, seed);
      const std::vector<std::string> expected = TopicResults(index, "07");
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(ReportBody(RunSearch(index, "t07\r", path.make(host).get())), Joined(expected))
          << path.name << " seed " << seed;
    }
  }
}

// Filler lines up to the first page edge, so that the bytes after them start
// the second window when every window is one page.
std::string AtPageEdge(const std::string& before, const std::string& after) {
  const std::size_t page = WindowedSystem::PageSize();
  std::string bytes;
  while (page - before.size() - bytes.size() > 130) bytes += "01 " + std::string(55, 'F') + "\r\n";
  bytes += "01 " + std::string(page - before.size() - bytes.size() - 5, 'F') + "\r\n";
  return bytes + before + after + "01 TAIL NEXT\r\n07 TAIL\r\n";
}

TEST(LookAhead, LineEndsCodesAndCtrlZAcrossWindowEdges) {
  const std::size_t page = WindowedSystem::PageSize();
  const struct {
    const char* name;
    std::string before, after;  // the edge falls between them
  } cases[] = {
      {"CR | LF", "07 LAST NEXT\r", "\n07 AFTER NEXT\r\n"},
      {"CR | LF after a line passed over", "01 LAST\r", "\n07 AFTER NEXT\r\n"},
      {"CR | Ctrl-Z after a line passed over", "01 LAST\r", "\x1a" "07 AFTER NEXT\r\n"},
      {"a line passed over across", "01 " + std::string(200, 'A'), std::string(200, 'A') + "\r\n07 AFTER NEXT\r\n"},
      {"a cut line passed over whose CR ends the window", "01 " + std::string(300, 'B') + "\r", "\n07 AFTER NEXT\r\n"},
      {"CR | LF LF", "07 LAST NEXT\r", "\n\n07 AFTER NEXT\r\n"},
      {"CR | Ctrl-Z", "07 LAST NEXT\r", "\x1a" "07 AFTER NEXT\r\n"},
      {"CR LF | Ctrl-Z", "07 LAST NEXT\r\n", "\x1a" "07 AFTER NEXT\r\n"},
      {"Ctrl-Z inside a line", "07 LAST NE", "XT\x1a" "07 AFTER NEXT\r\n"},
      {"a line across", "07 NEXT " + std::string(200, 'A'), std::string(200, 'A') + " NEXT\r\n07 AFTER\r\n"},
      {"a cut line whose CR ends the window", "07 NEXT " + std::string(300, 'B') + "\r", "\n07 AFTER NEXT\r\n"},
      {"a line over three windows", "07 NEXT C", std::string(2 * page, 'C') + "\n\r\n07 AFTER NEXT\r\n"},
      {"the code across", "01 LAST NEXT\r\n0", "7 AFTER NEXT\r\n"},
      {"the query across", "07 LAST NE", "XT\r\n07 AFTER\r\n"},
  };
  HostSystem host;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string index = AtPageEdge(c.before, c.after);
    WindowedSystem strings(host, 1);
    EXPECT_EQ(ReportBody(RunSearch(index, "sNEXT\r", &strings)), Body(StringResults(index, "NEXT").references, "NEXT"));
    EXPECT_GE(strings.maps, 2);
    WindowedSystem topics(host, 1);
    EXPECT_EQ(ReportBody(RunSearch(index, "t07\r", &topics)), Body(TopicResults(index, "07"), "Hints and Kinks"));
  }
}

TEST(LookAhead, LineStartsAfterCrOrCrLfOnly) {
  EXPECT_EQ(FirstLineStartingWith("07 A", "07"), 0u);
  EXPECT_EQ(FirstLineStartingWith("X 07\r07", "07"), 5u);
  EXPECT_EQ(FirstLineStartingWith("X\r\n07", "07"), 3u);
  EXPECT_EQ(FirstLineStartingWith("X\n07", "07"), 4u);
  EXPECT_EQ(FirstLineStartingWith("\n07", "07"), 3u);
  EXPECT_EQ(FirstOccurrence("ABCABC", "CA"), 2u);
  EXPECT_EQ(FirstOccurrence("ABC", "X"), 3u);
  // Nothing after a Ctrl-Z may be passed over, in the wide scan or its tail.
  const std::string longer = std::string(40, 'A') + "\x1a" + std::string(40, 'B') + "XYZ";
  EXPECT_EQ(FirstOccurrence(longer, "XYZ"), 40u);
  EXPECT_EQ(FirstOccurrence("AB\x1aXYZ", "XYZ"), 2u);
  EXPECT_EQ(FirstLineStartingWith(std::string(40, 'A') + "\x1a\r07", "07"), 40u);
  EXPECT_EQ(FirstLineStartingWith(std::string(40, 'A') + "\r\n07" + std::string(40, 'B'), "07"), 42u);
  EXPECT_EQ(FirstLineStartingWith(std::string(40, 'A') + "\r07" + std::string(40, 'B'), "07"), 41u);
  EXPECT_EQ(FirstLineStartingWith(std::string(40, 'A') + "\n07" + std::string(40, 'B'), "07"), 83u);
}

// The scans written plainly, for blocks of every length: the wide steps, the
// steps tested together and the byte loop at the end all meet their edges.
std::size_t PlainOccurrence(const std::string& block, const std::string& sought) {
  for (std::size_t at = 0; at < block.size(); ++at)
    if (block[at] == '\x1a' || block.compare(at, sought.size(), sought) == 0) return at;
  return block.size();
}

std::size_t PlainLineStart(const std::string& block, const std::string& code) {
  for (std::size_t at = 0; at < block.size(); ++at) {
    if (block[at] == '\x1a') return at;
    const bool lineStart = at == 0 || block[at - 1] == '\r' || (block[at - 1] == '\n' && at >= 2 && block[at - 2] == '\r');
    if (lineStart && block.compare(at, code.size(), code) == 0) return at;
  }
  return block.size();
}

TEST(LookAhead, ScansFindWhatAPlainLoopFinds) {
  // The widest lanes, and the SSE2 lanes, which run only where a processor
  // has no AVX2.
  for (const ScanLanes lanes : {ScanLanes::Widest, ScanLanes::Sse2}) {
    std::mt19937 random(7);
    const char alphabet[] = {'A', 'B', 'C', '0', '7', '\r', '\n', ' '};
    for (int round = 0; round < 3000; ++round) {
      std::string block(static_cast<std::size_t>(random() % 300), ' ');
      for (char& c : block) c = alphabet[random() % sizeof alphabet];
      if (round % 3 == 0 && !block.empty()) block[random() % block.size()] = '\x1a';
      for (const std::string sought : {"A", "AB", "ABC", "CAB0", "BBBBB", "A7\r\nB"})
        ASSERT_EQ(FirstOccurrence(block, sought, lanes), PlainOccurrence(block, sought)) << round << " " << sought;
      for (const std::string code : {"07", "AB"}) {
        // A line start at 0 is always a line start; the plain loop counts it too.
        ASSERT_EQ(FirstLineStartingWith(block, code, lanes), PlainLineStart(block, code)) << round << " " << code;
      }
    }
  }
}

}  // namespace
}  // namespace zok::testing
