/*
 * Adds song selection's steps to the load order, all in the Screens phase and marked to run once.
 * Most of the install functions come from the headers above; the one written here defines two
 * named graphics and gives the reload screen its behaviour.
 */
#include "songselect/load_steps.hpp"

#include "core/screen_names.hpp"
#include "core/system.hpp"
#include "look/chrome.hpp"
#include "scene/frame.hpp"
#include "songselect/casual_select.hpp"
#include "songselect/header.hpp"
#include "songselect/leaving.hpp"
#include "songselect/overlay.hpp"
#include "songselect/wheel_rows.hpp"

namespace qlv {
namespace {

void InstallSongSelectScreens(System& sys) {
  // The menu decorations place it; the course selection falls back on it.
  Look::DefineGraphic(
      sys, "ScreenSelectMusic Header",
      [](System& s) -> std::unique_ptr<scene::Actor> { return SongSelectHeader(s); });
  // SongSelectOverlay loads this graphic by the screen's name and "Multiplayer", and only while a
  // multiplayer session is active.
  Look::DefineGraphic(sys, "ScreenSelectMusic Multiplayer", SongSelectMultiplayer);
  // The pass-through screen song selection reloads by: one update, then on to its next screen.
  ScreenBehaviour reload;
  // Both callbacks hold the flag, so it outlives this function, and begin clears it so that a
  // later visit to the screen can move on again.
  auto gone = std::make_shared<bool>(false);
  reload.begin = [gone] { *gone = false; };
  reload.update = [&sys, gone](double) {
    // Without this test a second update before the screen has changed would ask for the next
    // screen again.
    if (*gone) return;
    *gone = true;
    sys.svc.screens.go_next();
  };
  sys.keep(sys.svc.screens.add_behaviour(kScreenReloadSSM, std::move(reload)));
}

}  // namespace

void RegisterSongselectLoadSteps(System& sys) {
  constexpr Subsystem songselect = Subsystem::SongSelect;
  sys.load_steps.add(songselect, LoadPhase::Screens, "WheelGraphics", InstallWheelGraphics,
                     Repeat::Once);
  sys.load_steps.add(songselect, LoadPhase::Screens, "SongSelectScreens", InstallSongSelectScreens,
                     Repeat::Once);
  sys.load_steps.add(songselect, LoadPhase::Screens, "SongSelectOverlay", InstallSongSelectOverlay,
                     Repeat::Once);
  sys.load_steps.add(songselect, LoadPhase::Screens, "CasualSelection", InstallCasualSelection,
                     Repeat::Once);
  sys.load_steps.add(songselect, LoadPhase::Screens, "SongSelectLeaving",
                     SongSelectLeaving::Install, Repeat::Once);
}

}  // namespace qlv
