#pragma once
// The Tutorial: one fixed training song on its Beginner chart, played for the players who joined
// while a timed script says what to do. It costs the game nothing: each player gets back the
// stages they had before it, and a game outside event mode plays it in a temporary event mode.
// Its shown texts are the language strings of section "QLVTutorial".

#include <optional>
#include <string>
#include <vector>

#include "modes/context.hpp"
#include "platform/songs.hpp"

namespace qlv::Tutorial {

// The training song's group and folder as the song library finds it.
inline constexpr const char* kSongPath = "Ze Zav Oridov/Training1";

// One event of the timeline. `kind` is one of "say", "floor", "flash", "center", "point",
// "life", "judgments", "veil", "dark".
struct TutorialEvent {
  std::string kind;
  double beat = 0;                  // all but dark: the song beat the event is anchored on
  double at = 0;                    // all but dark: seconds after that beat's time
  double seconds = 0;               // dark only: seconds from the time of beat 0
  double length = 0;                // say, flash, center, point, veil, dark
  std::string key;                  // say: the line's string key in "QLVTutorial"
  int row = 1;                      // say: 1 to 3, the line's place among lines said together
  bool shown = false;               // floor, judgments
  std::vector<std::string> panels;  // flash, dark: "Left", "Down", "Up", "Right"
  std::string what;                 // point: "targets", "now", "judgments", "life", "progress"
  std::optional<double> level;      // life: 0 to 1; nothing gives each player's own life back
};

// The training song, when it has a dance-single Beginner chart and no one has it locked away.
const Song* TrainingSong(const ModesContext& cx);
// The first dance-single Beginner chart of the song; null without one.
const Steps* BeginnerChart(const Song& song);
// Why the Tutorial cannot be played here ("NeedsDance", "NeedsPack"), or nothing.
std::optional<std::string> Unavailable(const ModesContext& cx);
bool On(const ModesContext& cx);
// The Tutorial choice's game command.
std::string Choice(const ModesContext& cx);
// After the profiles load: the song and charts set, the stages kept, the temporary event mode
// on; answers the next screen.
std::string Prepare(const ModesContext& cx);
// As a gameplay screen comes on, in the Tutorial: each human player's stage-level options
// become the fixed lesson options, keeping the noteskin and Mini.
void SetUpGameplay(const ModesContext& cx);
// As the play-mode cards load: the stages kept are given back and the temporary event mode
// ends. Safe on every load.
void Return(const ModesContext& cx);
// The stage-level options of the lesson for a noteskin and a Mini in percent: the noteskin, a
// C-mod of 150, Overhead, no failing and the Mini to the whole percent; everything else the
// engine's own defaults.
PlayerOptions LessonOptions(const std::string& noteskin, double mini_percent);

// The timeline, built once.
const std::vector<TutorialEvent>& Script();

// Defines the Tutorial's functions over the stock ones.
void DefineTutorial(const ModesContext& cx);

}  // namespace qlv::Tutorial
