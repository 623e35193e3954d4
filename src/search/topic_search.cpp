/*
 * Scans the screens for the topic code in context.state, handing ScanOnScreens the steps
 * TopicSearchEndTest and TopicSearchLineRead.
 */
#include "search/screen_scan.h"
#include "search/search.h"

namespace zok {

void TopicSearch(Context& context) {
  ScanOnScreens(context, {ScanQuery::Kind::Topic, context.state.TopicCode},
                {Step::TopicSearchEndTest, Step::TopicSearchLineRead});
}

}  // namespace zok
