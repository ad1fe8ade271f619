#pragma once
// The words of the session's banners on song selection and the player options: whose pick it
// is and what was picked, what this device does next on the options, which devices are ready,
// the shared rate and the time left. Pure rules over what the session service reports (and, in
// a money match's room, what the match says), so each line is the same however it is drawn.

#include <functional>
#include <optional>
#include <string>

#include "platform/multiplayer.hpp"

namespace qlv {
class ThemeResources;
}

namespace qlv::together {

// What the song-selection banner reads.
struct SongSelectFacts {
  bool session = false;   // a session is on
  bool can_pick = false;  // this device may pick the song now
  MultiplayerStage stage;
  std::optional<MultiplayerPickerWheel> wheel;
};
// The banner's text, or empty for no banner.
std::string SongSelectBannerText(const ThemeResources& theme, const SongSelectFacts& f);
// The banner works itself out again every 0.25 s while the song downloads.
bool SongSelectPolls(const SongSelectFacts& f);

// What the options banner reads.
struct OptionsFacts {
  MultiplayerStage stage;
  MultiplayerLobby lobby;
  bool money = false;    // this game is in a money match's room
  bool upright = false;  // money, upright and without a band
  bool match = false;    // money, and the match played here is known
  std::string picker;    // the match's picker's name
  std::string other;     // the name of the match's other player
};
// The banner shows: a session, this device in the stage, and the stage sends the devices
// through the options.
bool OptionsShown(bool session, bool in_stage, const MultiplayerStage& stage);

// The first line: the theme's form (`theme_form`) or the fallback layer's. `title_most` cuts
// the money match's title on an upright screen (28 unless a shorter room is asked for).
std::string OptionsStatus(const ThemeResources& theme, const OptionsFacts& f, bool theme_form,
                          int title_most = 28);
// The first line is drawn in green in the theme's form: this device is ready.
bool OptionsStatusReady(const MultiplayerStage& stage);

// A device is listed, and counts as ready.
bool Listed(const MultiplayerLobbyDevice& device);
bool DeviceReady(const MultiplayerLobbyDevice& device);
// The second line in the theme's form: the chart part, a part per listed device and the rate.
std::string OptionsDevicesTheme(const ThemeResources& theme, const OptionsFacts& f);
// The second line in the fallback layer's form: each listed device's label and readiness.
std::string OptionsDevicesPlain(
    const ThemeResources& theme, const OptionsFacts& f,
    const std::function<std::string(const MultiplayerLobbyDevice&)>& label);

// The time left, as whole seconds rounded up, while the room has a limit and has not sent
// everyone on; and whether it reads as a warning (5 s or less).
std::optional<int> OptionsSecondsShown(const MultiplayerStage& stage);
bool OptionsTimeWarns(const MultiplayerStage& stage);
// The rate as `OptionsRate` shows it: up to two decimals, no trailing zeros ("1.5", "0.75").
std::string RateText(double rate);

}  // namespace qlv::together
