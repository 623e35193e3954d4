/*
 * Copies the screen while recording is on, then hands the call to the scripted terminal. The copy
 * comes first, so a wait that throws is still logged.
 */
#include "support/screen_log.h"

namespace zok::testing {

Keystroke ScreenLog::WaitKey(const Screen& screen) {
  if (recording_) waits_.push_back(screen);
  return keys_.WaitKey(screen);
}

void ScreenLog::Show(const Screen& screen) {
  if (recording_) {
    shown_.push_back(screen);
    // Grows in step with shown_, so one index serves both.
    waitsBefore_.push_back(waits_.size());
  }
  keys_.Show(screen);
}

void ScreenLog::KeepUp(const Screen& screen) {
  if (recording_) keptUp_.push_back(screen);
  keys_.KeepUp(screen);
}

std::vector<Screen> ScreenLog::ShownAfterWait(std::size_t wait) const {
  std::vector<Screen> screens;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    // A screen shown after wait 0 was stored with a count of 1, hence the + 1.
    if (waitsBefore_[i] == wait + 1) screens.push_back(shown_[i]);
  }
  return screens;
}

int ScreenLog::TimesShown(std::string_view rowText) const {
  int times = 0;
  bool before = false;
  for (const Screen& screen : shown_) {
    const bool now = HasRow(screen, rowText);
    // Present, present, absent, present counts as 2.
    if (now && !before) ++times;
    before = now;
  }
  return times;
}

bool HasRow(const Screen& screen, std::string_view rowText) {
  for (int row = 1; row <= ScreenRows; ++row) {
    if (RowText(screen, row) == rowText) return true;
  }
  return false;
}

}  // namespace zok::testing
