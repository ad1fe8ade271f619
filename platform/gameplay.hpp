#pragma once
// The engine's gameplay screen as the system reads and drives it: each player's life meter and
// health, whether the players gave up, failing a player, the play's high score, and the engine's
// judgment messages (the names and parameters below are what the engine broadcasts).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_abilities.hpp"
#include "platform/songs.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {

namespace scene {
class Frame;
}  // namespace scene

// A per-player graphic the engine loads by name into each player's frame ("Player judgment",
// "Player combo"); null when it draws nothing.
using PlayerGraphicFactory = std::function<std::unique_ptr<scene::Frame>(PlayerNumber)>;

enum class HealthState { Hot, Alive, Danger, Dead };

// An attack on a side in a Battle: its modifiers ("1.5x, drunk") and the seconds it has left
// (below 0 once past its end while still listed).
struct ActiveAttack {
  std::string modifiers;
  double seconds_left = 0;
  friend bool operator==(const ActiveAttack&, const ActiveAttack&) = default;
};

// A score the profile already keeps for the song and chart being played.
struct KeptHighScore {
  double percent_dp = 0;  // the share of the dance points, 0 to 1
  int score = 0;          // the Score field (the white count)
};

class Gameplay {
 public:
  virtual ~Gameplay() = default;
  // The player's life, 0 to 1; nothing when the screen has no life meter for the player.
  virtual std::optional<double> life(PlayerNumber pn) const = 0;
  virtual HealthState health(PlayerNumber pn) const = 0;
  // Whether the players gave up the stage; nothing when the engine does not report it.
  virtual std::optional<bool> gave_up() const = 0;
  // Marks the player failed in the stage's statistics.
  virtual void fail_player(PlayerNumber pn) = 0;
  // The Score field of this play's high score, and the player's share of the dance points.
  virtual void set_play_score(PlayerNumber pn, int score) = 0;
  virtual double percent_dance_points(PlayerNumber pn) const = 0;
  // The Score field of the routine's high score (the routine style's stage statistics).
  virtual void set_routine_score(int score) = 0;
  // Whether the player's profile is kept (not a guest), and its scores for the song and the
  // player's current chart.
  virtual bool profile_persistent(PlayerNumber pn) const = 0;
  virtual std::vector<KeptHighScore> high_scores(PlayerNumber pn) const = 0;
  // Registers the graphic loaded under that name into each player's frame while the handle
  // lives (a later registration of the name stands over an earlier one).
  [[nodiscard]] virtual Subscription add_player_graphic(const std::string& name,
                                                        PlayerGraphicFactory factory) = 0;
  // In a course, the song the screen loads next, from the moment the engine announces it
  // (`GameplayMessages::BeforeLoadingNextCourseSong`) until it is the current song; null
  // otherwise.
  virtual const Song* next_course_song() const { return nullptr; }

  // The engine's Battle, in a Battle's stage. GetTugLifePercentP1: player 1's share of the tug
  // of war, 0 to 1; nothing from an engine without it.
  virtual std::optional<double> tug_life_percent_p1() const { return std::nullopt; }
  // Whether the engine has the two operations at all (GetTugLifePercentP1, GetActiveAttacks).
  virtual bool has_tug_life() const { return false; }
  virtual bool has_active_attacks() const { return false; }
  // The side's attack meter: 0 to 3, its whole part the levels filled.
  virtual double attack_level(PlayerNumber /*pn*/) const { return 0; }
  // GetActiveAttacks: the attacks on the side now, the newest first; null from an engine
  // without it.
  virtual const std::vector<ActiveAttack>* active_attacks(PlayerNumber /*pn*/) const {
    return nullptr;
  }
};

// The song on a gameplay screen as the engine plays it, offered by the gameplay screens: its
// pause (the song's position, its music and the judging stand still together and go on from
// where they stopped), backing out and giving up, and the product's additions `CanPause` and
// `SetTouchBackPauses`, which a build may lack (`offers`).
class PlayingScreen {
 public:
  virtual ~PlayingScreen() = default;
  // Whether this build has the operation of that name ("CanPause", "SetTouchBackPauses").
  virtual bool offers(std::string_view operation) const = 0;
  // Whether the song may be paused on this screen now.
  virtual bool CanPause() const = 0;
  // From now on a tap of the engine's touch Back pauses the song instead of leaving it; the
  // tap also reaches the screen's input callbacks as a first press of Back.
  virtual void SetTouchBackPauses(bool on) = 0;
  // Pauses (true) or resumes (false) the song; each change sends `GameplayMessages::Paused`.
  // Nothing happens on a screen that cannot pause, is leaving, or is already so.
  virtual void PauseGame(bool pause) = 0;
  virtual bool IsPaused() const = 0;
  // Abandons the song: the screen goes back to the screen before it, with no results.
  virtual void BackOut() = 0;
  // Ends the song now as a give-up: the players gave up, and the screen goes on to its results.
  virtual void GiveUp() = 0;
};
QLV_SCREEN_ABILITY(PlayingScreen, Playing);

// The names of the per-player graphics.
namespace PlayerGraphics {
inline constexpr std::string_view Judgment = "Player judgment";
inline constexpr std::string_view Combo = "Player combo";
inline constexpr std::string_view HoldJudgment = "HoldJudgment label 1x2";
}  // namespace PlayerGraphics

// The command a player's note field (the child "NoteField" of the player's frame) takes to play
// a column's hit explosion, as the noteskin draws it: {Column (from 1), TapNoteScore, Bright}.
// The field takes it as its own handler of that name (scene::Actor::run_handler).
namespace NoteFieldCommands {
inline constexpr std::string_view Explosion = "Explosion";
// The field's beat bars: {On, Measure, Quarter, Eighth, Sixteenth}, the alphas of the lines
// across the field at each measure, quarter, eighth and sixteenth note.
inline constexpr std::string_view BeatBars = "SetBeatBars";
}  // namespace NoteFieldCommands

// The engine's messages during a song.
namespace GameplayMessages {
// {Player, TapNoteScore, HoldNoteScore, TapNoteOffset, Early, EarlyTapNoteScore, FirstTrack,
//  Notes {[column] = {TapNoteType, TapNoteScore, Held}}, IsReplaySeeking}
inline constexpr std::string_view Judgment = "Judgment";
// {Player, TapNoteScore, Column (from 0), TapNoteOffset}
inline constexpr std::string_view EarlyHit = "EarlyHit";
// {PlayerNumber, HealthState}
inline constexpr std::string_view HealthStateChanged = "HealthStateChanged";
// {Player, Life}; from a time life meter (a Survival course) also {Difference} (the seconds
// gained, or lost below 0) and, when a judgment made the change, {TapNoteScore} or
// {HoldNoteScore}.
inline constexpr std::string_view LifeChanged = "LifeChanged";
// The combo command played on each player's combo graphic:
// {Player, Combo or Misses, FullComboW1..FullComboW4 (true when present)}
inline constexpr std::string_view Combo = "Combo";
inline constexpr std::string_view HundredMilestone = "HundredMilestone";
inline constexpr std::string_view ThousandMilestone = "ThousandMilestone";
inline constexpr std::string_view ReplayReset = "ReplayReset";
// {Seconds}: a replay has judged its way to a new moment without drawing.
inline constexpr std::string_view ReplaySeek = "ReplaySeek";
// In a Battle, {Player: the side the attack lands on, Attacker: the side that launched it,
//  Modifiers, Level: the meter level it was launched from, 1 to 3}.
inline constexpr std::string_view AttackLaunched = "AttackLaunched";
// {Player}: Start pressed during a song on a side that is not joined.
inline constexpr std::string_view LateJoinRequested = "LateJoinRequested";
// In a course, between two songs (no parameters): the next song is about to load (its song is
// `Gameplay::next_course_song`), then, once it is the current song, the current song changed.
inline constexpr std::string_view BeforeLoadingNextCourseSong = "BeforeLoadingNextCourseSong";
inline constexpr std::string_view CurrentSongChanged = "CurrentSongChanged";
// {Paused}: the song was paused (true) or goes on again (false).
inline constexpr std::string_view Paused = "Paused";
}  // namespace GameplayMessages

// The commands the engine plays on the gameplay screen's next-course-song layer
// (`ScreenLayer::NextCourseSong`) between two songs of a course: as the change starts (the
// next song loads once the layer's tweens are over), and once the next song is ready.
namespace CourseSongCommands {
inline constexpr std::string_view ChangeIn = "ChangeCourseSongIn";
inline constexpr std::string_view ChangeOut = "ChangeCourseSongOut";
}  // namespace CourseSongCommands

}  // namespace qlv
