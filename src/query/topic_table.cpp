/*
 * Holds the topic names in the order of their numbers and builds the menu's entries from them. A
 * number is not stored but follows from the position, topic n standing at index n - 1. The menu
 * prints TopicMenuText through TopicEntry, while an accepted choice puts the name itself into
 * Query.
 */
#include "query/topic_table.h"

#include "text/text_ops.h"

namespace zok {

// Adding or removing a row in the middle renumbers all topics after it and moves them on the menu
// pages. A row too many does not compile, but a row too few does, and leaves the last topic with
// an empty name. For topic 52 the menu shows "OP-ED (1990 and above)", while Query receives "OP-ED
// (Years 1990 and above)".
const std::array<Topic, TopicCount> TopicTable = {{
    {"Antennas and Transmission Lines", {}},
    {"Basic Amateur Radio", {}},
    {"Canadian Newsfronts", {}},
    {"Contests and Operating Activities", {}},
    {"Editorials", {}},
    {"Happenings", {}},
    {"Hints and Kinks", {}},
    {"International News", {}},
    {"Keying and Control Circuits", {}},
    {"Measurements and Test Equipment", {}},
    {"Miscellaneous General", {}},
    {"Miscellaneous Technical", {}},
    {"New Books", {}},
    {"New Products", {}},
    {"Operating Practices", {}},
    {"Picture Transmission and Reception", {}},
    {"Product Review", {}},
    {"Public Service", {}},
    {"Receiving", {}},
    {"Regulations (Washington Mailbox)", {}},
    {"Satellites", {}},
    {"Technical Principles and Applications", {}},
    {"Transmitting", {}},
    {"VHF and Microwaves (The New Frontier)", {}},
    {"World Administrative Radio Conference", {}},
    {"Club Spectrum/Club Corner", {}},
    {"Computers", {}},
    {"On Line", {}},
    {"Feedback", {}},
    {"FM/RPT", {}},
    {"How's DX", {}},
    {"IARU News", {}},
    {"Novice Notes/Novice Articles", {}},
    {"Organizational", {}},
    {"Specialized Communication Techniques", {}},
    {"Technical Correspondence", {}},
    {"YL Views and News", {}},
    {"At the Foundation", {}},
    {"Moved and Seconded", {}},
    {"Packet Radio", {}},
    {"Mini Directory Index", {}},
    {"Exploring Ham Radio", {}},
    {"Making Waves", {}},
    {"ZOK Profiles", {}},
    {"Under Construction", {}},
    {"Affiliated Clubs in Action", {}},
    {"Beginners Bench", {}},
    {"In Training", {}},
    {"First Steps in Radio", {}},
    {"Ckt. Bd. Etching Patterns", {}},
    {"Information (1990 and above)", {}},
    {"OP-ED (Years 1990 and above)", "OP-ED (1990 and above)"},
    {"Strays (Years 1990 and above)", "Strays (1990 and above)"},
    {"Correspondence (Years 1991 and above)", "Correspondence (91 & above)"},
    {"Lab Notes (Years 1991 and above)", "Lab Notes (1991 & above)"},
    {"Elections (Years 1991 and above)", "Elections (1991 & above)"},
    {"Exam Info (Years 1992 and above)", "Exam Info (1992 & above)"},
    {"Amateur Radio World (1993 and above)", "Amateur Radio World (93 up)"},
    {"New Ham Horizons/Companion (1993 up)", "New Ham Horizons/Companion"},
    {"Exploring RF - Column (1995 and up)", "Exploring RF-Column (95 up)"},
    {"Construction/Projects (1995 and above)", {}},
    {"General Interest (1995 and above)", {}},
    {"Technical (1995 and above)", {}},
}};

// The number must be 1 to TopicCount, as the index is not checked; 0 would wrap round to a huge
// one.
std::string_view TopicMenuText(int number) {
  const Topic& topic = TopicTable[static_cast<std::size_t>(number - 1)];
  return topic.menuText.empty() ? topic.name : topic.menuText;
}

Text255 TopicEntry(int number, std::string_view text) {
  // This holds for 0 to 99: 7 gives "07" and 70 gives "70". The table is not consulted, so the
  // menu can number its unused entries 64 to 70 as well.
  const char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
  return JoinText(JoinText(std::string_view(digits, 2), " "), text);
}

}  // namespace zok
