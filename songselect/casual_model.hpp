#pragma once
// Casual selection's model: what one visit keeps (`Run`: the setup, the wheels, the song list,
// each side's rows and where each player stands) and the moves the input and the timer make on
// it (the option rows loaded and saved, the focus moved between groups, songs and rows).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_names.hpp"
#include "look/list_wheel.hpp"
#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "scene/frame.hpp"
#include "scene/text.hpp"
#include "songselect/casual_setup.hpp"

namespace qlv {
class System;
}

namespace qlv::casual {

inline constexpr const char* kScreen = kScreenSelectMusicCasual;
inline constexpr const char* kSection = kScreenSelectMusicCasual;
inline constexpr int kGroupItems = 15, kSongItems = 12, kRowCount = 3, kChoiceItems = 3;

enum class Focus { Groups, Songs, Options };

// A string of the screen's section (or another) in the current language.
std::string Str(const System& sys, const std::string& key, const std::string& section = kSection);
// The path of one of the screen's pictures.
std::string Art(const System& sys, const std::string& name);
void Broadcast(System& sys, const std::string& message);
inline int SideIndex(PlayerNumber pn) {
  return pn == PlayerNumber::P1 ? 0 : 1;
}

// One choice of an option row: its words on the left and on the right of the box.
struct Choice {
  std::string left, right;
};

// One side's rows: the rows wheel's three row frames and each row's choice wheel.
struct SideRows {
  scene::Frame* wheel = nullptr;
  std::array<scene::Frame*, kRowCount> rows{};
  std::array<std::unique_ptr<Look::ListWheel>, kRowCount> choices;
  std::array<scene::Frame*, kRowCount> choice_frames{};
  std::array<std::vector<Choice>, kRowCount> shown;
};

// What one visit of the screen keeps.
struct Run {
  explicit Run(System& s) : sys(s) {}
  System& sys;
  CasualSetup setup;
  double w = 854, h = 480;
  std::unique_ptr<Look::ListWheel> groups, songs;
  std::vector<const Song*> song_list;  // a null entry is the close-this-folder entry
  std::array<SideRows, 2> sides;
  scene::Frame* group_frame = nullptr;
  scene::Frame* song_frame = nullptr;
  scene::Frame* band = nullptr;
  scene::Actor* input_clock = nullptr;
  std::array<scene::Text*, 2> late_join{};
  // The input controller.
  bool Enabled = false;
  Focus WheelWithFocus = Focus::Songs;
  std::vector<PlayerNumber> Players;
  std::array<int, 2> ActiveOptionRow{1, 1};
  bool leaving = false;
  Subscription input;

  SideRows& side(PlayerNumber pn) { return sides[static_cast<std::size_t>(SideIndex(pn))]; }
};

std::vector<PlayerNumber> HumanPlayers(const System& sys);
bool AllPlayersAreAtLastRow(const Run& run);
void PlaySFX(System& sys, const std::string& action, std::optional<PlayerNumber> pn = {});
// Leaves for `screen` (or the next screen), once.
void GoTo(Run& run, const std::string& screen);
void GoNext(Run& run);

// ---- The option rows
void LoadCharts(Run& run, PlayerNumber pn);
void LoadSpeed(Run& run, PlayerNumber pn);
// Rows 1 and 2 write their shown choice to the player's chart and speed.
void SaveRow(Run& run, PlayerNumber pn, int row);
void SetActiveRow(Run& run, PlayerNumber pn, int row);
// Loads both sides' rows for the current song, each on its first row.
void InitOptionRowsForSingleSong(Run& run);
void ShowRows(Run& run, PlayerNumber pn);
scene::Actor* RowArrow(Run& run, PlayerNumber pn, int row, const char* which);

// ---- Focus changes
void DisableInput(Run& run);
void CloseCurrentFolder(Run& run);
void CancelSongChoice(Run& run);
void SwitchToSongs(Run& run, const std::string& group);

}  // namespace qlv::casual
