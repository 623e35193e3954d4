#include "curses/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>

#include "console/frame_changes.h"
#include "curses/curses_api.h"
#include "curses/curses_draw.h"
#include "curses/curses_keys.h"
#include "curses/terminal_output.h"
#include "curses/terminfo.h"
#include "system/break_flag.h"

namespace zok {
namespace {

constexpr long FrameIntervalNs = 16'000'000;

// The interrupt key plays Ctrl-Break; SIGTERM, SIGHUP and SIGQUIT end the
// program the same way. SIGPIPE and SIGXFSZ are ignored: a write to a pipe
// whose reader has gone, or past the file size limit, fails as a write step
// of its channel.
constexpr std::array<int, 4> StopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 2> IgnoredSignals = {SIGPIPE, SIGXFSZ};

void OnStopSignal(int) {
  RequestBreak();
  StopTerminalOutput();
}

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint64_t NowMs() { return static_cast<std::uint64_t>(NowNs() / 1'000'000); }

bool Utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// A locale with no character beyond ASCII, such as C: the terminal's bytes
// 128 to 255 can then only be meta keys.
bool AsciiLocale() {
  if (MB_CUR_MAX != 1) return false;
  for (int byte = 128; byte < 256; ++byte) {
    if (btowc(byte) != WEOF) return false;
  }
  return true;
}

bool UsesAlternateScreen() { return HasStringCapability("smcup"); }

// Only the interrupt key still makes a signal: flow control, suspend, quit
// and the literal-next and discard keys all reach the program as keys.
void TakeControlKeys() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  for (int key : {VSUSP, VQUIT, VLNEXT, VDISCARD}) modes.c_cc[key] = _POSIX_VDISABLE;
#ifdef VDSUSP
  modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  def_prog_mode();  // so that ncurses brings these back after a suspend
}

bool Fits() { return COLS >= ScreenColumns && LINES >= ScreenRows; }

// What gives the terminal back from a signal handler, which can call neither
// ncurses nor the allocator: the modes as found, and the bytes that undo
// ours (attributes, cursor, keypad, alternate screen), made ready while the
// terminal is taken.
struct LastResort {
  termios modes{};
  bool haveModes = false;
  std::array<char, 256> bytes{};
  std::size_t length = 0;

  void Add(std::string_view more) {
    if (more.size() > bytes.size() - length) return;
    more.copy(bytes.data() + length, more.size());
    length += more.size();
  }
};

// Set while a terminal is taken; read from signal handlers.
std::atomic<const LastResort*> lastResort{nullptr};

}  // namespace

struct CursesTerminal::State {
  State();
  void InstallSignals();
  void RestoreSignals();
  int Read(wint_t& value);
  void Poll();
  void Resized();
  void Hide();
  void DropInput();
  void WaitForInput();
  void Frame(const Screen& screen);
  void Draw(const Screen& screen);
  void DrawModel(const Screen& screen);
  void AskToEnlarge();
  void Release();

  // Made first: every write to the terminal goes through it.
  TerminalOutput output;
  termios original{};
  bool haveOriginal = false;
  LastResort last;
  std::array<struct sigaction, StopSignals.size()> oldActions{};
  std::array<struct sigaction, IgnoredSignals.size()> oldIgnoredActions{};
  bool utf8 = false;
  bool ascii = false;
  bool colours = false;
  bool alternateScreen = false;
  bool released = false;

  KeyDecoder decoder{false};
  KeyRing keys;
  // While the screen is not shown (the enlarge request stands, or it is to
  // be drawn again after that), nothing typed acts: keys are dropped.
  bool hidden = false;
  // What the terminal shows of the model, to send only the changes.
  Screen shown;
  bool shownValid = false;
  bool redrawAll = true;
  // The size the enlarge request was shown for; 0 while the model is shown.
  int askedColumns = 0;
  int askedRows = 0;
  long long lastFrameNs = 0;
};

CursesTerminal::State::State() {
  haveOriginal = tcgetattr(STDIN_FILENO, &original) == 0;
  // Ours are in place before initscr, so ncurses leaves them alone.
  InstallSignals();
  std::setlocale(LC_ALL, "");
  utf8 = Utf8Locale();
  ascii = AsciiLocale();
  decoder = KeyDecoder(ascii);
  initscr();
  cbreak();
  noecho();
  nonl();
  // The first output to the terminal is here: what initscr has set up goes
  // out with the keypad's mode.
  output.Write([this] {
    keypad(stdscr, TRUE);
    // Until its screen has been left and taken up again once, ncurses sends
    // every cursor motion in a write of its own; done before anything is
    // drawn, that makes each frame one write to the terminal.
    endwin();
    doupdate();
    colours = StartColourPairs();
  });
  nodelay(stdscr, TRUE);  // waits are done by poll, which a signal ends
  // A frame is drawn whole even while keys wait: they answer what it shows.
  typeahead(-1);
  set_escdelay(static_cast<int>(KeyDecoder::EscapeWaitMs));
  TakeControlKeys();
  alternateScreen = UsesAlternateScreen();
  last.modes = original;
  last.haveModes = haveOriginal;
  for (const char* undo : {"sgr0", "cnorm", "rmkx", "rmcup"}) last.Add(StringCapability(undo));
  last.Add("\r\n");
  lastResort.store(&last);
}

void CursesTerminal::State::InstallSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked read must wake up
  for (std::size_t i = 0; i < StopSignals.size(); ++i) sigaction(StopSignals[i], &action, &oldActions[i]);
  action.sa_handler = SIG_IGN;
  for (std::size_t i = 0; i < IgnoredSignals.size(); ++i)
    sigaction(IgnoredSignals[i], &action, &oldIgnoredActions[i]);
}

void CursesTerminal::State::RestoreSignals() {
  for (std::size_t i = 0; i < StopSignals.size(); ++i) sigaction(StopSignals[i], &oldActions[i], nullptr);
  for (std::size_t i = 0; i < IgnoredSignals.size(); ++i)
    sigaction(IgnoredSignals[i], &oldIgnoredActions[i], nullptr);
}

// One read in the form of wget_wch. In an ASCII locale wget_wch drops the
// bytes of meta keys, so they are read as bytes.
int CursesTerminal::State::Read(wint_t& value) {
  if (!ascii) return wget_wch(stdscr, &value);
  const int got = wgetch(stdscr);
  if (got == ERR) return ERR;
  value = static_cast<wint_t>(got);
  return got >= KEY_MIN ? KEY_CODE_YES : OK;
}

// Moves every key the terminal has into the queue, as far as it has room;
// a flood of input is read a queueful at a time, so the program goes on.
void CursesTerminal::State::Poll() {
  for (std::size_t reads = 0; reads < KeyRing::Capacity && keys.Room() >= DecodedKeys::Most; ++reads) {
    wint_t value = 0;
    const int status = Read(value);
    if (status == KEY_CODE_YES && value == KEY_RESIZE) {
      Resized();
      continue;
    }
    const DecodedKeys decoded = decoder.Decode(status, value, NowMs());
    for (std::size_t k = 0; k < decoded.count && !hidden; ++k) keys.Push(decoded.keys[k]);
    if (status == ERR) return;
  }
}

void CursesTerminal::State::Resized() {
  redrawAll = true;
  if (!Fits()) Hide();
}

void CursesTerminal::State::Hide() {
  hidden = true;
  DropInput();
}

// Forgets every key typed so far, those the terminal still holds included.
void CursesTerminal::State::DropInput() {
  keys.Clear();
  decoder.Reset();
  flushinp();
}

void CursesTerminal::State::WaitForInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, WaitSliceMs) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // The terminal has gone: nobody is left to type, so end as on a hang-up.
    RequestBreak();
  }
}

void CursesTerminal::State::AskToEnlarge() {
  if (askedColumns == COLS && askedRows == LINES) return;
  askedColumns = COLS;
  askedRows = LINES;
  char request[80];
  std::snprintf(request, sizeof request, "Please enlarge the terminal to %d x %d (now %d x %d).", ScreenColumns,
                ScreenRows, COLS, LINES);
  werase(stdscr);
  mvwaddstr(stdscr, 0, 0, request);
  wnoutrefresh(stdscr);
  doupdate();
  redrawAll = true;
  Hide();
}

void CursesTerminal::State::DrawModel(const Screen& screen) {
  if (redrawAll) {
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid = false;
    redrawAll = false;
  }
  for (const CellChange& change : ChangedCells(shownValid ? &shown : nullptr, screen))
    DrawCell(change.column, change.row, change.cell, colours, utf8);
  shown = screen;
  shownValid = true;
  wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

// A frame of the screen, unless a stop has come: the stop draws the last one.
void CursesTerminal::State::Frame(const Screen& screen) {
  output.Write([&] {
    if (!output.Stopping()) Draw(screen);
  });
}

void CursesTerminal::State::Draw(const Screen& screen) {
  if (Fits()) {
    askedColumns = askedRows = 0;
    DrawModel(screen);
    if (hidden) {
      // What was typed before the screen could be seen answers nothing.
      DropInput();
      hidden = false;
    }
  } else {
    AskToEnlarge();
  }
}

void CursesTerminal::State::Release() {
  if (released) return;
  released = true;
  lastResort.store(nullptr);
  output.Write([] { endwin(); });
  // After a stop, output that may never drain is not waited for.
  if (haveOriginal) tcsetattr(STDIN_FILENO, output.Stopping() ? TCSANOW : TCSADRAIN, &original);
  RestoreSignals();
}

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {}

void CursesTerminal::GiveBackAtOnce() {
  const LastResort* last = lastResort.exchange(nullptr);
  if (last == nullptr) return;
  // What a terminal that takes nothing still holds gives way, so the bytes
  // that give it back find room and the write does not wait.
  tcflush(STDOUT_FILENO, TCOFLUSH);
  for (std::size_t sent = 0; sent < last->length;) {
    const ssize_t wrote = ::write(STDOUT_FILENO, last->bytes.data() + sent, last->length - sent);
    if (wrote <= 0) break;
    sent += static_cast<std::size_t>(wrote);
  }
  if (last->haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &last->modes);
}

CursesTerminal::~CursesTerminal() { state_->Release(); }

std::uint8_t CursesTerminal::StartAttribute() const { return 7; }

bool CursesTerminal::Utf8() const { return state_->utf8; }

bool CursesTerminal::KeyWaiting() {
  state_->Poll();
  return !state_->keys.Empty();
}

Keystroke CursesTerminal::WaitKey(const Screen& screen) {
  State& s = *state_;
  s.Frame(screen);
  for (;;) {
    s.Poll();
    if (BreakRequested()) return Keystroke{3, 0};
    if (!s.keys.Empty()) return s.keys.Pop();
    if (s.redrawAll) s.Frame(screen);
    s.WaitForInput();
  }
}

void CursesTerminal::Show(const Screen& screen) {
  State& s = *state_;
  const long long now = NowNs();
  if (now - s.lastFrameNs < FrameIntervalNs) return;
  s.lastFrameNs = now;
  s.Poll();
  if (s.shownValid && !s.redrawAll && screen.Version() == s.shown.Version()) return;
  s.Frame(screen);
}

// A frame whatever the pacing, where the screen looks other than the one
// shown: a search rewrites its indicator at every line, the same each time,
// and a printer line comes as often.
void CursesTerminal::ShowNow(const Screen& screen) {
  State& s = *state_;
  if (s.shownValid && !s.redrawAll && screen.LooksLike(s.shown)) return;
  s.lastFrameNs = NowNs();
  s.Frame(screen);
}

// The pacing of Show draws a skipped frame once its time has come; between
// two frames this costs one read of the coarse clock.
void CursesTerminal::KeepUp(const Screen& screen) { Show(screen); }

void CursesTerminal::Bell() {
  state_->output.Write([] { beep(); });
}

void CursesTerminal::DiscardKeys() { state_->DropInput(); }

void CursesTerminal::Finish(const Screen& screen) {
  State& s = *state_;
  if (s.released) return;
  // After a stop the terminal may hold frames it never takes: they give way
  // to the last screen, drawn whole.
  if (s.output.Stopping()) {
    s.output.DiscardUnsent();
    s.redrawAll = true;
  }
  s.output.Write([&] { s.Draw(screen); });
  s.Release();
  // The alternate screen is gone with endwin; its lines stay readable here.
  if (s.alternateScreen) {
    const std::string lines = ScreenLines(screen, s.utf8);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace zok
