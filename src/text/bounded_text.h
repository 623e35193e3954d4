// Counted texts of 8-bit characters with a fixed capacity; storing a longer
// text keeps its first characters. Nothing here allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zok {

// The largest capacity in use; every computed text has it.
inline constexpr std::size_t MaxTextLength = 255;

template <std::size_t N>
class BoundedText {
  static_assert(N >= 1 && N <= MaxTextLength);

 public:
  static constexpr std::size_t Capacity = N;

  constexpr BoundedText() = default;
  // Implicit on purpose: a literal or any text stores into a bounded text.
  constexpr BoundedText(std::string_view source) { Assign(source); }  // NOLINT

  // The counts are held apart from the characters while copying: a store
  // of a char may alias the length, which would be read anew each time.
  constexpr void Assign(std::string_view source) {
    const std::size_t count = source.size() < N ? source.size() : N;
    for (std::size_t i = 0; i < count; ++i) chars_[i] = source[i];
    length_ = static_cast<std::uint8_t>(count);
  }
  // Appends one character; a full text stays as it is.
  constexpr void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
  }
  // Appends as much of the text as there is room for.
  constexpr void Append(std::string_view more) {
    const std::size_t length = length_;
    const std::size_t count = more.size() < N - length ? more.size() : N - length;
    for (std::size_t i = 0; i < count; ++i) chars_[length + i] = more[i];
    length_ = static_cast<std::uint8_t>(length + count);
  }
  constexpr void Clear() { length_ = 0; }
  constexpr void Resize(std::size_t length) {
    length_ = static_cast<std::uint8_t>(length < N ? length : N);
  }

  constexpr std::size_t Length() const { return length_; }
  constexpr bool Empty() const { return length_ == 0; }
  constexpr std::string_view View() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT
  constexpr char* Data() { return chars_.data(); }
  constexpr char& operator[](std::size_t index) { return chars_[index]; }
  constexpr char operator[](std::size_t index) const { return chars_[index]; }

 private:
  std::array<char, N> chars_{};
  std::uint8_t length_ = 0;
};

using Text6 = BoundedText<6>;
using Text80 = BoundedText<80>;
using Text255 = BoundedText<MaxTextLength>;

}  // namespace zok
