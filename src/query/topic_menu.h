// The topic section of ChooseQuery.
#pragma once

#include "program/context.h"

namespace zok {

// Shows the two menu pages until a topic 01 to 63 is typed; sets TopicCode
// and Query.
void ChooseTopic(Context& context);

}  // namespace zok
