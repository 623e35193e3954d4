// The screens the program shows at start-up, built from their rules, as
// capture-pane gives them: 25 rows, trailing blanks cut.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "program_dir.h"
#include "tmux_session.h"

namespace zok::terminal_test {

// The index files the tests give the program, and their years in order.
inline constexpr std::array<std::string_view, 3> IndexFiles = {"ZOK1999", "ZOK1978", "ZOK1990"};
inline constexpr std::array<std::string_view, 3> IndexYears = {"1978", "1990", "1999"};

inline constexpr std::string_view TitlePrompt = "Press Any Key to Continue:";
inline constexpr std::string_view ListingHeading = "The index files that are available on this disk are from:";
inline constexpr std::string_view DestinationQuestion =
    "Direct output to (M)onitor, (P)rinter or (F)ile. Press M, P or F :";

std::vector<std::string> TitleRows();
std::vector<std::string> ListingRows();

// Starts the program itself as the command of the session.
std::string ProgramCommand();

}  // namespace zok::terminal_test
