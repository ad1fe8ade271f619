// The money-match model's tick against the running local test service: four players here (the
// linked profiles of the main menu at home), 200 matches stored for each, every list read. The
// service ticker itself runs, on a scene as the system layer holds it, and each iteration is one
// of its ticks: the sign-in attempts' tick and the model's poll (the client's live switch asked
// of every view, each player's interval), through the functions the ticker calls. A tick must
// take at most 50 µs of a frame and allocate nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench/allocation_count.hpp"
#include "bench/online_machine.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "online/accounts.hpp"
#include "online/context.hpp"
#include "online/ticker.hpp"
#include "players/offline_client.hpp"
#include "scene/frame.hpp"
#include "scene/scene.hpp"
#include "tests/support/local_service.hpp"

namespace {

constexpr int kPlayers = 4;
constexpr int kMatches = 200;
constexpr double kBudgetMicroseconds = 50;

// Usernames longer than a short string holds in place, as a service may spell them.
std::string Username(int p) {
  return "money-match-player-" + std::to_string(p);
}

struct Machine : qlv::bench::OnlineMachine {
  std::unique_ptr<qlv::scene::Scene> scene;

  Machine() : OnlineMachine("moneymatch_bench") {
    const auto& cx = sys->context<qlv::moneymatch::MoneyMatchContext>();
    auto& profiles = qlv::online::AccountsOf(cx).profiles;
    auto& reading = qlv::moneymatch::ReadingOf(cx);
    for (int p = 0; p < kPlayers; ++p) {
      auto record = std::make_shared<qlv::online::AccountRecord>();
      const std::string username = Username(p);
      service.add_account({username, "Player " + std::to_string(p), {{"money_matches", true}}});
      record->token = service.sign_in(username);
      record->player.username = username;
      record->player.display_name = "Player " + std::to_string(p);
      record->features["money_matches"] = true;
      profiles["/Save/LocalProfiles/0000000" + std::to_string(p) + "/"] = record;
      for (int m = 0; m < kMatches; ++m) {
        const nlohmann::json view{{"id", "match-" + std::to_string(p) + "-" + std::to_string(m)},
                                  {"state", m % 9 == 0 ? "approving" : "settled"},
                                  {"mode", "local"},
                                  {"challenger", {{"username", username}, {"approved", true}}},
                                  {"opponent", {{"username", "friend" + std::to_string(m)}}},
                                  {"stake_minor", "500"},
                                  {"created_at", "2026-01-01T00:00:00Z"}};
        qlv::moneymatch::Keep(cx, username, *qlv::moneymatch::ReadView(view));
      }
      reading.loaded.insert(username);
    }
    if (qlv::moneymatch::Here(cx).size() != kPlayers) Fail("the players are not here");
    scene = std::make_unique<qlv::scene::Scene>(host.messages, nullptr, &host.runtime);
    scene->attach(qlv::online::ServiceTicker(sys->context<qlv::online::OnlineContext>()));
  }

  // One tick of the service ticker: its stopwatch reaches the tick's length.
  void tick() { scene->update(qlv::online::kTickSeconds); }

  // Every list was just read: nobody is due.
  void fresh() {
    const auto& cx = sys->context<qlv::moneymatch::MoneyMatchContext>();
    auto& reading = qlv::moneymatch::ReadingOf(cx);
    for (int p = 0; p < kPlayers; ++p) reading.polled[Username(p)] = cx.clock.seconds();
  }
};

void BM_TickWithFourPlayersAndTheirMatches(benchmark::State& state) {
  Machine m;
  m.fresh();
  const auto& cx = m.sys->context<qlv::moneymatch::MoneyMatchContext>();
  const auto& reading = qlv::moneymatch::ReadingOf(cx);
  // The ticker reaches the model: a player due is read at the next tick.
  qlv::moneymatch::ReadingOf(cx).polled.erase(Username(0));
  m.tick();
  if (!reading.busy_polling) {
    state.SkipWithError("the ticker's tick did not reach the model's poll");
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (reading.busy_polling && std::chrono::steady_clock::now() < until) {
    m.host.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m.fresh();
  for (int i = 0; i < 10; ++i) m.tick();  // lists and stopwatches at their sizes
  const long long before = qlv::bench::Allocations();
  long long ticks = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    m.tick();
    ++ticks;
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const long long allocations = qlv::bench::Allocations() - before;
  if (reading.busy_polling) state.SkipWithError("a tick started a read: the players were due");
  const double per_tick = ticks ? micros / static_cast<double>(ticks) : 0;
  state.counters["tick_us"] = per_tick;
  if (per_tick > kBudgetMicroseconds) {
    char said[96];
    std::snprintf(said, sizeof said, "a tick took %.1f µs, past its %.0f µs budget", per_tick,
                  kBudgetMicroseconds);
    state.SkipWithError(said);
  }
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_TickWithFourPlayersAndTheirMatches)->Unit(benchmark::kMicrosecond);

}  // namespace
