#include "search/screen_scan.h"

#include "search/report.h"
#include "search/search.h"

namespace zok {
namespace {

class ScreenSink final : public ScanSink {
 public:
  ScreenSink(Context& context, const ScanQuery& query, const ScanSteps& steps)
      : context_(context), topic_(query.kind == ScanQuery::Kind::Topic), steps_(steps) {}

  // A scan may pass over many blocks without a write step or a key read:
  // a frame that is due is drawn, and a stop request acted on.
  bool BeforeBlock() override {
    context_.console.KeepUp();
    context_.console.ActOnBreak();
    return true;
  }
  void NextLines() override { ShowSearching(context_); }
  // The topic search erases the indicator once, at its end.
  void LinesDone() override {
    if (!topic_) EraseSearching(context_, 11, Step::SearchingErasedAfterLines);
  }
  bool Found(const Find& find) override {
    ReportLine(context_, find.reference, topic_ ? "Press any Key to Continue" : "Press any key to continue: ");
    return true;
  }
  void FoundAgain(const Find&) override {}
  void Limit() override { ShowLimit(context_); }
  void End(bool anySelected) override {
    if (topic_) EraseSearching(context_, 10, Step::SearchingErasedAtEnd);
    if (!anySelected) ReportNotFound(context_);
  }
  void ReadFailed(ReadStep step, int error) override {
    context_.io.FailReading(context_.state.IndexFile, error);
    context_.io.CheckIO(step == ReadStep::EndTest ? steps_.endTest : steps_.line);
  }

 private:
  Context& context_;
  bool topic_;
  ScanSteps steps_;
};

}  // namespace

ScanResult ScanOnScreens(Context& context, const ScanQuery& query, const ScanSteps& steps) {
  ScreenSink sink(context, query, steps);
  ChannelReader reader = context.io.Reader(context.state.IndexFile, sink);
  return ScanYear(reader, query, context.state.FoundList, sink);
}

}  // namespace zok
