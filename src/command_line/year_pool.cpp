#include "command_line/year_pool.h"

#include <fcntl.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/null_terminal.h"
#include "console/program_stop.h"
#include "driver/driver.h"
#include "driver/steps.h"
#include "program/checked_output.h"
#include "system/break_flag.h"
#include "system/forwarding_system.h"
#include "text/text_ops.h"

namespace zok {
namespace {

// What a year has written to the report and not yet handed on is held up to
// this much; then its thread waits for the year to be written out.
constexpr std::size_t HeldReportBytes = 1024 * 1024;

// What a year passes to the stream, in the pieces it came in: they are made
// outside the board's lock and only handed over under it, so that no thread
// copies or allocates while the others wait for the lock.
using Pieces = std::vector<std::string>;

// One year of the pass and what its search gave.
struct YearSlot {
  std::string year;      // its four digits
  Pieces report;         // bytes for the stream, not yet written out
  std::size_t held = 0;  // how many
  std::string told;      // what afterEachYear told
  bool done = false;
  bool anyReported = false;
  std::exception_ptr failure;  // the stop or fault that ended the year
};

// The years and the hand-over between the threads that search them and the
// one that writes them out, in order.
class YearBoard {
 public:
  YearBoard(std::vector<std::string> years, std::size_t ahead) : ahead_(ahead) {
    for (std::string& year : years) slots_.push_back(YearSlot{std::move(year), {}, 0, {}, false, false, {}});
  }
  std::size_t Count() const { return slots_.size(); }
  const std::string& Year(std::size_t i) const { return slots_[i].year; }

  // The next year to search, or none once all are handed out or no later
  // year is wanted. At most `ahead` years are searched or held at a time.
  std::optional<std::size_t> Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next_ >= slots_.size() || Unwanted(next_) || next_ < written_ + ahead_; });
    if (next_ >= slots_.size() || Unwanted(next_)) return std::nullopt;
    return next_++;
  }

  // Bytes year i passes to the stream; false once the year is not wanted.
  bool Append(std::size_t i, const char* data, std::size_t size) {
    std::string piece(data, size);
    std::unique_lock lock(mutex_);
    YearSlot& slot = slots_[i];
    changed_.wait(lock, [&] { return Unwanted(i) || slot.held < HeldReportBytes; });
    if (Unwanted(i)) return false;
    slot.report.push_back(std::move(piece));
    slot.held += size;
    changed_.notify_all();
    return true;
  }

  void Finish(std::size_t i, std::string told, bool anyReported, std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    YearSlot& slot = slots_[i];
    slot.told = std::move(told);
    slot.anyReported = anyReported;
    slot.failure = failure;
    slot.done = true;
    if (failure) lastWanted_ = std::min(lastWanted_, i);
    changed_.notify_all();
  }

  // What year i has for the stream since the last call (pieces, empty when
  // called), and whether the year is over; waits for either.
  bool Collect(std::size_t i, Pieces& pieces) {
    std::unique_lock lock(mutex_);
    YearSlot& slot = slots_[i];
    changed_.wait(lock, [&] { return slot.done || !slot.report.empty(); });
    pieces.swap(slot.report);
    slot.held = 0;
    changed_.notify_all();
    // A year's bytes all come before it is done.
    return slot.done;
  }
  YearSlot& Slot(std::size_t i) { return slots_[i]; }

  // Year i is not over and a year still waits for a thread to take it.
  bool WantsHands(std::size_t i) {
    const std::lock_guard lock(mutex_);
    return !slots_[i].done && next_ < slots_.size() && !Unwanted(next_);
  }

  void Written(std::size_t i) {
    const std::lock_guard lock(mutex_);
    written_ = i + 1;
    slots_[i] = YearSlot{};
    changed_.notify_all();
  }

  void PassOnBreak() {
    const std::lock_guard lock(mutex_);
    breakPassedOn_ = true;
    RequestBreak();
  }
  bool BreakPassedOn() {
    const std::lock_guard lock(mutex_);
    return breakPassedOn_;
  }

  // No year is wanted any more: the writing ended early.
  void Abandon() {
    const std::lock_guard lock(mutex_);
    lastWanted_ = 0;
    abandoned_ = true;
    changed_.notify_all();
  }

 private:
  bool Unwanted(std::size_t i) const { return abandoned_ || i > lastWanted_; }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<YearSlot> slots_;
  std::size_t ahead_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
  std::size_t lastWanted_ = std::numeric_limits<std::size_t>::max();
  bool abandoned_ = false;
  bool breakPassedOn_ = false;
};

// The system of a searching thread: that of the program, but for what the
// year writes to the stream, which goes into the year's slot.
class YearSystem final : public ForwardingSystem {
 public:
  YearSystem(System& next, YearBoard& board, int streamFd) : ForwardingSystem(next), board_(board), streamFd_(streamFd) {}
  void SearchYear(std::size_t i) { year_ = i; }

  long Write(int fd, const void* data, std::size_t size) override {
    if (fd != streamFd_) return ForwardingSystem::Write(fd, data, size);
    return board_.Append(year_, static_cast<const char*>(data), size) ? static_cast<long>(size) : -EIO;
  }
  // Read, not mapped: unmapping a window stops every thread of the process
  // to forget the pages, which costs more than the copy.
  long Map(int, off_t, std::size_t, const char*&) override { return -ENODEV; }

 private:
  YearBoard& board_;
  int streamFd_;
  std::size_t year_ = 0;
};

// What a stream written to memory holds once it is closed.
class MemoryStream {
 public:
  MemoryStream() : file_(::open_memstream(&data_, &size_)) {
    if (file_ == nullptr) throw std::bad_alloc();
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  ~MemoryStream() {
    if (file_ != nullptr) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* File() const { return file_; }
  std::string Close() {
    std::fclose(file_);
    file_ = nullptr;
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// A searching thread's own console, system and context. The names of the
// index files are plain and a year writes only to its slot, so the default
// settings serve.
struct Searcher {
  Searcher(System& system, YearBoard& board, int streamFd, std::string_view stream, StreamForm form)
      : yearSystem(system, board, streamFd), context(terminal, yearSystem, Settings{}) {
    context.io.AttachStream(stream, streamFd, form);
  }
  NullTerminal terminal;
  YearSystem yearSystem;
  Context context;
};

// The years a thread takes, each as a pass of one year on its context,
// which starts as the program's did. A search sets up what it uses of the
// state at the start of each year, so the state is copied once, not every
// year; AnyReported is the year's own.
void SearchYears(Searcher& searcher, YearBoard& board, const ProgramState& start, const YearEnd& afterEachYear) {
  Context& context = searcher.context;
  context.state = start;
  while (const std::optional<std::size_t> i = board.Take()) {
    searcher.yearSystem.SearchYear(*i);
    StoreText(context.state.YearQueue, board.Year(*i));
    context.state.AnyReported = false;
    std::string told;
    std::exception_ptr failure;
    try {
      MemoryStream stream;
      SearchPass(context, [&] { afterEachYear(context.state, stream.File()); });
      told = stream.Close();
    } catch (const ProgramStop& stop) {
      failure = std::current_exception();
      // The one stop without a run-time error line in a search is Ctrl-Break;
      // the console took its request down, and the other years must see it.
      if (stop.message.empty()) board.PassOnBreak();
    } catch (...) {
      failure = std::current_exception();
    }
    board.Finish(*i, std::move(told), context.state.AnyReported, failure);
    if (failure) {
      // The year that ended in a stop may hold its index file still.
      context.io.LetGoOfFiles();
      return;
    }
  }
}

// A searching thread: it makes its own searcher, so that the threads make
// theirs side by side, on their own stacks.
void SearchOnThread(System& system, YearBoard& board, int streamFd, StreamForm form, const ProgramState& start,
                    const YearEnd& afterEachYear) {
  try {
    Searcher searcher(system, board, streamFd, start.Destination.View(), form);
    SearchYears(searcher, board, start, afterEachYear);
  } catch (...) {
    // A thread that cannot search ends the pass at the next year, as a
    // year that failed would.
    if (const std::optional<std::size_t> i = board.Take()) board.Finish(*i, {}, false, std::current_exception());
  }
}

// The threads, stopped and joined however the writing ends.
class Searchers {
 public:
  explicit Searchers(YearBoard& board) : board_(board) {}
  Searchers(const Searchers&) = delete;
  Searchers& operator=(const Searchers&) = delete;
  ~Searchers() {
    board_.Abandon();
    for (std::thread& thread : threads_) thread.join();
  }
  std::size_t Count() const { return threads_.size(); }
  template <typename... Args>
  void Start(Args&&... args) {
    threads_.emplace_back(std::forward<Args>(args)...);
  }

 private:
  YearBoard& board_;
  std::vector<std::thread> threads_;
};

// The years of the queue in the order the pass searches them; empties it
// as the pass does.
std::vector<std::string> YearsInOrder(Context& context) {
  std::vector<std::string> years;
  while (!context.state.YearQueue.Empty()) {
    PopYear(context);
    years.emplace_back(IndexYear(context.state).View());
  }
  return years;
}

// Writes what the year gave to the stream, in as many pieces as it came.
void WriteYear(Context& context, YearBoard& board, std::size_t i, std::FILE* err) {
  ProgramState& s = context.state;
  Io& io = context.io;
  io.BindChannel(s.ReportFile, s.Destination);
  io.OpenForAppending(s.ReportFile);
  io.CheckIO();
  Pieces pieces;
  for (bool over = false; !over;) {
    pieces.clear();
    over = board.Collect(i, pieces);
    for (const std::string& piece : pieces) {
      io.WriteText(s.ReportFile, piece);
      io.CheckIO();
    }
  }
  YearSlot& slot = board.Slot(i);
  s.AnyReported = s.AnyReported || slot.anyReported;
  if (slot.failure) {
    io.TakeBackSince(s.ReportFile, WriteMark{});
    std::rethrow_exception(slot.failure);
  }
  io.CloseChannel(s.ReportFile);
  io.CheckIO();
  PutText(err, slot.told);
  board.Written(i);
}

// The threads search the years while this one writes them out; all have
// stopped when it returns. A thread more starts only while the year to be
// written next is not over: where the years end quickly (at the limit) the
// few threads that keep up with the writing are all that start.
void SearchAndWrite(Context& context, System& system, YearBoard& board, const ProgramState& start, int streamFd,
                    StreamForm form, unsigned threads, const YearEnd& afterEachYear, std::FILE* err) {
  Searchers searchers(board);
  const std::size_t most = std::min<std::size_t>(threads, board.Count());
  for (std::size_t i = 0; i < board.Count(); ++i) {
    while (searchers.Count() < most && board.WantsHands(i))
      searchers.Start(SearchOnThread, std::ref(system), std::ref(board), streamFd, form, std::cref(start),
                      std::cref(afterEachYear));
    WriteYear(context, board, i, err);
  }
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace

unsigned ThreadsForYears(const ProgramState& s) {
  std::uint64_t bytes = 0;
  unsigned years = 0;
  const std::string_view queue = s.YearQueue.View();
  for (std::size_t at = 0; at + 4 <= queue.size(); at += 5) {
    const int year = std::atoi(std::string(queue.substr(at, 4)).c_str());
    if (year >= 1977 && year <= 2000) bytes += s.IndexBytes[static_cast<std::size_t>(year - 1977)];
    ++years;
  }
  if (bytes < SideBySideBytes) return 1;
  const auto worth = static_cast<unsigned>(std::min<std::uint64_t>(bytes / BytesPerThread, years));
  return std::max(1u, std::min(worth, Processors()));
}

void SideBySidePass(Context& context, System& system, unsigned threads, const YearEnd& afterEachYear,
                    std::FILE* err) {
  // A descriptor of its own stands for the stream in the threads, so that
  // nothing of theirs can reach the real one.
  const int streamFd = system.Open("/dev/null", O_WRONLY | O_CLOEXEC, 0);
  if (streamFd < 0) {
    SearchPass(context, [&] { afterEachYear(context.state, err); });
    return;
  }
  const auto start = std::make_unique<const ProgramState>(context.state);
  YearBoard board(YearsInOrder(context), 2 * std::size_t{threads});
  // The threads give the years' bytes the stream's form, side by side; the
  // stream takes them as they come.
  const StreamForm form = context.io.ReformStream(StreamForm{});
  const auto end = [&] {
    context.io.ReformStream(form);
    system.Close(streamFd);
    // Every thread has stopped: the request they passed on is acted upon.
    if (board.BreakPassedOn()) ClearBreak();
  };
  try {
    SearchAndWrite(context, system, board, *start, streamFd, form, threads, afterEachYear, err);
  } catch (...) {
    end();
    throw;
  }
  end();
}

}  // namespace zok
