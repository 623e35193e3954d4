// Questions whose answer letters stand out: pieces written alternately in
// the intensity in effect and in high intensity, back to low after each.
#pragma once

#include <initializer_list>
#include <string_view>

#include "program/context.h"

namespace zok {

struct Piece {
  std::string_view text;
  bool high;
};

void WriteHighlighted(Context& context, std::initializer_list<Piece> pieces, Step step);

}  // namespace zok
