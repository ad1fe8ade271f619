// The busiest gameplay frame of a side-by-side money match's song, against the running local
// test service: both players' note fields with every aid on, a judgment each frame, and the
// match's layer over them (the small standing between the notes, listening for the match's
// news, and the input the forfeit question waits on). The match is live here as the model
// follows it (a view kept for a player here, its token held). A frame must stay within 0.25 ms
// and allocate nothing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/allocation_count.hpp"
#include "bench/online_machine.hpp"
#include "bench/two_player_song.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/scripting.hpp"
#include "moneymatch/context.hpp"
#include "moneymatch/live.hpp"
#include "moneymatch/model.hpp"
#include "moneymatch/reading.hpp"
#include "moneymatch/screens/gameplay_layer.hpp"
#include "moneymatch/screens/standing_piece.hpp"
#include "online/accounts.hpp"
#include "platform/gameplay.hpp"
#include "platform/judgment.hpp"
#include "scene/frame.hpp"

namespace {

using namespace qlv;

constexpr double kBudgetMs = 0.25;
constexpr const char* kMatch = "mm-1-anna-bo";

struct MatchSong : bench::OnlineMachine {
  MatchSong() : OnlineMachine("moneymatch_gameplay_bench") {
    const auto& cx = sys->context<moneymatch::MoneyMatchContext>();
    auto& profiles = online::AccountsOf(cx).profiles;
    int n = 0;
    for (const char* username : {"anna", "bo"}) {
      service.add_account({username, username, {{"money_matches", true}}});
      auto record = std::make_shared<online::AccountRecord>();
      record->token = service.sign_in(username);
      record->player.username = username;
      record->player.display_name = username;
      record->features["money_matches"] = true;
      profiles["/Save/LocalProfiles/0000000" + std::to_string(n++) + "/"] = record;
      moneymatch::ReadingOf(cx).loaded.insert(username);
    }
    const nlohmann::json view{{"id", kMatch},
                              {"state", "live"},
                              {"mode", "local"},
                              {"challenger", {{"username", "anna"}, {"approved", true}}},
                              {"opponent", {{"username", "bo"}, {"approved", true}}},
                              {"stake_minor", "200"},
                              {"songs", 3},
                              {"totals", {{"anna", {{"score", 9512}}}, {"bo", {{"score", 8870}}}}},
                              {"created_at", "2026-01-01T00:00:00Z"}};
    moneymatch::StoreOf(cx).tokens[kMatch] = "bench-token";
    moneymatch::Keep(cx, "anna", *moneymatch::ReadView(view));
    if (!moneymatch::Live(cx)) Fail("the match is not live here");
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    host.game.set_style("versus");
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
    bench::TurnEveryAidOn(*sys);
    host.screens.set_new_screen("ScreenGameplay");
    host.loop.run_for(30);  // past the build, mid-song
  }
};

JudgmentEvent Judged(PlayerNumber pn, TapResult r, int column) {
  JudgmentEvent e;
  e.player = pn;
  e.tap = r;
  e.first_track = column - 1;
  e.add_note({column, NoteType::Tap, r, false});
  return e;
}

void BM_MoneyMatchGameplayFrame(benchmark::State& state) {
  MatchSong song;
  const auto& cx = song.sys->context<moneymatch::MoneyMatchContext>();
  const std::shared_ptr<moneymatch::GameplayMatchLayer> layer =
      cx.part<moneymatch::GameplayLayerSlot>().layer.lock();
  if (!layer || !layer->standing() || !layer->standing()->drawn().shown) {
    state.SkipWithError("the match's standing is not on the gameplay screen");
    return;
  }
  struct Judgment {
    JudgmentEvent event;
    Value params;
  };
  std::vector<Judgment> judgments;
  for (int i = 0; i < 64; ++i) {
    const JudgmentEvent e = Judged(i % 2 ? PlayerNumber::P2 : PlayerNumber::P1,
                                   i % 5 ? TapResult::W1 : TapResult::W2, i % 4 + 1);
    judgments.push_back({e, JudgmentParams(e)});
  }
  const std::string judgment = "Judgment";
  const std::string replay_reset(GameplayMessages::ReplayReset);
  const std::size_t notes = song.sys->svc.selection.current_steps(PlayerNumber::P1)->notes.size();
  std::size_t next = 0;
  auto one_frame = [&] {
    if (next >= notes) {
      song.host.messages.broadcast(replay_reset);
      next = 0;
    }
    const Judgment& j = judgments[next++ % judgments.size()];
    song.host.messages.broadcast(judgment, j.params, Payload::Of(j.event));
    song.host.screens.update_trees(1.0 / 60);
  };
  for (int i = 0; i < 600; ++i) one_frame();  // every buffer at its steady size
  const bench::FrameRun run = bench::TimeFrames(state, one_frame);
  if (run.ms > kBudgetMs) {
    char said[96];
    std::snprintf(said, sizeof said, "a frame took %.3f ms, past its %.2f ms budget", run.ms,
                  kBudgetMs);
    state.SkipWithError(said);
  }
  bench::RequireNoAllocations(state, run.allocations);
}
BENCHMARK(BM_MoneyMatchGameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
