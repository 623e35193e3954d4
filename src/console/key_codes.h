// The codes of the keys the console acts on, as a PC keyboard gives them;
// every terminal delivers these.
#pragma once

namespace zok::keys {

inline constexpr char CtrlA = 1;
inline constexpr char CtrlD = 4;
inline constexpr char CtrlF = 6;
inline constexpr char Backspace = 8;
inline constexpr char Enter = 13;
inline constexpr char CtrlS = 19;
inline constexpr char Escape = 27;

}  // namespace zok::keys
