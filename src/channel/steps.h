// Every step of the program that can fail, and its location as the run-time
// error line "Runtime error nnn at SSSS:OOOO." shows it: SSSS the part of the
// program, OOOO the step's number in that part. Every check names its step,
// so that no two steps share a location; a routine that writes for several
// callers or to several channels is given the step of each.
#pragma once

#include <cstdint>

namespace zok {

// The table: the step's name, its part and its number in the part.
#define ZOK_STEPS(STEP)                                  \
  /* the title screen */                                 \
  STEP(TitleTopStars, 0x0001, 0x0001)                    \
  STEP(TitleVersionRow, 0x0001, 0x0002)                  \
  STEP(TitleFrameRow, 0x0001, 0x0003)                    \
  STEP(TitleBottomStars, 0x0001, 0x0004)                 \
  STEP(TitleFirstBlankLine, 0x0001, 0x0005)              \
  STEP(TitleSecondBlankLine, 0x0001, 0x0006)             \
  STEP(TitlePrompt, 0x0001, 0x0007)                      \
  /* the catalogue of the index files */                 \
  STEP(CatalogueIndexClosed, 0x0002, 0x0001)             \
  STEP(NoIndexFilesLine, 0x0002, 0x0002)                 \
  STEP(AvailableYearsHeading, 0x0002, 0x0003)            \
  STEP(AvailableYearLine, 0x0002, 0x0004)                \
  STEP(AvailableYearsPrompt, 0x0002, 0x0005)             \
  /* the destination question */                         \
  STEP(DestinationQuestion, 0x0003, 0x0001)              \
  STEP(DestinationAnswered, 0x0003, 0x0002)              \
  STEP(PrinterReached, 0x0003, 0x0003)                   \
  STEP(ReportPathAdvice, 0x0003, 0x0004)                 \
  STEP(ReportPathDefault, 0x0003, 0x0005)                \
  STEP(ReportPathPrompt, 0x0003, 0x0006)                 \
  STEP(ReportPathRead, 0x0003, 0x0007)                   \
  STEP(CutReportPathRefused, 0x0003, 0x0008)             \
  STEP(DefaultPathBlankBefore, 0x0003, 0x0009)           \
  STEP(DefaultPathAdvice, 0x0003, 0x000A)                \
  STEP(DefaultPathBlankAfter, 0x0003, 0x000B)            \
  STEP(DefaultPathPrompt, 0x0003, 0x000C)                \
  STEP(CreationTestCreated, 0x0003, 0x000D)              \
  STEP(CreationTestCreatedClosed, 0x0003, 0x000E)        \
  STEP(CreationTestAppended, 0x0003, 0x000F)             \
  STEP(CreationTestAppendedClosed, 0x0003, 0x0010)       \
  STEP(CreationTestDeleted, 0x0003, 0x0011)              \
  /* the announcement of the destination */              \
  STEP(MonitorAnnounced, 0x0004, 0x0001)                 \
  STEP(PrinterAnnounced, 0x0004, 0x0002)                 \
  STEP(ReportAnnounced, 0x0004, 0x0003)                  \
  STEP(AnnouncedReportOpened, 0x0004, 0x0004)            \
  STEP(AnnouncedReportClosed, 0x0004, 0x0005)            \
  /* the search kind and the search string */            \
  STEP(SearchKindQuestion, 0x0005, 0x0001)               \
  STEP(SearchStringRequest, 0x0005, 0x0002)              \
  STEP(SearchStringPrompt, 0x0005, 0x0003)               \
  STEP(SearchStringRead, 0x0005, 0x0004)                 \
  /* the topic menu */                                   \
  STEP(FirstTopicPageHeading, 0x0006, 0x0001)            \
  STEP(FirstTopicPageRow, 0x0006, 0x0002)                \
  STEP(FirstTopicPageBlankLine, 0x0006, 0x0003)          \
  STEP(FirstTopicPageHint, 0x0006, 0x0004)               \
  STEP(FirstTopicPagePrompt, 0x0006, 0x0005)             \
  STEP(FirstTopicPageRead, 0x0006, 0x0006)               \
  STEP(SecondTopicPageHeading, 0x0006, 0x0007)           \
  STEP(SecondTopicPageTwoColumnRow, 0x0006, 0x0008)      \
  STEP(SecondTopicPageOneColumnRow, 0x0006, 0x0009)      \
  STEP(SecondTopicPageBlankLine, 0x0006, 0x000A)         \
  STEP(SecondTopicPageHint, 0x0006, 0x000B)              \
  STEP(SecondTopicPagePrompt, 0x0006, 0x000C)            \
  STEP(SecondTopicPageRead, 0x0006, 0x000D)              \
  STEP(TopicMustBeTwoDigits, 0x0006, 0x000E)             \
  /* the years question */                               \
  STEP(YearsRequest, 0x0007, 0x0001)                     \
  STEP(YearsSeparators, 0x0007, 0x0002)                  \
  STEP(YearsExample, 0x0007, 0x0003)                     \
  STEP(YearsExampleList, 0x0007, 0x0004)                 \
  STEP(YearsPrompt, 0x0007, 0x0005)                      \
  STEP(YearsRead, 0x0007, 0x0006)                        \
  STEP(UnavailableYearWarning, 0x0007, 0x0007)           \
  STEP(UnavailableYearBlankLine, 0x0007, 0x0008)         \
  STEP(UnavailableYearCatalogue, 0x0007, 0x0009)         \
  /* a year's search for the printer */                  \
  STEP(PrinterHeader, 0x0008, 0x0001)                    \
  STEP(PrinterIndexOpened, 0x0008, 0x0002)               \
  STEP(PrinterYearLine, 0x0008, 0x0003)                  \
  STEP(PrinterBlankLine, 0x0008, 0x0004)                 \
  STEP(PrinterTrailerBlankBefore, 0x0008, 0x0005)        \
  STEP(PrinterTrailer, 0x0008, 0x0006)                   \
  STEP(PrinterTrailerBlankAfter, 0x0008, 0x0007)         \
  STEP(PrinterIndexClosed, 0x0008, 0x0008)               \
  /* a year's search for the monitor */                  \
  STEP(MonitorHeader, 0x0009, 0x0001)                    \
  STEP(MonitorIndexOpened, 0x0009, 0x0002)               \
  STEP(MonitorYearLine, 0x0009, 0x0003)                  \
  STEP(MonitorBlankLine, 0x0009, 0x0004)                 \
  STEP(MonitorTrailerBlankBefore, 0x0009, 0x0005)        \
  STEP(MonitorTrailer, 0x0009, 0x0006)                   \
  STEP(MonitorIndexClosed, 0x0009, 0x0007)               \
  STEP(MonitorTrailerBlankAfter, 0x0009, 0x0008)         \
  STEP(MonitorPrompt, 0x0009, 0x0009)                    \
  /* a year's search for the report file */              \
  STEP(ReportOpened, 0x000A, 0x0001)                     \
  STEP(ReportEndMarked, 0x000A, 0x0002)                  \
  STEP(ReportHeader, 0x000A, 0x0003)                     \
  STEP(ReportIndexOpened, 0x000A, 0x0004)                \
  STEP(ReportYearLine, 0x000A, 0x0005)                   \
  STEP(ReportBlankLine, 0x000A, 0x0006)                  \
  STEP(ReportTrailer, 0x000A, 0x0007)                    \
  STEP(ReportTrailerBlank, 0x000A, 0x0008)               \
  STEP(ReportClosed, 0x000A, 0x0009)                     \
  STEP(ReportIndexClosed, 0x000A, 0x000A)                \
  /* the end of a search pass */                         \
  STEP(PrinterJobEnded, 0x000B, 0x0001)                  \
  /* the reads of the two searches */                    \
  STEP(StringSearchEndTest, 0x000C, 0x0001)              \
  STEP(StringSearchLineRead, 0x000C, 0x0002)             \
  STEP(LimitMessageLine, 0x000C, 0x0003)                 \
  STEP(TopicSearchEndTest, 0x000D, 0x0001)               \
  STEP(TopicSearchLineRead, 0x000D, 0x0002)              \
  /* what the searches write as they go */               \
  STEP(ResultOnPrinter, 0x000E, 0x0001)                  \
  STEP(ResultOnMonitor, 0x000E, 0x0002)                  \
  STEP(ResultToReport, 0x000E, 0x0003)                   \
  STEP(NotFoundOnPrinter, 0x000E, 0x0004)                \
  STEP(NotFoundOnMonitor, 0x000E, 0x0005)                \
  STEP(NotFoundToReport, 0x000E, 0x0006)                 \
  STEP(PagePause, 0x000E, 0x0007)                        \
  STEP(SearchingShown, 0x000E, 0x0008)                   \
  STEP(SearchingErasedAfterLines, 0x000E, 0x0009)        \
  STEP(SearchingErasedAtEnd, 0x000E, 0x000A)             \
  /* the menu after a search */                          \
  STEP(AfterSearchMenuLine, 0x000F, 0x0001)              \
  STEP(AfterSearchMenuAnswered, 0x000F, 0x0002)          \
  STEP(SameModeQuestion, 0x000F, 0x0003)

// A step's value is its location: the part in the high 16 bits, the number
// in the low.
enum class Step : std::uint32_t {
#define ZOK_STEP_VALUE(name, part, number) name = ((part) << 16) | (number),
  ZOK_STEPS(ZOK_STEP_VALUE)
#undef ZOK_STEP_VALUE
};

// Every step of the table, in its order.
inline constexpr Step AllSteps[] = {
#define ZOK_STEP_NAME(name, part, number) Step::name,
    ZOK_STEPS(ZOK_STEP_NAME)
#undef ZOK_STEP_NAME
};

// A location as the run-time error line shows it.
struct StepLocation {
  std::uint16_t segment;
  std::uint16_t offset;
};

constexpr StepLocation LocationOf(Step step) {
  const auto value = static_cast<std::uint32_t>(step);
  return {static_cast<std::uint16_t>(value >> 16), static_cast<std::uint16_t>(value & 0xFFFF)};
}

}  // namespace zok
