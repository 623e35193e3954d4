// One year of a command-line search: its index file opened, scanned into
// the form's sink and closed, with what became of it. The same steps on
// the main thread and on a searching thread, so that either gives the same.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "channel/text_channel.h"
#include "command_line/year_forms.h"
#include "scan/found_references.h"
#include "system/system.h"

namespace zok {

// A step of the year that failed: the opening or closing of its index
// file, or a read; the system's error number, 0 where none is behind it.
struct YearFailure {
  std::uint16_t code = 0;  // 0: none failed
  int error = 0;
  bool read = false;
};

struct YearOutcome {
  bool found = false;  // a find was written
  bool limit = false;  // the string search gave the year up at its limit
  bool stopRequested = false;
  // The search ends with this year: it failed, was stopped, or settled
  // the search (--quiet).
  bool last = false;
  YearFailure failure;
  std::exception_ptr fault;  // a failure that is no step's, for the main thread to raise
};

// What a searching thread holds for its years: the index file's channel and
// the references a string search found.
struct Searcher {
  TextChannel file;
  FoundReferences found;
};

// Searches the year's index file in the style into bytes; a file of its
// size is read by windows only where mapping is allowed.
YearOutcome SearchYear(System& system, const FormStyle& style, int year, Searcher& searcher, YearBytes& bytes,
                       bool mayMap);

// What a failed year tells: a read error as grep tells it,
// "read error: ZOK1990: Input/output error", any other as its run-time
// error, "run-time error 002: No such file or directory: ZOK1990".
std::string FailureText(const YearFailure& failure, int year);

}  // namespace zok
