// How standard output shows the codes of the index files: as they stand, or
// as the UTF-8 of the glyphs the screen shows for codes 128 to 255; and
// where the bytes are for a terminal, no code that would act there: each
// such code (a control code but LF, 127 and up) is its glyph in UTF-8, or
// \xHH. The one encoder of every form but JSON.
#pragma once

#include <string>
#include <string_view>

namespace zok {

struct CodeForm {
  bool utf8 = false;
  bool terminal = false;
};

// Appends the codes to out as the form shows them.
void AppendShown(std::string& out, std::string_view codes, CodeForm form);

}  // namespace zok
