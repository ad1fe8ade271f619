#pragma once
// A whole program on the host with both players joined in versus and the demo's "Night Drive"
// (Medium) chosen on song selection: where the gameplay and results benchmarks start from.

#include "app/load_steps.hpp"
#include "core/system.hpp"
#include "host/host.hpp"

namespace qlv::bench {

struct TwoPlayerSong {
  host::Host host;
  System sys{host.services()};
  TwoPlayerSong() {
    app::RegisterLoadSteps(sys);
    sys.load();
    host.game.join_player(PlayerNumber::P1);
    host.game.join_player(PlayerNumber::P2);
    host.game.set_style("versus");
    host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
    host.screens.set_new_screen("ScreenSelectMusic");
  }
};

}  // namespace qlv::bench
