#pragma once
// A whole program on the host with the demo's "Night Drive" (Medium) chosen on song selection:
// where the gameplay and results benchmarks start from. `ChosenSong` plays it on the machine
// it is given (the screen's shape, the platform, one player or two in versus); `TwoPlayerSong`
// on the default machine, both players joined.

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv::bench {

// The machine a song is played on: its screen in theme units, its platform's name ("iOS 17" is
// a phone, touch first) and whether player 2 plays too.
struct Machine {
  double width = 854, height = 480;
  const char* platform = "linux";
  bool two_players = true;
};

struct ChosenSong {
  host::Host host;
  System sys{host.services()};
  explicit ChosenSong(const Machine& machine) {
    host.display.set_size(machine.width, machine.height);
    host.display.set_platform(machine.platform);
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    if (machine.two_players) host.game.join_player(PlayerNumber::P2);
    host.game.set_style(machine.two_players ? "versus" : "single");
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
};

// Every aid of the note field for both players, the versus column's counts for player 1 and
// the target score graph for player 2, the upper density graphs and the pacemakers: the
// busiest gameplay frame.
inline void TurnEveryAidOn(System& sys) {
  for (PlayerNumber pn : kPlayers) {
    ActiveModifiers& o = sys.player(pn).ActiveModifiers;
    o.FlashMiss = o.FlashWayOff = o.FlashDecent = o.FlashGreat = o.FlashExcellent =
        o.FlashFantastic = true;
    o.ErrorBar = pn == PlayerNumber::P1 ? "Colorful" : "Text";
    o.ErrorBarMultiTick = true;
    o.MeasureCounter = "16th";
    o.MeasureLines = "Eighth";
    o.SubtractiveScoring = true;
    o.ColumnCues = true;
    o.Pacemaker = true;
    o.NPSGraphAtTop = true;
    o.DataVisualizations = pn == PlayerNumber::P1 ? "Step Statistics" : "Target Score Graph";
  }
}

struct TwoPlayerSong : ChosenSong {
  TwoPlayerSong() : ChosenSong(Machine{}) {}
};

}  // namespace qlv::bench
