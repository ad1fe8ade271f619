#pragma once
// How screens come and go: the timings, the whole-screen motions, the records one screen leaves
// for the next (which screen ended and whether it went back, the song's card left up, the black
// it ended on), the title logo's two places and how dark each screen wants the shared stage.
//
// The records are one table per system (`Table`, a System part): made on first use and kept
// across a reload, so a game in progress keeps its hand-over. Between two screens the ending
// screen's out or cancel layer calls Leaving first and, where it applies, LeftBlack and
// LeftCard; the beginning screen's in layer then calls TakeBlack and, where it applies,
// TakeCard, and reads `left` or From.
//
// "The screen" of a display object is the root of the tree it is in: the host hangs a screen's
// layers and content under one frame named after the screen (its background stands apart,
// under it, so the menus' stage never fades with a screen).

#include <optional>
#include <string>

namespace qlv {
class System;
}
namespace qlv::scene {
class Actor;
}

namespace qlv::Transitions {

// Seconds, or a zoom fraction.
inline constexpr double InSeconds = 0.3;     // a whole screen's fade in (decelerating)
inline constexpr double OutSeconds = 0.22;   // its fade out (accelerating); the default out's wait
inline constexpr double LogoSeconds = 0.38;  // the title logo's glide (decelerating)
// How long the screen the logo leaves lasts: the next takes over 0.03 s before the glide ends.
inline constexpr double LogoHandover = 0.35;
inline constexpr double Depth = 0.04;  // the zoom change of a whole screen coming or going
inline constexpr double DialogInSeconds = 0.16;
inline constexpr double DialogOutSeconds = 0.14;
// A black hand-over is taken only by a screen beginning less than this after it.
inline constexpr double BlackSeconds = 5;
// How dark the shared stage is behind a screen that does not say.
inline constexpr double DefaultStageDim = 0.45;

struct Left {
  std::string name;   // the screen that last ended (empty when it had none)
  bool back = false;  // whether it went back
};

struct Table {
  Left left;
  std::optional<std::string> card;  // the screen that ended with the song's card up
  std::optional<double> black_at;   // the game clock when a screen last ended on black
};

// The system's table.
Table& Records(System& sys);

// The root of the object's tree; null for null.
scene::Actor* ScreenOf(scene::Actor* object);

// Records `left`: the screen's name (empty without a screen) and whether it went back.
void Leaving(System& sys, const scene::Actor* screen, bool back);
// Whether the screen that last ended had that name.
bool From(System& sys, const std::string& name);
// Whether the screen is the top screen and leaving for its previous screen (a cancel, or a
// Back row that goes to the previous screen).
bool GoingBack(const System& sys, const scene::Actor* screen);
// The same of whatever screen is on top.
bool TopGoingBack(const System& sys);
// Records `card`: the screen that leaves the song's card up (nothing without a screen).
void LeftCard(System& sys, const scene::Actor* screen);
// Whether the screen that last ended left the card up; the record goes either way.
bool TakeCard(System& sys);
// Records that a screen ended on black now.
void LeftBlack(System& sys);
// Whether a screen ended on black less than 5 s ago; the record goes either way.
bool TakeBlack(System& sys);
// Takes the black and, when there was one, records it again now, for the screen after (the
// profile save between the results and song selection); whether there was one.
bool PassBlack(System& sys);

// Puts a screen at zoom z about the screen's centre.
void SizeScreen(const System& sys, scene::Actor& screen, double z);
// The whole-screen entrance: from 1 + Depth when the last screen went back (the player came
// back to this one), else from 1 - Depth, to full size over InSeconds, decelerating, and from
// transparent to opaque unless it begins under black (already opaque, only settling).
void FadeIn(System& sys, scene::Actor& screen, bool under_black);
// The whole-screen exit: to transparent and 1 - Depth going back, else 1 + Depth, over
// OutSeconds, accelerating.
void FadeOut(const System& sys, scene::Actor& screen, bool back);

// The ordinary exit, played by the out layer `layer` of a screen: records the screen as leaving
// (back when it goes to its previous screen), fades the whole screen out and holds the layer
// for OutSeconds.
void GoOut(System& sys, scene::Actor& layer);

// An option row's motions: dealt in one after another from the top, and out.
void OptionRowOn(scene::Actor& row);
void OptionRowOff(const System& sys, scene::Actor& row);
// The wait of a row by its inner frame's height on screen.
double OptionRowDelay(const scene::Actor& row);

// Whether the screen named plays the song at once.
bool ToSong(const std::optional<std::string>& name);

// A dialog popping up and going.
void DialogIn(const System& sys, scene::Actor& screen);
void DialogOut(const System& sys, scene::Actor& screen);

// Where the title logo's centre stands, and its width.
struct LogoPlace {
  double x = 0, y = 0, width = 0;
};
// Big over the stage on PRESS START.
LogoPlace TitleLogo(const System& sys);
// Small in the title menu's header.
LogoPlace HeaderLogo(const System& sys);

// The opacity of the black over the shared stage that the screen of that name wants: its
// "StageDim" (its own or inherited through its "Fallback" screens) as a number, else 0.45.
double StageDim(const System& sys, const std::string& screen);

}  // namespace qlv::Transitions
