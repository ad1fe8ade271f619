// Plays the demo's first song at Medium on the host, from song selection to the end of the
// song, as the judgments scripted beforehand say.
#pragma once

#include <string>

#include "host/host.hpp"

namespace qlv::host {

// The screen on top once the song is over (or after 200 s of play): the results, normally.
inline std::string PlayDemoSong(Host& host) {
  host.scripting.preselect("Quorlavine Demo/Night Drive", "Medium");
  host.screens.set_new_screen("ScreenSelectMusic");
  host.screens.set_new_screen("ScreenGameplay");
  for (int i = 0; i < 200 * 60 && host.screens.top_screen_name() == "ScreenGameplay"; ++i)
    host.frame();
  return host.screens.top_screen_name();
}

}  // namespace qlv::host
