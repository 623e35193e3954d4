#include "search/screen_scan.h"
#include "search/search.h"

namespace zok {

void TopicSearch(Context& context) {
  ScanOnScreens(context, {ScanQuery::Kind::Topic, context.state.TopicCode},
                {StepLocation::Here(),    // the end test
                 StepLocation::Here()});  // a line read
}

}  // namespace zok
