#pragma once
// The casual song selection (`ScreenSelectMusicCasual`), built whole by its overlay layer: a row
// of group folders, a wheel of song pictures with the song's facts beside it, and per joined
// player three option rows (chart, speed, ready). Players walk groups -> songs -> rows with Start
// and back with Select; the song starts once every joined player stands on the last row and one
// presses Start, or when the menu timer runs out. The setup rules are in casual_setup.hpp.

#include <string>
#include <vector>

#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv {

class System;

// Where a group folder stands in slot `slot` of 15 (the focus is slot 7): x is from the
// screen's centre.
struct GroupPlace {
  double x = 0, z = 0, zoom = 1, rotationy = 0;
};
GroupPlace PlaceGroupItem(int slot, double col_w, double centre_x);

// Where a song picture stands in slot `slot` of 12 (the focus is slot 6), in the song wheel's
// frame: the focus at (w, 2h), the three before it on the top row, the three after it on the
// bottom row, the rest parked off the right edge; slots 1 and 12 hidden.
struct SongPlace {
  double x = 0, y = 0;
  bool shown = true;
};
SongPlace PlaceSongItem(int slot, double col_w, double row_h, double screen_w);

// The option rows' speeds, in the order of their choices "Normal", "MoreSpace", "LessSpace".
inline constexpr double kCasualSpeeds[] = {210, 300, 125};

// The Charts row's values: the current song's playable charts of the style within the theme
// preference CasualMaxMeter, in the engine's order.
std::vector<const Steps*> CasualCharts(const System& sys);
// The starting position (0-based) among `charts`: the chart with the highest meter at or below
// `meter`, the first of equal meters; the first chart when none is at or below it.
std::size_t StartingChart(const std::vector<const Steps*>& charts, int meter);
// The position (0-based) of a player's constant speed among kCasualSpeeds; 0 ("Normal") for
// any other speed.
std::size_t StartingSpeed(const PlayerOptions& options);
// Whether a side that has not joined may join now: only in the single style; then in event
// mode, outside pay mode, or in pay mode with two players for one credit.
bool AllowLateJoin(const System& sys);

// The screen's layers and input (a Screens load step).
void InstallCasualSelection(System& sys);

}  // namespace qlv
