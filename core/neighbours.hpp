#pragma once
// What the theme core uses of later subsystems, as overridable entries of the product's
// namespace table. Each starts with the least behaviour the core needs; the subsystem that
// owns it replaces the entry when it is built.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

class System;

struct Qlv {
  struct {
    std::function<bool()> On;
    std::function<std::string()> Prepare;
  } Tutorial;
  struct {
    std::function<bool()> On;
    std::function<std::string()> AfterResults;
  } Workout;
  struct {
    std::function<int()> MostStagesLeft;
    std::function<std::vector<PlayerNumber>()> Finished;
    std::function<bool()> LetFinishedGo;
    std::function<void()> Forget;
  } LateJoin;
  struct {
    std::function<std::optional<std::string>(const std::string& choice)> Unavailable;
  } PlayModes;
  // The screen the song-reading screen goes on to.
  std::optional<std::string> ReloadThen;
};

// Installs the play modes' tutorial, workout and late-join entries.
void InstallPlayModeServices(System& sys);

// The results' bookkeeping the flow relies on: as a stage's results screen is left, the
// stage's song and music rate are stored at index PlayedThisGame + 1 and PlayedThisGame
// advances by one.
void InstallStageResultsBookkeeping(System& sys);

// One player option row as the option screens take it.
struct OptionRowDefinition {
  std::string Name;
  std::vector<std::string> Choices;
  // Marks the player's current choice in `list` and returns it.
  std::function<std::vector<bool>(std::vector<bool> list, PlayerNumber pn)> LoadSelections;
};

// The player option row of that name; nothing when no row has it.
std::optional<OptionRowDefinition> CustomOptionRow(System& sys, const std::string& name);

// The avatar picture of the profile in a player's slot, or nothing.
std::optional<std::string> GetPlayerAvatarPath(const System& sys, PlayerNumber pn);

}  // namespace qlv
