#pragma once
// What the results ask of later subsystems, as overridable functions defined here as their
// absence; the subsystem that owns each defines it over this.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/later_subsystems.hpp"
#include "core/overridable.hpp"
#include "platform/types.hpp"

namespace qlv::fn::Intro {
// Whether the gameplay stage has just taken its bow (it called out CLEARED or FAILED itself).
inline constexpr Overridable<bool()> JustBowed{"QLV.Intro.JustBowed"};
}  // namespace qlv::fn::Intro

namespace qlv::fn::Workout {
// The calories of the stage just played.
inline constexpr Overridable<double(PlayerNumber)> StageCalories{"QLV.Workout.StageCalories"};
// The calories and seconds of the stages played since the workout began, with the current
// stage's when `playing`.
inline constexpr Overridable<double(PlayerNumber, bool playing)> SessionCalories{
    "QLV.Workout.SessionCalories"};
inline constexpr Overridable<double(bool playing)> SessionSeconds{"QLV.Workout.SessionSeconds"};
// The goal in words ("%d Cal", "%d Min" or the "NoGoal" string).
inline constexpr Overridable<std::string(PlayerNumber)> GoalText{"QLV.Workout.GoalText"};
}  // namespace qlv::fn::Workout

namespace qlv::fn::Account {
// Where the player's last song went, as the online account words it: the online pane's lines
// and the footer's one line. Stock: nothing to say.
inline constexpr Overridable<std::vector<std::string>(PlayerNumber)> SongLines{"QLV.SongLines"};
inline constexpr Overridable<std::string(PlayerNumber)> SongSummary{"QLV.SongSummary"};
}  // namespace qlv::fn::Account

namespace qlv::fn::ITL {
// After a song: records the player's result into their outside event's file (the rankings'
// rules decide whether it counts); recording the same result again leaves the file as it was.
inline constexpr Overridable<void(PlayerNumber)> Record{"QLV.ITL.Record"};
// Puts a player the event moved from a C-mod to the M-mod of that speed back on the C-mod, once.
inline constexpr Overridable<void(PlayerNumber)> RestoreSpeed{"QLV.ITL.RestoreSpeed"};
// Marks the songs the player's completed quests unlocked in their event file.
inline constexpr Overridable<void(PlayerNumber)> TakeUnlocks{"QLV.ITL.TakeUnlocks"};
}  // namespace qlv::fn::ITL

namespace qlv::fn::MoneyMatch {
// As a song's results screen opens: one more of the match played here is over, then the plays
// that were never sent (autoplay, a disqualified play) are told as not counting.
inline constexpr Overridable<void()> SongOver{"QLV.MoneyMatch.SongOver"};
inline constexpr Overridable<void()> SeeSkipped{"QLV.MoneyMatch.SeeSkipped"};
}  // namespace qlv::fn::MoneyMatch

namespace qlv {
struct MultiplayerStanding;
}

namespace qlv::fn::Together {
// How a standing of a song played together is named: the name, and a suffix that stays whole
// when the name is shortened. Stock: the entry's name when it has one, else its device and a
// space followed by its slot. A theme names them its own way by defining it again; the money
// match names its two players over it while in its room.
inline constexpr Overridable<std::pair<std::string, std::string>(const MultiplayerStanding&)>
    PlayerName{"MultiplayerPlayerName"};
}  // namespace qlv::fn::Together

namespace qlv::scene {
class Frame;
}

namespace qlv::fn::TestPad {
// One player's test pad (`_modules/TestInput Pad`) without its menu buttons and label, at the
// pad's own units; null while the operator's tools, which draw it, are absent.
inline constexpr Overridable<std::unique_ptr<scene::Frame>(PlayerNumber)> Make{"QLV.TestInputPad"};
}  // namespace qlv::fn::TestPad

namespace qlv {
struct ResultsContext;

// max(0, floor(seconds)) as "%d:%02d:%02d" from an hour on, else "%d:%02d".
std::string WorkoutClock(double seconds);

// Defines the stock answers.
void DefineResultsLaterSubsystems(const ResultsContext& cx);
}  // namespace qlv
