/*
 * Copies stretches of codes that can stay as they are in one piece and replaces the others singly:
 * Converted picks them, and AppendShown chooses between glyph and escape.
 */
#include "command_line/shown_codes.h"

#include <algorithm>

#include "text/cp437.h"
#include "text/escaped.h"

namespace zok {
namespace {

bool Converted(unsigned char code, CodeForm form) {
  if (form.terminal && ((code < 32 && code != '\n') || code >= 127)) return true;
  return (form.utf8 || form.locale != nullptr) && code >= 128;
}

}  // namespace

void AppendShown(std::string& out, std::string_view codes, CodeForm form) {
  if (!form.utf8 && !form.terminal && form.locale == nullptr) {
    out += codes;
    return;
  }
  std::size_t run = 0;
  for (std::size_t at = 0; at < codes.size(); ++at) {
    const auto code = static_cast<unsigned char>(codes[at]);
    if (!Converted(code, form)) continue;
    out.append(codes.substr(run, at - run));
    run = at + 1;
    // The locale's glyph comes before the utf8 choice; control codes and 127 pass on to the lines
    // below even when a locale is set.
    if (form.locale != nullptr && code >= 128) {
      out.append(form.locale->Of(code));
      continue;
    }
    char shown[std::max(MaxGlyphUtf8, MaxEscapedByte)];
    out.append(shown, form.utf8 ? GlyphUtf8(code, shown) : EscapedByte(code, shown));
  }
  out.append(codes.substr(run));
}

}  // namespace zok
