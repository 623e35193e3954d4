#include "command_line/years_side_by_side.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zok {
namespace {

// What a year has made and not yet handed on is held up to this much; then
// its thread waits for the year to be written out.
constexpr std::size_t HeldBytes = 1024 * 1024;
// A searching thread's stack: its scan needs little, and a small stack lets
// threads start where address space is short (ulimit -v).
constexpr std::size_t ThreadStack = 1024 * 1024;

using Pieces = std::vector<std::string>;

struct Slot {
  Pieces pieces;
  std::size_t held = 0;
  bool done = false;
  YearOutcome outcome;
};

// The years and the hand-over between the threads that search them and the
// calling thread, which writes them out in order. At most `ahead` years are
// searched or held at a time.
class Board {
 public:
  Board(std::size_t years, std::size_t ahead) : slots_(years), ahead_(ahead), wantedBelow_(years) {}

  // Whether year i is still wanted: no earlier year ended the search, and
  // the writing goes on. Read without the lock, at every block.
  bool Wanted(std::size_t i) const { return i < wantedBelow_.load(); }

  // The next year for a searching thread; none once every year is handed
  // out or no later year is wanted.
  std::optional<std::size_t> Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !Open(next_) || next_ < written_ + ahead_; });
    if (!Open(next_)) return std::nullopt;
    return next_++;
  }
  // A searching thread is about to start, or could not, or has ended.
  void Enlist() {
    const std::lock_guard lock(mutex_);
    ++searching_;
  }
  void Leave() {
    const std::lock_guard lock(mutex_);
    --searching_;
    changed_.notify_all();
  }
  // Waits until a searching thread has taken year i, or none is left to
  // take it; true then, and the writing thread takes it.
  bool TakeOwn(std::size_t i) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next_ > i || searching_ == 0; });
    if (next_ > i) return false;
    ++next_;
    return true;
  }
  // Year i is not over and another waits for a thread.
  bool WantsHands(std::size_t i) {
    const std::lock_guard lock(mutex_);
    return !slots_[i].done && Open(next_);
  }

  // A piece of year i's bytes, moved in; false once the year is not wanted.
  bool Hand(std::size_t i, std::string& piece) {
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[i];
    changed_.wait(lock, [&] { return !Wanted(i) || slot.held < HeldBytes; });
    if (!Wanted(i)) return false;
    slot.held += piece.size();
    slot.pieces.push_back(std::move(piece));
    piece = std::string();
    changed_.notify_all();
    return true;
  }
  void Finish(std::size_t i, YearOutcome outcome) {
    const std::lock_guard lock(mutex_);
    if (outcome.last) wantedBelow_.store(std::min(wantedBelow_.load(), i + 1));
    slots_[i].outcome = std::move(outcome);
    slots_[i].done = true;
    changed_.notify_all();
  }

  // Year i's pieces since the last call; true once the year is over. Waits
  // for either.
  bool Collect(std::size_t i, Pieces& pieces) {
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[i];
    changed_.wait(lock, [&] { return slot.done || !slot.pieces.empty(); });
    pieces.swap(slot.pieces);
    slot.held = 0;
    changed_.notify_all();
    return slot.done && slot.pieces.empty();
  }
  YearOutcome Outcome(std::size_t i) {
    const std::lock_guard lock(mutex_);
    return slots_[i].outcome;
  }
  void Written(std::size_t i) {
    const std::lock_guard lock(mutex_);
    written_ = i + 1;
    slots_[i] = Slot{};
    changed_.notify_all();
  }
  // No year is wanted any more: the writing has ended.
  void End() {
    const std::lock_guard lock(mutex_);
    wantedBelow_.store(0);
    changed_.notify_all();
  }

 private:
  bool Open(std::size_t i) const { return i < slots_.size() && Wanted(i); }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::size_t ahead_;
  std::size_t next_ = 0;
  std::size_t written_ = 0;
  std::size_t searching_ = 0;
  std::atomic<std::size_t> wantedBelow_;
};

// The bytes of a year searched on the writing thread go out at once.
class WrittenBytes final : public YearBytes {
 public:
  explicit WrittenBytes(YearWriter& writer) : writer_(writer) {}
  bool Take(std::string& piece) override {
    written_ = writer_.Write(piece);
    piece.clear();
    return written_;
  }
  bool Wanted() override { return written_; }
  bool Written() const { return written_; }

 private:
  YearWriter& writer_;
  bool written_ = true;
};

// The bytes of a year searched on a searching thread wait on the board.
class BoardBytes final : public YearBytes {
 public:
  BoardBytes(Board& board, std::size_t i) : board_(board), i_(i) {}
  bool Take(std::string& piece) override { return board_.Hand(i_, piece); }
  bool Wanted() override { return board_.Wanted(i_); }

 private:
  Board& board_;
  std::size_t i_;
};

// A searching thread: the years it takes, read rather than mapped, since
// unmapping a window stops every thread of the process to forget its pages.
// A thread that cannot hold a searcher takes no year.
void SearchTaken(Board& board, const YearsSearch& search, const std::vector<int>& years) {
  struct Leaving {
    Board& board;
    ~Leaving() { board.Leave(); }
  } leaving{board};
  std::unique_ptr<Searcher> searcher;
  try {
    searcher = std::make_unique_for_overwrite<Searcher>();
  } catch (const std::bad_alloc&) {
    return;
  }
  while (const std::optional<std::size_t> i = board.Take()) {
    BoardBytes bytes(board, *i);
    YearOutcome outcome;
    try {
      outcome = SearchYear(search.system, search.style, years[*i], *searcher, bytes, false, search.opened);
    } catch (...) {
      outcome.fault = std::current_exception();
      outcome.last = true;
    }
    board.Finish(*i, std::move(outcome));
  }
}

// The searching threads, ended and joined however the writing ends.
class Threads {
 public:
  explicit Threads(Board& board) : board_(board) {}
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;
  ~Threads() {
    board_.End();
    for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
  }
  std::size_t Count() const { return threads_.size(); }
  // False when the system gives no thread more.
  bool Start(std::function<void()> work) {
    board_.Enlist();
    if (Started(std::move(work))) return true;
    board_.Leave();
    return false;
  }

 private:
  bool Started(std::function<void()> work) {
    try {
      auto owned = std::make_unique<std::function<void()>>(std::move(work));
      threads_.reserve(threads_.size() + 1);
      pthread_attr_t attributes;
      if (pthread_attr_init(&attributes) != 0) return false;
      pthread_attr_setstacksize(&attributes, ThreadStack);
      pthread_t thread;
      const int started = pthread_create(&thread, &attributes, Run, owned.get());
      pthread_attr_destroy(&attributes);
      if (started != 0) return false;
      owned.release();
      threads_.push_back(thread);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  static void* Run(void* work) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
    (*owned)();
    return nullptr;
  }

  Board& board_;
  std::vector<pthread_t> threads_;
};

// Year i's bytes as its searching thread hands them on, then its outcome;
// none when standard output failed.
std::optional<YearOutcome> Collected(Board& board, std::size_t i, YearWriter& writer) {
  Pieces pieces;
  for (bool over = false; !over;) {
    pieces.clear();
    over = board.Collect(i, pieces);
    for (const std::string& piece : pieces) {
      if (!writer.Write(piece)) return std::nullopt;
    }
  }
  return board.Outcome(i);
}

}  // namespace

unsigned ThreadsForYears(const std::vector<std::uint64_t>& yearBytes, unsigned processors) {
  std::uint64_t bytes = 0;
  for (const std::uint64_t size : yearBytes) bytes += size;
  if (bytes < SideBySideBytes) return 1;
  const auto worth = static_cast<unsigned>(std::min<std::uint64_t>(bytes / BytesPerThread, yearBytes.size()));
  return std::max(1u, std::min(worth, processors));
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// A thread more starts only while the year to be written next is not over:
// where the years end quickly (at the limit) the few threads that keep up
// with the writing are all that start. The writing thread searches a year
// itself only where no searching thread is left to take it: on one thread,
// or where none could be started.
void SearchSideBySide(const YearsSearch& search, const std::vector<int>& years, unsigned threads,
                      YearWriter& writer) {
  Board board(years.size(), 2 * std::size_t{threads});
  Threads searching(board);
  const auto own = std::make_unique_for_overwrite<Searcher>();
  bool canStart = threads > 1;
  for (std::size_t i = 0; i < years.size(); ++i) {
    while (canStart && searching.Count() < threads && board.WantsHands(i))
      canStart = searching.Start([&] { SearchTaken(board, search, years); });
    std::optional<YearOutcome> outcome;
    if (board.TakeOwn(i)) {
      WrittenBytes bytes(writer);
      outcome = SearchYear(search.system, search.style, years[i], *own, bytes, searching.Count() == 0,
                           search.opened);
      board.Finish(i, *outcome);
      if (!bytes.Written()) return;
    } else {
      outcome = Collected(board, i, writer);
      if (!outcome) return;
    }
    board.Written(i);
    if (!writer.Over(years[i], *outcome)) return;
  }
}

}  // namespace zok
