#include "console/console.h"

#include "console/key_codes.h"
#include "console/program_stop.h"
#include "system/break_flag.h"

namespace zok {

namespace {
constexpr int BreakExitCode = 255;
}  // namespace

Console::Console(Terminal& terminal, std::uint8_t startAttribute)
    : screen_(startAttribute), terminal_(terminal) {}

void Console::ActOnBreak() {
  if (!BreakRequested()) return;
  ClearBreak();
  terminal_.DiscardKeys();
  pendingScan_ = 0;
  for (char c : std::string_view("^C\r\n")) screen_.Put(c);
  throw ProgramStop{BreakExitCode, {}};
}

char Console::ReadKeystroke() {
  char key = 0;
  if (pendingScan_ != 0) {
    key = static_cast<char>(pendingScan_);
    pendingScan_ = 0;
  } else {
    const Keystroke stroke = terminal_.WaitKey(screen_);
    key = stroke.code;
    // A 0 without a scan code still comes as two reads (Ctrl-@ gives 0, 3).
    if (key == 0) pendingScan_ = stroke.scan != 0 ? stroke.scan : 3;
  }
  ActOnBreak();
  return key;
}

bool Console::KeystrokeWaiting() { return pendingScan_ != 0 || terminal_.KeyWaiting(); }

// The bells ring once the text is on the screen model, before the terminal
// shows any of it.
void Console::Write(std::string_view text) {
  for (int bells = screen_.Write(text); bells > 0; --bells) terminal_.Bell();
}

void Console::EndStep() {
  terminal_.Show(screen_);
  ActOnBreak();
}

void Console::Echo(std::string_view text) {
  Write(text);
  terminal_.Show(screen_);
}

void Console::RemoveLast() {
  --lineLength_;
  Echo("\b \b");
}

bool Console::Recall() {
  if (lineLength_ >= LineLimit || lineLength_ >= recallLimit_) return false;
  const char c = line_[lineLength_];
  if (static_cast<unsigned char>(c) < 32) return false;
  ++lineLength_;
  Echo(std::string_view(&c, 1));
  return true;
}

std::string_view Console::ReadLine() {
  lineLength_ = 0;
  for (;;) {
    const char key = ReadKeystroke();
    const auto code = static_cast<unsigned char>(key);
    if (key == 0) {
      ReadKeystroke();  // the scan code of an extended key is ignored with it
    } else if (key == keys::Enter) {
      line_[lineLength_] = '\r';
      line_[lineLength_ + 1] = '\n';
      // The next line recalls from this one only, not from older lines.
      recallLimit_ = lineLength_ + 1;
      Echo("\r\n");
      return {line_.data(), lineLength_};
    } else if (key == keys::Backspace || key == keys::CtrlS) {
      if (lineLength_ > 0) RemoveLast();
    } else if (key == keys::Escape || key == keys::CtrlA) {
      while (lineLength_ > 0) RemoveLast();
    } else if (key == keys::CtrlD) {
      Recall();
    } else if (key == keys::CtrlF) {
      while (Recall()) {
      }
    } else if (code >= 32 && lineLength_ < LineLimit) {
      line_[lineLength_++] = key;
      if (recallLimit_ < lineLength_) recallLimit_ = lineLength_;
      Echo(std::string_view(&key, 1));
    }
  }
}

}  // namespace zok
