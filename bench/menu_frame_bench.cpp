// One frame of a menu screen with a fan of mode cards: the play-mode screen of the program on
// the shared stage with its title and hint line, its six cards fanned out with the focused one
// beating to the music, while the whole screen fades in or out, as the frame loop's tween step
// runs it; and the same screen standing still. Counts the heap allocations made during the
// measured work, which must be none in the steady state.

#include <benchmark/benchmark.h>

#include "app/load_steps.hpp"
#include "bench/allocation_count.hpp"
#include "core/system.hpp"
#include "core/theme_prefs.hpp"
#include "frontend/zavur_timeline.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "look/transitions.hpp"
#include "scene/frame.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

struct MenuWithCards {
  qlv::host::Host host;
  qlv::System sys{host.services()};
  MenuWithCards() {
    qlv::app::RegisterLoadSteps(sys);
    sys.load();
    host.music.play("/Save/menu.ogg");
    // The play-mode cards: their own fan of six cards, the title and the hint line.
    host.screens.set_new_screen("ScreenSelectPlayMode2");
    host.loop.run_for(1);  // past the entrance and the deal
  }
  qlv::scene::Frame& screen() { return *host.screens.top()->root(); }
  void frame() {
    host.clock.tick();
    host.screens.update_trees(kFrame);
  }
};

void BM_MenuWithCardsFading(benchmark::State& state) {
  MenuWithCards menu;
  bool in = false;
  auto keep_fading = [&] {
    if (menu.screen().tween_time_left() > 0) return;
    in = !in;
    if (in)
      qlv::Transitions::FadeIn(menu.sys, menu.screen(), false);
    else
      qlv::Transitions::FadeOut(menu.sys, menu.screen(), false);
  };
  for (int i = 0; i < 120; ++i) {  // every queue at its steady size
    keep_fading();
    menu.frame();
  }
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) {
    keep_fading();
    menu.frame();
  }
  const long long allocations = qlv::bench::Allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_MenuWithCardsFading);

void BM_MenuWithCardsStandingStill(benchmark::State& state) {
  MenuWithCards menu;
  for (int i = 0; i < 120; ++i) menu.frame();
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) menu.frame();
  const long long allocations = qlv::bench::Allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_MenuWithCardsStandingStill);

// The same screen through the host's whole frame loop: input, every listener of every step,
// tweens, effects, messages.
void BM_MenuWholeHostFrame(benchmark::State& state) {
  MenuWithCards menu;
  for (int i = 0; i < 120; ++i) menu.host.loop.run_frame();
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) menu.host.loop.run_frame();
  const long long allocations = qlv::bench::Allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  qlv::bench::RequireNoAllocations(state, allocations);
}
BENCHMARK(BM_MenuWholeHostFrame);

// The theme colour screen with its wheel of hearts, under the easter-egg visual style (its
// layer bouncing, swaying and jumping the hearts, fading the giant picture, flashing the copy
// of the wheel and raising splashes) or without it. The music loops after beat 240, so the
// measured frames go through the layer's whole timeline again and again; the first pass is
// left out, as it records what the layer reuses.
struct ColourScreen {
  qlv::host::Host host;
  qlv::System sys{host.services()};
  explicit ColourScreen(const char* style) {
    qlv::app::RegisterLoadSteps(sys);
    sys.load();
    qlv::SetThemePref(sys, "VisualStyle", style);
    host.prefs.set("MenuTimer", false);
    host.screens.set_new_screen("ScreenSelectColor");
    host.music.play("/Save/menu.ogg");
  }
  void frame() {
    if (host.music.seconds() * qlv::Zavur::kBpm / 60 > 240) host.music.seek(0);
    host.clock.tick();
    host.screens.update_trees(kFrame);
  }
};

void ColourScreenFrames(benchmark::State& state, const char* style) {
  ColourScreen screen(style);
  const int pass = static_cast<int>(240 * qlv::Zavur::kBeatSeconds * 60) + 60;
  for (int i = 0; i < pass; ++i) screen.frame();
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) screen.frame();
  const long long allocations = qlv::bench::Allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  qlv::bench::RequireNoAllocations(state, allocations);
}

void BM_ColourScreenUnderTheEasterEggStyle(benchmark::State& state) {
  ColourScreenFrames(state, "Zavur");
}
BENCHMARK(BM_ColourScreenUnderTheEasterEggStyle);

void BM_ColourScreenPlain(benchmark::State& state) {
  ColourScreenFrames(state, "Rarovovaz");
}
BENCHMARK(BM_ColourScreenPlain);

// The casual song selection standing on a song, through the host's whole frame loop: the
// wheels, the song band's sweeping lines and pulsing arrows, the focused picture's frame, and
// the timer watch every half second; then the same with the option rows up.
struct CasualSelection {
  qlv::host::Host host;
  qlv::System sys{host.services()};
  CasualSelection() {
    qlv::app::RegisterLoadSteps(sys);
    host.game.set_current_game("dance");
    host.game.join_player(qlv::PlayerNumber::P1);
    sys.load();
    host.game.set_style("single");
    host.prefs.set("MenuTimer", true);
    sys.global().GameMode = "Casual";
    host.game.set_current_song(host.songs.find("Quorlavine Demo/Night Drive"));
    host.screens.set_new_screen("ScreenSelectMusicCasual");
    host.menu_timer.set_seconds(1e7);  // no run of the benchmark reaches its end
    host.loop.run_for(1);
  }
};

void CasualFrames(benchmark::State& state, bool rows) {
  CasualSelection casual;
  if (rows) {
    casual.host.screens.press(qlv::PlayerNumber::P1, "Start");
    casual.host.loop.run_for(1);
  }
  // Past one sweep of the lines (4.5 s), so the loops have run once.
  for (int i = 0; i < 300; ++i) casual.host.loop.run_frame();
  const long long before = qlv::bench::Allocations();
  for (auto _ : state) casual.host.loop.run_frame();
  const long long allocations = qlv::bench::Allocations() - before;
  state.counters["allocations"] = static_cast<double>(allocations);
  qlv::bench::RequireNoAllocations(state, allocations);
}

void BM_CasualSelectionOnASong(benchmark::State& state) {
  CasualFrames(state, false);
}
BENCHMARK(BM_CasualSelectionOnASong);

void BM_CasualSelectionOptionRows(benchmark::State& state) {
  CasualFrames(state, true);
}
BENCHMARK(BM_CasualSelectionOptionRows);

}  // namespace
