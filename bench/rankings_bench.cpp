// The rankings against the running local test service.
//
// BM_BoardPagedThrough: a board of 100,000 players paged through, a page at a time as the screen
// asks for more, every answer taken the real way (the host's HTTP client, the service's
// envelope, the kept answers, the board's view): the frame in which a page's answer arrives
// makes its view: from the frame's start to the view's change, at most 2 ms of the main
// thread's processor time for every page (max_page_ms; mean_page_ms beside it, and the wall
// clock's max_page_wall_ms, which a loaded machine stretches). The game clock is held within the
// first page's minute.
//
// BM_ThousandBoardsKept: the first pages of 1,000 boards of 100 players each read and kept: the
// heap the kept answers take (answers_MB) and what their views add (views_MB); the answers may
// take at most 32 MB.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <time.h>

#include "bench/online_machine.hpp"
#include "rankings/boards.hpp"
#include "rankings/cache.hpp"
#include "rankings/context.hpp"
#include "tests/support/rankings_service.hpp"

namespace {

constexpr int kPlayers = 100000;
constexpr double kPageBudgetMs = 2;
constexpr int kBoards = 1000;
constexpr double kCacheBudgetMb = 32;

using Clock = std::chrono::steady_clock;

// Milliseconds of the main thread's processor time and of the wall clock.
struct Spent {
  double cpu = 0, wall = 0;
};
Spent Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return {static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6,
          std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count()};
}

struct Machine : qlv::bench::OnlineMachine {
  Machine() : OnlineMachine("rankings_bench") {}
  const qlv::rankings::RankingsContext& cx() {
    return sys->context<qlv::rankings::RankingsContext>();
  }
  // Frames until the view stops reading; how long into the frame in which its answer arrived
  // the view told its change (`told`, the thread's processor time and the wall clock then, set
  // by the view's changed).
  Spent frames_until_read(qlv::rankings::RankingsView& view, const Spent& told) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    Spent into{};
    while (view.loading) {
      if (Clock::now() > until) Fail("a page did not come");
      const Spent start = Now();
      host.frame();
      if (told.wall > start.wall) into = {told.cpu - start.cpu, told.wall - start.wall};
      if (view.loading) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return into;
  }
};

qlv::rankings::RankingsBoard Board(const std::string& id) {
  qlv::rankings::RankingsBoard b;
  b.board = id;
  b.name = id;
  b.unit = "points";
  b.inputs = {"all"};
  return b;
}

std::size_t HeapBytes() {
  return mallinfo2().uordblks;
}

void BM_BoardPagedThrough(benchmark::State& state) {
  Machine m;
  m.service.rankings().fill_standings("level", "", kPlayers);
  const qlv::rankings::RankingsBoard board = Board("level");
  double longest = 0, total = 0, longest_wall = 0, total_wall = 0;
  int pages = 0, over = 0;
  for (auto _ : state) {
    qlv::rankings::ViewsOf(m.cx()).views.clear();
    qlv::rankings::RankingsView& view =
        qlv::rankings::View(m.cx(), board, qlv::rankings::QueryFor(board, {}, "dance"));
    bool told = false;
    Spent told_at{};
    qlv::rankings::LoadArgs args;
    args.changed = [&told, &told_at](const qlv::rankings::RankingsView&) {
      told = true;
      told_at = Now();
    };
    pages = 0;
    // The game clock is held within the minute the first page stays fresh, as for a player
    // paging on within it (past it, the view reads its first page again).
    const std::int64_t start = m.host.clock.ticks();
    qlv::rankings::Load(m.cx(), view, args);
    while (true) {
      m.host.clock.set_ticks(start);
      const Spent into = m.frames_until_read(view, told_at);
      if (!told || view.err) m.Fail("a page was not read");
      told = false;
      longest = std::max(longest, into.cpu);
      if (into.cpu > kPageBudgetMs) ++over;
      total += into.cpu;
      longest_wall = std::max(longest_wall, into.wall);
      total_wall += into.wall;
      ++pages;
      if (view.pages >= view.pages_total) break;
      qlv::rankings::More(m.cx(), view, args);
    }
    if (view.rows.size() != static_cast<std::size_t>(kPlayers))
      m.Fail("the board was not read whole");
  }
  state.counters["pages"] = pages;
  state.counters["max_page_ms"] = longest;
  state.counters["mean_page_ms"] = total / std::max(1, pages);
  state.counters["max_page_wall_ms"] = longest_wall;
  state.counters["pages_over_2ms"] = over;
  std::fprintf(stderr,
               "rankings_bench: %d pages: processor time the longest %.3f ms, %.3f ms on average, "
               "%d over 2 ms; wall clock the longest %.3f ms, %.3f ms on average\n",
               pages, longest, total / std::max(1, pages), over, longest_wall,
               total_wall / std::max(1, pages));
  if (longest > kPageBudgetMs) state.SkipWithError("a page's view took more than 2 ms");
}
BENCHMARK(BM_BoardPagedThrough)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThousandBoardsKept(benchmark::State& state) {
  Machine m;
  for (int b = 0; b < kBoards; ++b)
    m.service.rankings().fill_standings("b" + std::to_string(b), "", 100);
  double answers_mb = 0, views_mb = 0;
  for (auto _ : state) {
    qlv::rankings::ViewsOf(m.cx()).views.clear();
    qlv::rankings::AnswersOf(m.cx()).answers.clear();
    malloc_trim(0);
    const std::size_t before = HeapBytes();
    for (int b = 0; b < kBoards; ++b) {
      const qlv::rankings::RankingsBoard board = Board("b" + std::to_string(b));
      qlv::rankings::RankingsView& view =
          qlv::rankings::View(m.cx(), board, qlv::rankings::QueryFor(board, {}, "dance"));
      qlv::rankings::Load(m.cx(), view, {});
      m.frames_until_read(view, Spent{});
      if (view.rows.size() != 100) m.Fail("a board was not read");
    }
    const std::size_t with_views = HeapBytes();
    std::size_t views = 0;
    {
      // What the views hold, let go of to weigh it.
      auto kept = std::move(qlv::rankings::ViewsOf(m.cx()).views);
      qlv::rankings::ViewsOf(m.cx()).views.clear();
      const std::size_t held = HeapBytes();
      kept.clear();
      views = held - HeapBytes();
    }
    const std::size_t answers = with_views - views - before;
    answers_mb = static_cast<double>(answers) / (1024.0 * 1024.0);
    views_mb = static_cast<double>(views) / (1024.0 * 1024.0);
  }
  state.counters["answers_MB"] = answers_mb;
  state.counters["views_MB"] = views_mb;
  state.counters["kept"] = static_cast<double>(qlv::rankings::AnswersOf(m.cx()).answers.size());
  std::fprintf(stderr, "rankings_bench: 1,000 boards kept: answers %.1f MB, views %.1f MB\n",
               answers_mb, views_mb);
  if (answers_mb > kCacheBudgetMb) state.SkipWithError("the kept answers take more than 32 MB");
}
BENCHMARK(BM_ThousandBoardsKept)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
