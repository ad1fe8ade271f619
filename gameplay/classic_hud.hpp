#pragma once
// The classic gameplay HUD pieces in the product's colours, which the product's own gameplay
// screen does not load: layers a screen's configuration may name ("UnderlayLayer=..."). The
// per-player pieces are built for each human player (and given the player by the functions
// below), the shared ones once: a difficulty meter, the life meter chooser and its three meters,
// a score, a BPM display with the music rate, a header bar and a song progress bar with the
// title; beside them the results' "Barely" marker ("GraphDisplay Barely").

#include <memory>
#include <optional>
#include <string>

#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// The layer names a configuration gives.
namespace ClassicHudLayers {
inline constexpr const char* DifficultyMeter = "PerPlayer/DifficultyMeter";
inline constexpr const char* LifeMeter = "PerPlayer/LifeMeter/default";
inline constexpr const char* StandardLifeMeter = "PerPlayer/LifeMeter/Standard";
inline constexpr const char* SurroundLifeMeter = "PerPlayer/LifeMeter/Surround";
inline constexpr const char* VerticalLifeMeter = "PerPlayer/LifeMeter/Vertical";
inline constexpr const char* Score = "PerPlayer/Score";
inline constexpr const char* BPMDisplay = "Shared/BPMDisplay";
inline constexpr const char* Header = "Shared/Header";
inline constexpr const char* SongInfoBar = "Shared/SongInfoBar";
inline constexpr const char* Barely = "GraphDisplay Barely";
}  // namespace ClassicHudLayers

// The standard meter's left edge and width for a player: 136 wide at centre ∓ 238 to 288,
// player 1's shortened to start 6 right of the touch Back's reach.
struct MeterSpan {
  double left = 0, width = 0;
  friend bool operator==(const MeterSpan&, const MeterSpan&) = default;
};
MeterSpan StandardMeterSpan(double screen_width, PlayerNumber pn, double back_reach);
// The difficulty meter's place: x and y (dropped below the touch Back for player 1).
struct MeterSpot {
  double x = 0, y = 0;
  friend bool operator==(const MeterSpot&, const MeterSpot&) = default;
};
MeterSpot DifficultyMeterSpot(double screen_width, PlayerNumber pn, double offset_x,
                              double back_reach);
// The life meter the chooser loads: nothing with HideLifebar or outside "ITG"; else the
// player's type, or when unset the row's first value, or "Standard".
std::optional<std::string> ChosenLifeMeter(bool hide_lifebar, const std::string& game_mode,
                                           const std::string& type,
                                           const std::optional<std::string>& row_first);
// The BPM shown: beats a second × 60 × rate, to the nearest whole number, halves up.
int ShownBpm(double beats_per_second, double rate);
// The rate line: "1.50" and the words, or empty at "1.00".
std::string RateLine(double rate, const std::string& words);

// A layer of per-player pieces: a frame of that name ('/' read as a blank) holding the piece
// `make` builds for each human player (none where it gives nothing).
std::unique_ptr<scene::Frame> ForEachHuman(System& sys, const char* name,
                                           std::unique_ptr<scene::Frame> (*make)(System&,
                                                                                 PlayerNumber));

class ClassicHud {
 public:
  static std::unique_ptr<scene::Frame> DifficultyMeter(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> LifeMeter(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> StandardLifeMeter(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> SurroundLifeMeter(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> VerticalLifeMeter(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> Score(System& sys, PlayerNumber pn);
  static std::unique_ptr<scene::Frame> BPMDisplay(System& sys);
  static std::unique_ptr<scene::Frame> Header(System& sys);
  static std::unique_ptr<scene::Frame> SongInfoBar(System& sys);
  static std::unique_ptr<scene::Frame> Barely(System& sys);
  // Registers every piece as a layer of its name.
  static void Install(System& sys);

 private:
  struct Spot {
    double x = 0, y = 0;
  };
  // Where the player's score stands, by the shape, the players and the graphs beside it;
  // nothing where it is hidden.
  static std::optional<Spot> ScoreSpot(System& sys, PlayerNumber pn);
};

}  // namespace qlv
