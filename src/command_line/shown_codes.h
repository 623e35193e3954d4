// How standard output shows the codes of the index files: as they stand, or
// codes 128 to 255 as the glyphs the screen shows for them, in UTF-8 or in
// the locale's character set; and where the bytes are for a terminal, no
// code that would act there: each such code (a control code but LF, 127
// and up) is its glyph in UTF-8 or in the locale's set, or \xHH. The one
// encoder of every form but JSON.
#pragma once

#include <string>
#include <string_view>

#include "text/charset.h"

namespace zok {

struct CodeForm {
  bool utf8 = false;
  bool terminal = false;
  // Codes 128 to 255 in the locale's character set, when not null.
  const CharsetGlyphs* locale = nullptr;
};

// Appends the codes to out as the form shows them.
void AppendShown(std::string& out, std::string_view codes, CodeForm form);

}  // namespace zok
