// A report path that is an index file of the catalogue, by any name: the
// program stops with access denied (code 5) and the index file keeps every
// byte, whether the name was typed or linked in after the creation test.
// Any other file is emptied and rewritten as the warning says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fault_injector.h"
#include "support/hooked_system.h"
#include "support/run_time_error_check.h"
#include "support/session.h"
#include "support/step_rig.h"

namespace zok::testing {
namespace {

const std::string Year1990 = IndexFile({"01 A DIPOLE FOR 1990"});
const std::string Year1991 = IndexFile({"01 A DIPOLE FOR 1991"});

// Two index files, a report file of an earlier run, and other names for
// the index files: links, a hard link, and a folder to pass through.
void Fill(const ScratchFolder& folder) {
  folder.Write("ZOK1990", Year1990);
  folder.Write("ZOK1991", Year1991);
  folder.Write("old.sch", "AN OLD REPORT\r\n");
  std::filesystem::create_directory(folder.path() / "sub");
  std::filesystem::create_symlink("ZOK1991", folder.path() / "link.sch");
  std::filesystem::create_symlink("link.sch", folder.path() / "LINK2.SCH");
  std::filesystem::create_hard_link(folder.path() / "ZOK1990", folder.path() / "hard.sch");
}

void ExpectIndexFilesKept(const ScratchFolder& folder) {
  EXPECT_EQ(folder.Read("ZOK1990"), Year1990);
  EXPECT_EQ(folder.Read("ZOK1991"), Year1991);
  EXPECT_TRUE(folder.Exists("hard.sch"));
  EXPECT_TRUE(folder.Exists("link.sch"));
}

TEST(IndexFileAsReport, EveryNameOfAnIndexFileFailsTheCreationTest) {
  for (const std::string path : {"zok1990", "A:\\Zok1991", "sub\\..\\ZOK1990", "link.sch", "LINK2.SCH",
                                 "hard.sch", "HARD.SCH"}) {
    SCOPED_TRACE(path);
    Session session;
    Fill(session.folder);
    session.keys.Type("  f" + path + "\rt01\r\re");
    EXPECT_TRUE(StoppedWithRunTimeError(session.Run(), 5));
    ExpectIndexFilesKept(session.folder);
  }
}

TEST(IndexFileAsReport, AnotherExistingFileIsEmptiedAndRewritten) {
  Session session;
  Fill(session.folder);
  session.keys.Type("  fold.sch\rt01\r\re");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 0) << stop.message;
  EXPECT_EQ(session.folder.Read("old.sch"),
            "Searching for \"Antennas and Transmission Lines\"\r\nSearching in the index for 1991\r\n\r\n"
            "A DIPOLE FOR 1991\r\nCompleted search of 1991\r\n\r\n"
            "Searching for \"Antennas and Transmission Lines\"\r\nSearching in the index for 1990\r\n\r\n"
            "A DIPOLE FOR 1990\r\nCompleted search of 1990\r\n\r\n");
  ExpectIndexFilesKept(session.folder);
}

// The report path becomes a link to an index file after it was looked at:
// at the announcement (the second opening of the path for writing) or at a
// year's file block (the third). The opened file itself is refused.
TEST(IndexFileAsReport, ALinkMadeAfterTheCreationTestIsRefusedAtItsOpening) {
  for (const std::string link : {"symbolic", "hard"}) {
    for (const int opening : {2, 3}) {
      SCOPED_TRACE(link + " link at opening " + std::to_string(opening));
      HostSystem host;
      HookedSystem system(host);
      Session session({}, &system);
      Fill(session.folder);
      int openings = 0;
      system.beforeOpen = [&](const std::string& path, int flags) {
        if (path != "report.sch" || (flags & O_ACCMODE) == O_RDONLY || ++openings != opening) return;
        std::filesystem::remove(path);
        if (link == "symbolic") {
          std::filesystem::create_symlink("ZOK1991", path);
        } else {
          std::filesystem::create_hard_link("ZOK1991", path);
        }
      };
      session.keys.Type("  freport.sch\rt01\r\re");
      EXPECT_TRUE(StoppedWithRunTimeError(session.Run(), 5));
      // The announcement finds no report file yet: its open, which was to
      // make the file, finds the link in its place and opens once more.
      EXPECT_EQ(openings, opening == 2 ? 3 : opening);
      ExpectIndexFilesKept(session.folder);
    }
  }
}

// The report path made a hard link to an index file between two years'
// file blocks, while the index file of the first year searched is read: the
// next opening of the path refuses it, though the path passed the last one.
TEST(IndexFileAsReport, ALinkMadeBetweenTwoYearsIsRefusedAtTheNextOpening) {
  HostSystem host;
  HookedSystem system(host);
  Session session({}, &system);
  Fill(session.folder);
  int reads = 0;
  system.beforeOpen = [&](const std::string& path, int flags) {
    // The catalogue reads ZOK1991 first, the pass next.
    if (path != "ZOK1991" || (flags & O_ACCMODE) != O_RDONLY || ++reads != 2) return;
    std::filesystem::remove("report.sch");
    std::filesystem::create_hard_link("ZOK1990", "report.sch");
  };
  session.keys.Type("  freport.sch\rt01\r\re");
  EXPECT_TRUE(StoppedWithRunTimeError(session.Run(), 5));
  EXPECT_EQ(reads, 2);
  ExpectIndexFilesKept(session.folder);
}

// Each step that could change the file refuses it: emptying, appending and
// deleting; the channel stays closed.
TEST(IndexFileAsReport, NoStepWritesOrDeletesAKeptFile) {
  StepRig rig;
  Fill(rig.folder);
  rig.io().KeepFromWriting("ZOK1990");
  TextChannel& report = rig.state().ReportFile;
  const std::function<void()> steps[] = {[&] { rig.io().OpenForWriting(report); },
                                         [&] { rig.io().OpenForAppending(report); },
                                         [&] { rig.io().DeleteChannelFile(report); }};
  for (const auto& step : steps) {
    rig.io().BindChannel(report, "hard.sch");
    step();
    EXPECT_EQ(rig.io().LastIOResult(), Code::AccessDenied);
    EXPECT_EQ(report.mode, ChannelMode::Closed);
  }
  EXPECT_EQ(rig.folder.Read("ZOK1990"), Year1990);
  EXPECT_TRUE(rig.folder.Exists("hard.sch"));
  // ZOK1991 is not kept here: it is written like any file.
  rig.io().BindChannel(report, "link.sch");
  rig.io().OpenForWriting(report);
  rig.io().CloseChannel(report);
  EXPECT_EQ(rig.io().LastIOResult(), 0);
  EXPECT_EQ(rig.folder.Read("ZOK1991"), "");
}

// ZOK_PRINTER naming an index file, by a link too: the printer fails as a
// printer does (code 160) and the index file keeps every byte.
TEST(IndexFileAsPrinter, IsRefusedWhenThePrinterIsChosen) {
  for (const std::string printer : {"ZOK1990", "link.sch"}) {
    SCOPED_TRACE(printer);
    Session session;
    Fill(session.folder);
    session.settings.printerPath = printer;
    session.keys.Type("  pt01\r\re");
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, 160) << stop.message;
    ExpectIndexFilesKept(session.folder);
  }
}

// An index file that is there but fails to open at the start is not in the
// catalogue, and still no report or printer file goes into it.
TEST(IndexFileThatFailsToOpen, IsKeptFromWritingAllTheSame) {
  for (const bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "report");
    HostSystem host;
    FaultInjector system(host, Fault{.kind = CallKind::Open, .pathPart = "ZOK1990", .error = EMFILE});
    Session session({}, &system);
    Fill(session.folder);
    if (printer) session.settings.printerPath = "ZOK1990";
    session.keys.Type(printer ? "  pt01\r\re" : "  fZOK1990\r");
    const ProgramStop stop = session.Run();
    EXPECT_EQ(stop.exitCode, printer ? 160 : 5) << stop.message;
    EXPECT_EQ(session.folder.Read("ZOK1990"), Year1990);
  }
}

// ZOK_PRINTER naming the index file in other capitals: the file the printer
// would make is what a read of the index file's name would find, so it is
// refused, and removed, so that the index file is still found.
TEST(IndexFileAsPrinter, ANameInOtherCapitalsIsRefusedAndLeavesNoFile) {
  Session session;
  session.folder.Write("zok1990", Year1990);
  session.settings.printerPath = "ZOK1990";
  session.keys.Type("  pt01\r\re");
  const ProgramStop stop = session.Run();
  EXPECT_EQ(stop.exitCode, 160) << stop.message;
  EXPECT_FALSE(session.folder.Exists("ZOK1990"));
  EXPECT_EQ(session.folder.Read("zok1990"), Year1990);
}

}  // namespace
}  // namespace zok::testing
