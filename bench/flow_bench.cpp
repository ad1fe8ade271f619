// One game through the screen flow's steps: from the title menu's PLAY to the game over, a set
// of three songs with the stage accounting after each.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/screen_flow.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace {

using qlv::PlayerNumber;

struct FlowRig {
  FlowRig() {
    sys.load();
    qlv::Song song;
    song.dir = "Bench/Song";
    song.music_length = 120;
    song.last_second = 118;
    song.steps.emplace_back();
    host.songs.add_song(song);
    this->song = host.songs.find("Bench/Song");
  }
  void check(const std::string& got, const char* expected) {
    if (got != expected) throw std::runtime_error("flow went to " + got + ", not " + expected);
  }
  // The steps one game asks, in order; the engine's own end of each stage in between.
  void one_game() {
    qlv::InitializeTessaline(sys);
    host.game.unjoin_player(PlayerNumber::P1);
    host.game.unjoin_player(PlayerNumber::P2);
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    host.game.set_current_song(song);
    check(sys.branch.ask("AllowScreenSelectProfile"), "ScreenSelectStyle");
    host.game.set_style("versus");
    check(sys.branch.ask("AllowScreenSelectPlayMode"), "ScreenSelectPlayMode2");
    check(sys.branch.ask("AfterSelectPlayMode"), "ScreenSelectMusic");
    for (int stage = 1; stage <= 3; ++stage) {
      check(sys.branch.ask("AfterSelectMusic"), "ScreenGameplay");
      check(sys.branch.ask("AfterGameplay"), "ScreenEvaluationStage");
      check(sys.branch.ask("AfterEvaluationStage"), "ScreenProfileSave");
      host.game.end_stage();
      ++sys.global().Stages.PlayedThisGame;
      check(sys.branch.ask("AfterProfileSave"),
            stage < 3 ? "ScreenSelectMusic" : "ScreenEvaluationSummary");
    }
    check(sys.branch.ask("AllowScreenNameEntry"), "ScreenNameEntryTraditional");
    check(sys.branch.ask("AfterProfileSaveSummary"), "ScreenGameOver");
  }

  qlv::host::Host host;
  qlv::System sys{host.services()};
  const qlv::Song* song = nullptr;
};

void BM_OneGameThroughTheFlow(benchmark::State& state) {
  FlowRig rig;
  for (auto _ : state) {
    rig.one_game();
    benchmark::DoNotOptimize(rig.sys.global().Stages.Remaining);
  }
}
BENCHMARK(BM_OneGameThroughTheFlow)->Unit(benchmark::kMicrosecond);

// The stage accounting step alone, at a music rate other than 1, for a song that leaves the set
// going.
void BM_AfterProfileSave(benchmark::State& state) {
  FlowRig rig;
  rig.host.game.join_player(PlayerNumber::P1);
  rig.host.game.set_current_song(rig.song);
  rig.sys.global().ActiveModifiers.SetMusicRate(1.5);
  for (auto _ : state) {
    rig.sys.global().Stages.Remaining = 3;
    rig.host.game.set_stages_left(PlayerNumber::P1, 2);
    benchmark::DoNotOptimize(rig.sys.branch.ask("AfterProfileSave"));
  }
}
BENCHMARK(BM_AfterProfileSave)->Unit(benchmark::kNanosecond);

}  // namespace
