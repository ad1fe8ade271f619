// Song selection's search box and wheel menu over a big library (200,000 generated songs): one
// keystroke typed into the open box (the search, limited to the twelve rows it lists, and the
// list drawn again), for every kind of query a player types, and opening the wheel menu and
// moving its cursor. The keystrokes alternate between typing the query's last character and
// taking it back, so each iteration is one keystroke of that query.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/load_steps.hpp"
#include "bench/generated_libraries.hpp"
#include "core/system.hpp"
#include "host/host.hpp"
#include "host/screens/screen.hpp"
#include "tests/services_with.hpp"

namespace {

using qlv::bench::GeneratedLibrary;

struct Rig {
  explicit Rig(std::int64_t songs) {
    host.game.set_current_game("dance");
    host.game.join_player(qlv::PlayerNumber::P1);
    host.game.set_style("single");
    qlv::tests::ServiceSwaps swaps;
    swaps.songs = const_cast<qlv::host::GeneratedSongLibrary*>(&GeneratedLibrary(songs));
    sys = std::make_unique<qlv::System>(qlv::tests::ServicesWith(host.services(), swaps));
    qlv::app::RegisterLoadSteps(*sys);
    sys->load();
    host.screens.set_new_screen("ScreenSelectMusic");
    for (int i = 0; i < 30; ++i) host.frame();
  }
  void key(const std::string& name, const std::string& text = "") {
    host.screens.input(qlv::KeyEvent{qlv::PressType::FirstPress, "Key_" + name, text});
  }
  void button(const char* name) {
    host.screens.input(qlv::FirstPressOf(qlv::PlayerNumber::P1, name));
  }
  qlv::scene::Actor& overlay() { return *host.screens.top()->layer(qlv::ScreenLayer::Overlay); }
  qlv::host::Host host;
  std::unique_ptr<qlv::System> sys;
};

Rig& SharedRig() {
  static Rig rig(200000);
  return rig;
}

void Keystroke(benchmark::State& state, const std::string& query) {
  Rig& rig = SharedRig();
  rig.key("/", "/");
  for (std::size_t i = 0; i + 1 < query.size(); ++i)
    rig.key(query.substr(i, 1), query.substr(i, 1));
  const std::string last = query.substr(query.size() - 1);
  bool typed = false;
  for (auto _ : state) {
    if (typed)
      rig.key("backspace");
    else
      rig.key(last, last);
    typed = !typed;
  }
  rig.key("escape");
  // The box keeps its text between openings: empty it for the next query.
  rig.key("/", "/");
  for (std::size_t i = 0; i < 70; ++i) rig.key("backspace");
  rig.key("escape");
}

#define QLV_KEYSTROKE(name, text)                             \
  void BM_SearchBarKeystroke##name(benchmark::State& state) { \
    Keystroke(state, text);                                   \
  }                                                           \
  BENCHMARK(BM_SearchBarKeystroke##name)->Unit(benchmark::kMicrosecond)

QLV_KEYSTROKE(ShortTitle, "ra");
QLV_KEYSTROKE(OneLetter, "e");
QLV_KEYSTROKE(Word, "lantern");
QLV_KEYSTROKE(RareText, "no title holds this");
QLV_KEYSTROKE(OtherScript, "ночь");
QLV_KEYSTROKE(Level, "[12]");
QLV_KEYSTROKE(Tempo, "[180]");
QLV_KEYSTROKE(Pack, "pack 12/");
QLV_KEYSTROKE(LevelAndShortTitle, "[12] ra");
QLV_KEYSTROKE(PackLevelAndShortTitle, "[12] ünïcode/ra");

void BM_OpenWheelMenu(benchmark::State& state) {
  Rig& rig = SharedRig();
  for (auto _ : state) {
    rig.overlay().playcommand("DirectInputToSortMenu");
    rig.overlay().playcommand("AssessAvailableChoices");
    rig.overlay().playcommand("ShowSortMenu");
    rig.overlay().playcommand("DirectInputToEngine");
  }
}
BENCHMARK(BM_OpenWheelMenu)->Unit(benchmark::kMicrosecond);

void BM_MoveWheelMenuCursor(benchmark::State& state) {
  Rig& rig = SharedRig();
  rig.overlay().playcommand("DirectInputToSortMenu");
  rig.overlay().playcommand("AssessAvailableChoices");
  rig.overlay().playcommand("ShowSortMenu");
  bool right = true;
  for (auto _ : state) {
    rig.button(right ? "MenuRight" : "MenuLeft");
    right = !right;
  }
  rig.overlay().playcommand("DirectInputToEngine");
}
BENCHMARK(BM_MoveWheelMenuCursor)->Unit(benchmark::kMicrosecond);

}  // namespace
