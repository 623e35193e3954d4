// The 63 topics: the name stored for each number, and the shorter text the
// menu shows for some of them.
#pragma once

#include <array>
#include <string_view>

#include "text/bounded_text.h"

namespace zok {

inline constexpr int TopicCount = 63;

struct Topic {
  std::string_view name;
  std::string_view menuText;  // empty when the menu shows the name
};

extern const std::array<Topic, TopicCount> TopicTable;

// The text the menu shows for topic number 1 to 63.
std::string_view TopicMenuText(int number);

// "07 Hints and Kinks": the number with a leading zero, a blank, the text.
Text255 TopicEntry(int number, std::string_view text);

}  // namespace zok
