#pragma once
// The play-together session's helpers: what every session screen asks for its colours, its
// places on screen, how players and devices are named, whether a session is on and where a
// device goes to choose songs. Each is an overridable function under its global name; a theme
// changes one by defining it again. The stock definitions (together/helpers.cpp) are the plain
// ones every theme starts from; this theme moves the song-selection banner below its header and
// adds the three about the session's stage (its shared rate, whether this device follows
// another, whether the charts are locked).
//
// Earlier folders that ask some of them declare those with their other seams: the session test
// with the gameplay aids, the stage's three with the player options, the accent colour with the
// core's colours and a standing's naming with the results. This header gathers them all, so a
// session screen includes it alone.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/colors.hpp"
#include "core/overridable.hpp"
#include "gameplay/aids/aids_shape.hpp"
#include "platform/color.hpp"
#include "players/later_subsystems.hpp"
#include "results/later_subsystems.hpp"

namespace qlv {

struct MultiplayerLobbyDevice;

namespace together {

// Where gameplay's live standings go: the middle and width of the widest stretch no note field
// covers, and the band between the plates and the foot. x and width are 0 when no stretch is
// wider than 0.
struct ScoreboardArea {
  double x = 0, width = 0, top = 0, bottom = 0;
  friend bool operator==(const ScoreboardArea&, const ScoreboardArea&) = default;
};

// A note field's cover across the screen.
struct Covered {
  double left = 0, right = 0;
};

// The screen's edge margin of the scoreboard area, and its band below the top and above the
// bottom.
inline constexpr double kScoreboardEdge = 36;
inline constexpr double kScoreboardTop = 84;
inline constexpr double kScoreboardBottom = 72;

// Half the cover of a note field: the style's width for the side times (1 - mini / 2), halved,
// plus 12; `mini` is the player's song-level Mini as a fraction.
double CoveredHalfWidth(double style_width, double mini);

// The widest gap between the covered spans, from screen_left + 36 to screen_right - 36: the
// spans sorted by their left ends, a gap strictly wider than the widest so far taking its place
// (the leftmost of equal gaps wins; a gap of 0 or less never does), overlapping spans merged;
// top and bottom are screen_top + 84 and screen_bottom - 72.
ScoreboardArea WidestGap(std::vector<Covered> covered, double screen_left, double screen_right,
                         double screen_top, double screen_bottom);

// A device as the room lists it: its name; with players, its name, two spaces and the players'
// names (a player without one by its slot, "P1" or "P2") joined by ", " in brackets.
std::string DeviceLabelOf(const MultiplayerLobbyDevice& device);

}  // namespace together

namespace fn::Together {
// Warning rows, failed players, the options' time at 5 s or less: "#ff6b6b".
inline constexpr Overridable<Color()> WarningColor{"MultiplayerWarningColor"};
// Whoever ranks first: "#ffd54a".
inline constexpr Overridable<Color()> LeaderColor{"MultiplayerLeaderColor"};
// The centre y of the song-selection session banner: 18; this theme's, 52, below its header.
inline constexpr Overridable<double()> SongSelectBannerY{"MultiplayerSongSelectBannerY"};
// The centre y of the options session banner: the screen's top + 26.
inline constexpr Overridable<double()> OptionsBannerY{"MultiplayerOptionsBannerY"};
// Where gameplay's live standings go, from the player objects on the top screen.
inline constexpr Overridable<together::ScoreboardArea()> ScoreboardArea{
    "MultiplayerScoreboardArea"};
// The text naming a device of the room.
inline constexpr Overridable<std::string(const MultiplayerLobbyDevice&)> DeviceLabel{
    "MultiplayerDeviceLabel"};
// Where a device goes to choose songs once its players are set up (a side joined and a style
// set): the song-selection screen of the current play; nothing otherwise, and the caller goes
// to its screen's configured next screen, where players are set up.
inline constexpr Overridable<std::optional<std::string>()> SongSelectScreen{
    "MultiplayerSongSelectScreen"};
}  // namespace fn::Together

namespace together {

// The definitions in force, asked the way every session screen asks them. The accent is the
// fallback's "#4fb3ff" while nothing defines it.
Color AccentColor(const FunctionRegistry& f);
Color WarningColor(const FunctionRegistry& f);
Color LeaderColor(const FunctionRegistry& f);
// A standing's name and the suffix that stays whole when the name is shortened.
std::pair<std::string, std::string> PlayerName(const FunctionRegistry& f,
                                               const MultiplayerStanding& entry);

struct TogetherContext;
// Defines the fallback's helpers and the session test.
void DefineHelpers(const TogetherContext& cx);
// This theme's: the song-selection banner below its header, the session stage's rate, whether
// this device follows another and whether the charts are locked, and the flow after a profile
// save, which in a session goes straight back to song selection, counting no stage.
void FitHelpersToTheme(const TogetherContext& cx);

}  // namespace together
}  // namespace qlv
