#pragma once
// A small box beside each player's notes, level with the receptors: the chart's level framed in
// its difficulty's colour with the difficulty's name, and how many of each judgment (W1 to W5,
// Miss) the player has had so far in the song. With room the difficulty is a column beside the
// counts; with less it is a line across the top.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/hud.hpp"
#include "platform/color.hpp"
#include "platform/judgment.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;
namespace scene {
class Text;
}

// Where the tally's parts stand inside its box: across from its middle, down from its top.
struct TallyInside {
  double rows_left = 0, rows_right = 0;  // the rows run between these
  double first_row = 0;                  // the first row band's top
  double label_zoom = 0, count_zoom = 0;
  double block = 0;  // the level block's side
  double block_x = 0, block_y = 0;
};
TallyInside TallyInsideOf(const Hud::TallyPlace& place);
// The middle of row i (1 to 6, W1 first).
double TallyRowY(const Hud::TallyPlace& place, int row);

// The count a judgment adds to: 0 to 5 for W1 to W5 and Miss; nothing for a hold's result, a
// mine, a checkpoint or another player's judgment.
std::optional<std::size_t> TallyCountOf(const JudgmentEvent& event, PlayerNumber pn);

// The language section of the row labels for a game mode: "TapNoteScore" for "ITG", else the
// mode's name appended ("TapNoteScoreFA+").
std::string TallyLabelSection(const std::string& game_mode);

// "JudgeBox<P1|P2>" at the tally's place, or nothing where the layout leaves no room for it.
// Its rows are "Row1" to "Row6", each holding "Label" and "Count".
class JudgmentTally {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys, PlayerNumber pn);

 private:
  struct Facts;
  using Counts = std::array<scene::Text*, 6>;
  // The dark glass with the player's line along its top.
  static void AddBackdrop(scene::Frame& root, const Facts& f);
  // The level framed in the difficulty's colour.
  static void AddLevelBlock(scene::Frame& root, const Facts& f);
  // The wide tally's column: its label, the level block and the difficulty's name, then the
  // divider and the rows' heading.
  static void AddColumn(scene::Frame& root, const Facts& f);
  // The narrow tally's line across the top: the level block and the difficulty's name.
  static void AddTopLine(scene::Frame& root, const Facts& f);
  // The six rows, their counts returned.
  static Counts AddRows(scene::Frame& root, const Facts& f);
  // The counts kept up with the player's judgments, back to 0 when a replay seeks back.
  static void Follow(scene::Frame& root, const Facts& f, const Counts& counts);
};

}  // namespace qlv
