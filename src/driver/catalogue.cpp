#include <filesystem>
#include <system_error>

#include "driver/driver.h"
#include "driver/steps.h"
#include "query/query.h"
#include "text/escaped.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// Where the index files were looked for, as a message names a folder.
std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string("the current directory") : Quoted(folder.string(), true);
}

}  // namespace

void BuildCatalogue(Context& context, const CatalogueOpening& open) {
  ProgramState& s = context.state;
  s.YearCatalogue.Clear();
  const auto name = [](int year) { return JoinText("ZOK", IntToText(year, 4)); };
  // No report ever goes into an index file: one that does not open now,
  // or one that is not there yet but may come at any time. All are kept
  // before the first opening, which may ask the guard where they are.
  for (int year = 1977; year <= 2000; ++year) context.io.KeepFromWriting(name(year));
  for (int year = 1977; year <= 2000; ++year) {
    std::uint64_t bytes = 0;
    const std::uint16_t result = open(year, name(year).View(), bytes);
    s.IndexRefused[static_cast<std::size_t>(year - 1977)] =
        result != 0 && result != Code::FileNotFound && result != Code::PathNotFound;
    if (result == 0) {
      s.YearCatalogue = JoinText(s.YearCatalogue, JoinText(IntToText(year, 4), " "));
      s.IndexBytes[static_cast<std::size_t>(year - 1977)] = bytes;
    }
  }
  s.YearCatalogue = SubText(s.YearCatalogue, 1, static_cast<std::int16_t>(s.YearCatalogue.Length() - 1));
}

void BuildCatalogue(Context& context) {
  BuildCatalogue(context, [&context](int, std::string_view name, std::uint64_t& bytes) {
    TextChannel& index = context.state.IndexFile;
    Io& io = context.io;
    io.BindChannel(index, name);
    io.OpenForReading(index);
    const std::uint16_t result = io.LastIOResult();
    if (result != 0) return result;
    bytes = index.fileSize;
    io.CloseChannel(index);
    io.CheckIO(Step::CatalogueIndexClosed);
    return result;
  });
}

void StopWithoutIndexes(Context& context) {
  TextChannel& monitor = context.state.Monitor;
  context.console.screen().ClearScreen();
  for (std::string_view line : {"There are no ZOK Index files on the default ",
                                "drive. Load the appropriate ZOK Index files ",
                                "on the default drive, or change the default drive",
                                "to a drive containing the ZOK Index files, and", "start over."})
    context.io.WriteLine(monitor, line, Step::NoIndexFilesLine);
  // The screen speaks of drives; once the terminal is back, standard error
  // says where the program looked and where else to look.
  throw ProgramStop{0, {}, NoIndexFilesLine(CurrentFolder(), "start zoksearch -C DIR to look in another folder")};
}

void ListAvailableYears(Context& context) {
  ProgramState& s = context.state;
  context.io.WriteLine(s.Monitor, "The index files that are available on this disk are from:",
                       Step::AvailableYearsHeading);
  for (int k = 1; k <= YearCount(s.YearCatalogue); ++k)
    context.io.WriteLine(s.Monitor, JoinText("          ZOK for ", CatalogueYear(s.YearCatalogue, k)),
                         Step::AvailableYearLine);
  context.io.WriteLine(s.Monitor, "Press any key to continue:", Step::AvailableYearsPrompt);
  context.console.ReadKeystroke();
}

}  // namespace zok
