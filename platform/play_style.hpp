#pragma once
// The current game, its style and the play mode.

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

class PlayStyle {
 public:
  virtual ~PlayStyle() = default;
  virtual std::optional<std::string> current_game() const = 0;  // "dance", "pump", ...
  virtual const Style* current_style() const = 0;
  virtual bool set_style(const std::string& name) = 0;
  virtual PlayMode play_mode() const = 0;
  virtual void set_play_mode(PlayMode mode) = 0;
  virtual bool is_course_mode() const = 0;
  // Carries out a game command for the game: parts joined by ";", each a verb and its
  // arguments split by ",": "playmode,Nonstop" (the play mode; course mode with it for
  // Nonstop, Oni and Endless), "style,versus", "setenv,QLVMode,Workout" (the environment
  // table). "name," names the choice and "screen," is the choice screen's to follow; parts of
  // another kind are left out.
  virtual void apply_game_command(const std::string& command) = 0;
  // Changes the play mode (Nonstop, Oni and Endless play courses, with course mode); false when
  // the engine cannot.
  virtual bool change_play_mode(PlayMode /*mode*/) { return false; }
  // The styles of the current game, in the engine's order; empty without a game.
  virtual std::vector<Style> game_styles() const { return {}; }
};

// "StepsType_Dance_Single" for dance single (and versus), ...; empty without a style.
std::string StepsTypeOf(const std::string& game, const Style& style);
// The names of a player's columns in a game's style, in order ("Left", "Down", "Up", "Right" in
// dance single; a double style's two pads one after the other).
std::vector<std::string> StyleColumnNames(const std::string& game, const Style& style);

// Each of a player's columns' X offset from the middle of the note field, left to right, as
// the engine places player 1's: the field's width per player shared out evenly, centred.
std::vector<double> StyleColumnOffsets(const Style& style);

// The steps type of the current style; empty without a game or a style.
std::string CurrentStepsType(const PlayStyle& style);

}  // namespace qlv
