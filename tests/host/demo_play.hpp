// Plays the demo's first song at Medium on the host, from song selection to the end of the
// song, as the judgments scripted beforehand say.
#pragma once

#include <string>

#include "host/host.hpp"
#include "tests/screen_harness.hpp"

namespace qlv::host {

// The screen on top once the song is over (within 200 s of play): the results, normally.
inline std::string PlayDemoSong(Host& host) {
  host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  host.screens.set_new_screen("ScreenGameplay");
  tests::RunUntil(
      host, "the song to end", [&] { return host.screens.top_screen_name() != "ScreenGameplay"; },
      200 * 60);
  return host.screens.top_screen_name();
}

}  // namespace qlv::host
