// The dialogues that settle the destination, the search kind and query, and
// the years.
#pragma once

#include "driver/context.h"

namespace zok {

void ChooseDestination(Context& context);
void ChooseQuery(Context& context);
// The topic section of ChooseQuery.
void ChooseTopic(Context& context);
void ChooseYears(Context& context);

}  // namespace zok
