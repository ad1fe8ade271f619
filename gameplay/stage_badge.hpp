#pragma once
// The badge in the middle of the top of the gameplay screen, between the players' plates, in
// landscape only: its upper line says which stage this is, how far through a course play has
// come or which mode is played; its lower line how the game is played (the style, Battle,
// Survival, a Workout or a money match). It is as tall as the plates.

#include <memory>
#include <optional>
#include <string>

#include "look/money_words.hpp"
#include "scene/frame.hpp"

namespace qlv {

class System;

// What the badge's two lines are worked out from.
struct BadgeFacts {
  bool course = false;
  bool endless = false;   // a course that draws more songs as it goes
  int course_song = 1;    // the course entry being played, from 1
  int trail_entries = 0;  // the master player's course trail's entries
  bool tutorial = false, workout = false;
  bool battle = false, survival = false;
  // A money match played here: its song and count, and whether the match's view exists.
  std::optional<MoneyMatch::SongCount> match;
  bool match_current = false;
  std::string stage_text;  // song selection's header's stage text
  std::string style;       // the current style's name ("single"); empty without a style
};
BadgeFacts BadgeFactsOf(System& sys);

// The upper and lower lines, with the language strings of the system's theme.
std::string BadgeStageLine(const System& sys, const BadgeFacts& facts);
std::string BadgeStyleLine(const System& sys, const BadgeFacts& facts);

inline constexpr double kBadgeWidth = 176;

// "StageBadge" at the top of the screen's middle, with the glowing "Stage" line and the
// "Style" line; nothing in portrait.
class StageBadge {
 public:
  static std::unique_ptr<scene::Frame> Make(System& sys);

 private:
  struct Facts;
  // The dark glass with its line along the foot.
  static void AddBackdrop(scene::Frame& root, const Facts& f);
  // The two lines; the upper one set again at a course's next song.
  static void AddLines(scene::Frame& root, const Facts& f);
};

}  // namespace qlv
