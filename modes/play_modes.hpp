#pragma once
// The rule book of the play modes: Dance, Battle, Marathon and Survival, with the list that also
// offers the ITL mode, Workout and the Tutorial. It answers which choices the play-mode cards
// show and which is focused, why a choice cannot be played, how many courses of a kind can be
// played and which the course wheel lists, who plays a Battle and how the computer's side is
// set up, what a Battle clears and that a Marathon ends at the first fail.

#include <optional>
#include <string>

#include "modes/context.hpp"
#include "platform/songs.hpp"
#include "platform/types.hpp"

namespace qlv::PlayModes {

bool IsBattle(const ModesContext& cx);
bool IsSurvival(const ModesContext& cx);
// The side the computer plays in a Battle, or nothing.
std::optional<PlayerNumber> Cpu(const ModesContext& cx);
// The courses of that type ("CourseType_Survival") playable now; a count is at most about 1 s
// old.
int CountCourses(const ModesContext& cx, const std::string& course_type);
// The choice names of ScreenSelectPlayMode2, joined with "," and no blanks.
std::string Choices(const ModesContext& cx);
// Why a choice cannot be played here, or nothing.
std::optional<std::string> Unavailable(const ModesContext& cx, const std::string& choice);
// The choice ScreenSelectPlayMode2 opens focused on: the mode played last, while it is there.
std::string Default(const ModesContext& cx);
// Whether the course wheel lists the course.
bool ShowCourse(const ModesContext& cx, const Course& course);
// Battle's opponent: "Player" joins every side (style "versus"); the computer keeps the
// choosing side alone (style "single"), the other side free for the computer.
void ChooseOpponent(const ModesContext& cx, const std::string& choice,
                    std::optional<PlayerNumber> side);
// The computer side's preferred options from the first human player's.
void SetUpCpu(const ModesContext& cx);
// Every battle clear of each human player, at the stage and then the song level, off.
void ClearForBattle(const ModesContext& cx);
// In a Marathon that is not a workout, a failed song ends it.
void FailCourseImmediately(const ModesContext& cx);
// An attack's modifiers as shown: commas become blanks, all in capitals.
std::string AttackName(const std::optional<std::string>& modifiers);

// The modifiers a Battle clears, in this order.
inline constexpr const char* kBattleClears[] = {
    "Boost", "Brake",  "Wave",   "Expand", "Boomerang", "Drunk", "Dizzy", "Flip", "Tornado",
    "Tipsy", "Hidden", "Sudden", "Blink",  "Stealth",   "Dark",  "Blind", "Cover"};

// Defines the play-mode rules over the stock ones and sets the course wheel's filter.
void DefinePlayModes(const ModesContext& cx);
void InstallCourseFilter(const ModesContext& cx);

}  // namespace qlv::PlayModes
