// What a user without index files is told: where the program looked, and a
// folder of sample index files that is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "support/samples_note.h"
#include "support/session.h"

namespace zok::testing {
namespace {

// The names are relative, so the directories are made in the current directory. With both present,
// list order decides. A regular file is passed over like a missing name, and a list without a
// directory, even an empty one, gives an empty string.
TEST(FirstFolderThere, NamesTheFirstFolderThatIsADirectory) {
  ScratchFolder folder;
  std::filesystem::create_directory("installed");
  std::filesystem::create_directory("source");
  folder.Write("file", "");
  const struct {
    std::string name;
    std::initializer_list<std::string_view> folders;
    std::string named;
  } cases[] = {
      {"both there: the first", {"installed", "source"}, "installed"},
      {"the first missing", {"missing", "source"}, "source"},
      {"the first a file", {"file", "source"}, "source"},
      {"none there", {"missing", "file"}, ""},
      {"none given", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstFolderThere(c.folders), c.named) << c.name;
}

TEST(NoIndexFilesLine, NamesTheFolderTheAdviceAndSamplesThatAreThere) {
  // The quotes come from the caller, and "; " appears just when advice is given.
  EXPECT_EQ(NoIndexFilesLine("'empty'"), "no index files ZOK1977 to ZOK2000 in 'empty'" + SamplesNote());
  EXPECT_EQ(NoIndexFilesLine("'/x'", "try -C"), "no index files ZOK1977 to ZOK2000 in '/x'; try -C" + SamplesNote());
  const std::string note = SamplesNote();
  if (note.empty()) GTEST_SKIP() << "this build knows of no sample folder that is there";
  // The path is cut from the first slash to the note's end, so text added after the folder would
  // break this check.
  const std::filesystem::path named = note.substr(note.find('/'));
  EXPECT_TRUE(std::filesystem::is_regular_file(named / "ZOK1990")) << named;
}

}  // namespace
}  // namespace zok::testing
