// One year of a command-line search: its index file opened, scanned into
// the form's sink and closed, with what became of it. The same steps on
// the main thread and on a searching thread, so that either gives the same.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "channel/channel_reader.h"
#include "channel/text_channel.h"
#include "command_line/year_forms.h"
#include "program/year_list.h"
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
// the references a string search found. Made for overwrite: the channel's
// buffer is only read where a read has filled it, and a mapped file never
// fills it, so it is not zeroed (64 KiB on every searching thread).
struct Searcher {
  TextChannel file;
  FoundReferences found;
};

// The index files the catalogue opened, held for the years' searches: each
// is taken by the one search of its year, so threads take them side by side;
// those not taken are closed with the set. Where the process may not hold
// them all, it gives them back and holds none.
class OpenedYears {
 public:
  explicit OpenedYears(System& system) : system_(system) {}
  ~OpenedYears() { GiveBack(); }
  OpenedYears(const OpenedYears&) = delete;
  OpenedYears& operator=(const OpenedYears&) = delete;

  // Before any search: opens the year's index file at the host path where
  // its name found a plain file (none: missing), and holds it (or closes it
  // again where none are held any more); its result code, and its size
  // where it opened.
  std::uint16_t Open(int year, const std::string& path, std::uint64_t& bytes);
  // The year's file, once: false where none is held.
  bool Take(int year, std::string& path, ReadOpening& opened);

 private:
  struct Held {
    std::string path;
    ReadOpening opened;
  };
  // Closes those held, and holds none from now on: each search opens its
  // year's file itself.
  void GiveBack();

  System& system_;
  std::array<Held, LastIndexYear - FirstIndexYear + 1> held_;
  bool holding_ = true;
};

// Searches the year's index file in the style into bytes: the one held in
// opened, else opened here; a file of its size is read by windows only
// where mapping is allowed.
YearOutcome SearchYear(System& system, const FormStyle& style, int year, Searcher& searcher, YearBytes& bytes,
                       bool mayMap, OpenedYears* opened);

// What a failed year tells: a read error as grep tells it,
// "read error: ZOK1990: Input/output error", any other as its run-time
// error, "run-time error 002: No such file or directory: ZOK1990".
std::string FailureText(const YearFailure& failure, int year);

}  // namespace zok
