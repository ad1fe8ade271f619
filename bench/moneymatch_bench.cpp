// The money-match model's tick against the running local test service: four players here (the
// linked profiles of the main menu at home), 200 matches stored for each, every list read: one
// poll of the service ticker (the client's live switch asked of every view, each player's
// interval) must take at most 50 µs of a frame and allocate nothing.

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
#include "players/offline_client.hpp"
#include "tests/support/local_service.hpp"

namespace {

constexpr int kPlayers = 4;
constexpr int kMatches = 200;

struct Machine : qlv::bench::OnlineMachine {
  Machine() : OnlineMachine("moneymatch_bench") {
    const auto& cx = sys->context<qlv::moneymatch::MoneyMatchContext>();
    auto& profiles = qlv::online::AccountsOf(cx).profiles;
    auto& reading = qlv::moneymatch::ReadingOf(cx);
    for (int p = 0; p < kPlayers; ++p) {
      auto record = std::make_shared<qlv::online::AccountRecord>();
      const std::string username = "player" + std::to_string(p);
      record->token = "token-" + username;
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
  }

  // Every list was just read: nobody is due.
  void fresh() {
    const auto& cx = sys->context<qlv::moneymatch::MoneyMatchContext>();
    auto& reading = qlv::moneymatch::ReadingOf(cx);
    for (int p = 0; p < kPlayers; ++p)
      reading.polled["player" + std::to_string(p)] = cx.clock.seconds();
  }
};

void BM_PollWithFourPlayersAndTheirMatches(benchmark::State& state) {
  Machine m;
  m.fresh();
  const auto& cx = m.sys->context<qlv::moneymatch::MoneyMatchContext>();
  bool live = false;
  for (int i = 0; i < 10; ++i) qlv::moneymatch::Poll(cx);  // lists at their sizes
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) {
    qlv::moneymatch::Poll(cx);
    live = qlv::moneymatch::AnyLive(cx) || live;
    benchmark::DoNotOptimize(live);
  }
  const long long allocations = qlv::bench::Allocations() - before;
  if (qlv::moneymatch::ReadingOf(cx).busy_polling)
    state.SkipWithError("a poll started a read: the players were due");
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_PollWithFourPlayersAndTheirMatches)->Unit(benchmark::kMicrosecond);

}  // namespace
