// Report paths that are long, or name something that is no plain file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/memory_disk.h"
#include "support/run_time_error_check.h"
#include "support/session.h"

namespace zok::testing {
namespace {

Session OneYear() { return Session({{"ZOK1990", IndexFile({"01 A DIPOLE"})}}); }

// A topic search of all years into the report file at this path, then the exit.
ProgramStop SearchInto(Session& session, const std::string& path) {
  session.keys.Type("  f" + path + "\rt01\r\re");
  return session.Run();
}

const std::string OneYearReport =
    "Searching for \"Antennas and Transmission Lines\"\r\nSearching in the index for 1990\r\n\r\n"
    "A DIPOLE\r\nCompleted search of 1990\r\n\r\n";

// The path entry holds 80 characters; a channel name may keep one fewer.
// Either way the report is one file named by the start of the path.
TEST(ReportPath, OfEightyCharactersGivesOneReportNamedByItsStart) {
  Session session = OneYear();
  const std::string path = std::string(76, 'R') + ".TXT";
  ASSERT_EQ(path.size(), 80u);
  const ProgramStop stop = SearchInto(session, path);
  EXPECT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  std::vector<std::string> reports;
  for (const auto& entry : std::filesystem::directory_iterator(session.folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("RRR")) reports.push_back(name);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_GE(reports[0].size(), 79u);
  EXPECT_TRUE(path.starts_with(reports[0]));
  EXPECT_EQ(session.folder.Read(reports[0]), OneYearReport);
}

TEST(ReportPath, AtMostSeventyNineCharactersNameTheFileAsTyped) {
  Session session = OneYear();
  const std::string path = std::string(75, 'R') + ".TXT";
  const ProgramStop stop = SearchInto(session, path);
  EXPECT_EQ(stop.exitCode, 0) << stop.message << session.ScreenText();
  EXPECT_EQ(session.folder.Read(path), OneYearReport);
}

// A typed path longer than 80 characters would name another file once cut
// to 80: it ends the program as a path that cannot be created, before any
// file is created, emptied or deleted.
TEST(ReportPath, LongerThanEightyCharactersIsNeverCutIntoAnotherName) {
  const std::string folder(73, 'a');
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"the first 80 characters name a file", folder + "/victim.sch"},
               {"as long as the entry takes", folder + "/" + std::string(60, 'v')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = OneYear();
    std::filesystem::create_directory(session.folder.path() / folder);
    session.folder.Write(folder + "/victim", "KEEP\r\n");
    ASSERT_GT(c.path.size(), 80u);
    const ProgramStop stop = SearchInto(session, c.path);
    EXPECT_TRUE(StoppedWithRunTimeError(stop, 3));
    EXPECT_EQ(session.folder.Read(folder + "/victim"), "KEEP\r\n");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(session.folder.path() / folder))
      entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"victim"});
  }
}

// A report path that is a symbolic link names its target: the target is
// the report file, made where a dangling link points, and every link stays.
TEST(ReportPath, ThatIsASymbolicLinkNamesItsTarget) {
  namespace fs = std::filesystem;
  // Each link: where it is and what it holds, "@" standing for the folder.
  const struct {
    const char* name;
    std::string typed;
    std::vector<std::pair<std::string, std::string>> links;
    std::string target;
    bool exists;
  } cases[] = {
      {"to a file in a folder", "rep.sch", {{"rep.sch", "o/p.txt"}}, "o/p.txt", true},
      {"typed in other capitals", "REP.SCH", {{"rep.sch", "o/p.txt"}}, "o/p.txt", true},
      {"dangling", "rep.sch", {{"rep.sch", "o/new.txt"}}, "o/new.txt", false},
      {"to a link, from its own folder", "rep.sch", {{"rep.sch", "o/rep2.sch"}, {"o/rep2.sch", "p.txt"}},
       "o/p.txt", true},
      {"by an absolute path", "rep.sch", {{"rep.sch", "@/o/p.txt"}}, "o/p.txt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = OneYear();
    const fs::path here = session.folder.path();
    fs::create_directory(here / "o");
    if (c.exists) session.folder.Write(c.target, "AN OLD FILE\r\n");
    for (auto [name, target] : c.links) {
      if (target.front() == '@') target.replace(0, 1, here.string());
      fs::create_symlink(target, here / name);
    }
    const ProgramStop stop = SearchInto(session, c.typed);
    EXPECT_EQ(stop.exitCode, 0) << stop.message;
    EXPECT_EQ(session.folder.Read(c.target), OneYearReport);
    EXPECT_TRUE(fs::is_symlink(here / "rep.sch"));
    EXPECT_EQ(fs::canonical(here / "rep.sch"), fs::canonical(here / c.target));
  }
}

struct StopCase {
  std::string name;
  std::string path;
  int code;
};

// The creation test fails on a directory (access denied); a device that is
// always full fails at the first line of the first year (disk full).
TEST(ReportPath, ThatIsNoPlainFileStopsWithItsRunTimeError) {
  const std::vector<StopCase> cases = {
      {"a directory", "FOLDER", 5},
      {"a directory with a trailing separator", "a:\\FOLDER\\", 5},
      {"a missing directory", "a:\\MISSING\\REPORT.TXT", 3},
      {"a full device", "/dev/full", 101},
  };
  for (const StopCase& stopCase : cases) {
    SCOPED_TRACE(stopCase.name);
    Session session = OneYear();
    std::filesystem::create_directory(session.folder.path() / "FOLDER");
    const ProgramStop stop = SearchInto(session, stopCase.path);
    EXPECT_TRUE(StoppedWithRunTimeError(stop, stopCase.code));
    EXPECT_TRUE(session.keys.Finished());
    EXPECT_TRUE(std::filesystem::is_directory(session.folder.path() / "FOLDER"));
  }
}

// Under umask 0777 the report is made without permissions: it opens for
// writing when it is made and never again, as each year's appending needs.
// The creation test finds that before a search is typed for it.
TEST(ReportPath, ThatCanBeMadeButNotAppendedToStopsAtTheCreationTest) {
  MemoryDisk disk;
  disk.AddFile("ZOK1990", IndexFile({"01 A DIPOLE"}));
  disk.umask = 0777;
  Session session({}, &disk);
  const std::string search = "t01\r\re";
  session.keys.Type("  fout.sch\r" + search);
  const ProgramStop stop = session.Run();
  EXPECT_TRUE(StoppedWithRunTimeError(stop, 5));
  EXPECT_EQ(session.keys.KeysLeft(), search.size()) << "the search was typed";
  EXPECT_EQ(stop.explanation, "run-time error 005: Permission denied: out.sch");
}

}  // namespace
}  // namespace zok::testing
