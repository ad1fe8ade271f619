/*
 * Moves choices between the option rows and the selection during one casual visit, with Run as the
 * state shared by the moves. Loading turns the current song's charts and the fixed speeds into
 * choices, stores them in a side's `shown` lists and sets the wheels on a starting entry; saving
 * goes the other way, from a wheel's focus entry to a chart or a speed. Rows and wheel entries
 * count from 1 while arrays and choice positions count from 0, so the helpers convert between
 * them. Closing a folder, cancelling a song and leaving the screen turn input off, and nothing
 * here turns it on again.
 */
#include "songselect/casual_model.hpp"

#include <algorithm>

#include "core/system.hpp"
#include "core/typed_reads.hpp"
#include "players/player_option_rows.hpp"
#include "scene/all.hpp"
#include "songselect/casual_select.hpp"
#include "songselect/chart_window.hpp"

namespace qlv::casual {

namespace {

// "Difficulty_Hard" gives "Hard", the key looked up in the CustomDifficulty strings; a name
// without the prefix passes through unchanged.
std::string DifficultyShortName(const std::string& difficulty) {
  constexpr std::string_view prefix = "Difficulty_";
  return difficulty.starts_with(prefix) ? difficulty.substr(prefix.size()) : difficulty;
}

// Keeps the order of `charts`, so choice i stands for charts[i]. LoadCharts and SaveCharts both
// rely on that match.
std::vector<Choice> ChartChoices(const System& sys, const std::vector<const Steps*>& charts) {
  std::vector<Choice> out;
  for (const Steps* s : charts)
    out.push_back({Str(sys, DifficultyShortName(s->difficulty), "CustomDifficulty"),
                   std::to_string(s->meter)});
  return out;
}

// SaveSpeed uses a choice's position here as its index into kCasualSpeeds, so a choice added,
// removed or moved needs the same change there.
std::vector<Choice> SpeedChoices(const System& sys) {
  return {{Str(sys, "Normal"), ""}, {Str(sys, "MoreSpace"), ""}, {Str(sys, "LessSpace"), ""}};
}

// `row` counts from 1 and `start` from 0. The choices are stored before the wheel is filled, and
// ShownChoice later reads the two together, so they must always change together.
void FillChoices(SideRows& side, int row, std::vector<Choice> choices, std::size_t start) {
  side.shown[static_cast<std::size_t>(row - 1)] = std::move(choices);
  Look::ListWheel& wheel = *side.choices[static_cast<std::size_t>(row - 1)];
  const int n = static_cast<int>(side.shown[static_cast<std::size_t>(row - 1)].size());
  if (n == 0) {
    // Nothing to choose: the row shows nothing.
    for (int s = 1; s <= wheel.count(); ++s) wheel.item_in_slot(s).take(0);
    return;
  }
  // The wheel's entries count from 1: starting position 0 is entry 1.
  wheel.fill(n, static_cast<int>(start) + 1);
}

// The shown choice's position in its row (0-based); nothing when the row has no choices.
std::optional<std::size_t> ShownChoice(const SideRows& side, int row) {
  const auto& shown = side.shown[static_cast<std::size_t>(row - 1)];
  if (shown.empty()) return std::nullopt;
  const int entry = side.choices[static_cast<std::size_t>(row - 1)]->focus_entry();
  // The clamp keeps the result a valid index whatever entry the wheel reports: with 3 choices,
  // entry 5 gives position 2 and entry 0 gives position 0.
  return static_cast<std::size_t>(std::clamp(entry, 1, static_cast<int>(shown.size())) - 1);
}

// Builds the chart list and its labels anew from the current song, then finds the shown choice by
// its two texts instead of trusting its position. Without a match `pick` stays 0, the first chart.
void SaveCharts(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  const SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  const std::vector<const Steps*> charts = CasualCharts(sys);
  const std::vector<Choice> choices = ChartChoices(sys, charts);
  const std::optional<std::size_t> at = ShownChoice(side, 1);
  // Having nothing to pick clears the player's chart, so one from an earlier song doesn't stay
  // selected. It also guards the `charts.size() - 1` below, which would wrap around on an empty
  // list.
  if (!at || charts.empty()) {
    sys.svc.selection.set_current_steps(pn, nullptr);
    return;
  }
  const Choice& shown = side.shown[0][*at];
  std::size_t pick = 0;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i].left == shown.left && choices[i].right == shown.right) {
      pick = i;
      break;
    }
  sys.svc.selection.set_current_steps(pn, charts[std::min(pick, charts.size() - 1)]);
}

// Position 1, "MoreSpace", stores speed 300 as type 'C', the type StartingSpeed looks for when the
// row is loaded again. An empty row leaves the options as they are.
void SaveSpeed(Run& run, PlayerNumber pn) {
  const SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  const std::optional<std::size_t> at = ShownChoice(side, 2);
  if (!at) return;
  const double speed = kCasualSpeeds[*at];
  ChangePlayerOptions(run.sys, pn, [speed](PlayerOptions& p) {
    p.speed_type = 'C';
    p.speed = speed;
  });
}

}  // namespace

// Takes the key before the section, the reverse of the theme's own call, so that the section can
// default to this screen's.
std::string Str(const System& sys, const std::string& key, const std::string& section) {
  return sys.svc.theme.get_string(section, key);
}

std::string Art(const System& sys, const std::string& name) {
  return sys.svc.theme.graphic_path("_Quorlavine/casual/" + name);
}

void Broadcast(System& sys, const std::string& message) {
  sys.svc.messages.broadcast(message);
}

std::vector<PlayerNumber> HumanPlayers(const System& sys) {
  std::vector<PlayerNumber> out;
  for (PlayerNumber pn : kPlayers)
    if (sys.svc.players.is_human_player(pn)) out.push_back(pn);
  return out;
}

// True as well when run.Players is empty, since no player is then found on another row.
bool AllPlayersAreAtLastRow(const Run& run) {
  for (PlayerNumber pn : run.Players)
    if (run.ActiveOptionRow[SideIndex(pn)] != kRowCount) return false;
  return true;
}

// The message carries "Player" only when one is given; a listener has to cope with its absence.
void PlaySFX(System& sys, const std::string& action, std::optional<PlayerNumber> pn) {
  Value params = Value::table();
  params.as_table().set("Action", Value(action));
  if (pn) params.as_table().set("Player", Value(std::string(EngineName(*pn))));
  sys.svc.messages.broadcast("PlaySFX", params);
}

// Shares the `leaving` flag with GoNext: whichever runs first decides the screen, and later calls
// to either do nothing.
void GoTo(Run& run, const std::string& screen) {
  if (run.leaving) return;
  run.leaving = true;
  run.Enabled = false;
  run.sys.svc.screens.go_to(screen);
}

void GoNext(Run& run) {
  if (run.leaving) return;
  run.leaving = true;
  run.Enabled = false;
  run.sys.svc.screens.go_next();
}
// Starts the row near the level the player already has. With charts of meters 3, 5 and 8 and a
// current chart of meter 6, StartingChart gives position 1. A side without a human player, or
// without a chart, is treated as meter 1.
void LoadCharts(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  const std::vector<const Steps*> charts = CasualCharts(sys);
  int meter = 1;
  if (sys.svc.players.is_human_player(pn))
    if (const Steps* current = sys.svc.selection.current_steps(pn)) meter = current->meter;
  FillChoices(run.sides[static_cast<std::size_t>(SideIndex(pn))], 1, ChartChoices(sys, charts),
              StartingChart(charts, meter));
}

void LoadSpeed(Run& run, PlayerNumber pn) {
  System& sys = run.sys;
  FillChoices(run.sides[static_cast<std::size_t>(SideIndex(pn))], 2, SpeedChoices(sys),
              StartingSpeed(sys.svc.options.player_options(pn, ModsLevel::Preferred)));
}

// Row 3 has nothing to store, so saving it is harmless and callers need not check.
void SaveRow(Run& run, PlayerNumber pn, int row) {
  if (row == 1) SaveCharts(run, pn);
  if (row == 2) SaveSpeed(run, pn);
}

// Sends a focus command to all three rows, including those whose state doesn't change. A row
// outside 1 to 3 would leave them all without focus.
void SetActiveRow(Run& run, PlayerNumber pn, int row) {
  SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  run.ActiveOptionRow[static_cast<std::size_t>(SideIndex(pn))] = row;
  for (int r = 1; r <= kRowCount; ++r)
    side.rows[static_cast<std::size_t>(r - 1)]->playcommand(r == row ? "GainFocus" : "LoseFocus");
}

// Loads both sides' rows for the current song, each on its first row.
void InitOptionRowsForSingleSong(Run& run) {
  for (PlayerNumber pn : kPlayers) {
    SetActiveRow(run, pn, 1);
    // The charts come from the current song, so the selection must already hold the new song when
    // this runs.
    LoadCharts(run, pn);
    LoadSpeed(run, pn);
  }
}

void ShowRows(Run& run, PlayerNumber pn) {
  SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
  for (scene::Frame* row : side.rows) row->playcommand("Unhide");
  // Stops before the last row, as only rows 1 and 2 are given choices.
  for (int r = 1; r < kRowCount; ++r)
    side.choice_frames[static_cast<std::size_t>(r - 1)]->playcommand("Unhide");
}

scene::Actor* RowArrow(Run& run, PlayerNumber pn, int row, const char* which) {
  scene::Frame* frame =
      run.sides[static_cast<std::size_t>(SideIndex(pn))].rows[static_cast<std::size_t>(row - 1)];
  return scene::FindPath(frame, std::string("Cursor/") + which);
}

// ---- Focus changes

void DisableInput(Run& run) {
  run.Enabled = false;
}

// Does nothing when the groups already have the focus, so a repeated call neither replays the
// sound nor turns input off.
void CloseCurrentFolder(Run& run) {
  if (run.WheelWithFocus == Focus::Groups) return;
  DisableInput(run);
  run.song_frame->playcommand("Hide");
  run.WheelWithFocus = Focus::Groups;
  run.group_frame->playcommand("Unhide");
  PlaySFX(run.sys, "ChangeGroup");
}

// Resets only the players in run.Players, whereas InitOptionRowsForSingleSong prepares both sides.
// "SingleSongCanceled" goes out before WheelWithFocus changes to the songs.
void CancelSongChoice(Run& run) {
  DisableInput(run);
  for (PlayerNumber pn : run.Players) {
    run.ActiveOptionRow[static_cast<std::size_t>(SideIndex(pn))] = 1;
    SideRows& side = run.sides[static_cast<std::size_t>(SideIndex(pn))];
    // Ends any running tween first, so that it can't go on to overwrite the hidden state set here.
    for (scene::Frame* row : side.rows) row->finishtweening().diffusealpha(0).visible(false);
    for (scene::Frame* choice : side.choice_frames) choice->playcommand("Hide");
    SetActiveRow(run, pn, 1);
  }
  Broadcast(run.sys, "SingleSongCanceled");
  run.WheelWithFocus = Focus::Songs;
  run.song_frame->playcommand("Unhide");
}

// The null entry that closes the folder goes last, so it doesn't shift the songs' 1-based index: 4
// offered songs with the second one current fill 5 entries at entry 2.
void SwitchToSongs(Run& run, const std::string& group) {
  const GroupSongs offered = PruneSongsFromGroup(run.sys, run.setup.test, group);
  run.song_list = offered.songs;
  run.song_list.push_back(nullptr);
  run.songs->fill(static_cast<int>(run.song_list.size()), offered.index);
}
}  // namespace qlv::casual

namespace qlv {

// Rounds the preference just as CasualSongTestFor does, so this row and the song test agree on the
// highest meter.
std::vector<const Steps*> CasualCharts(const System& sys) {
  const int max_meter = static_cast<int>(std::lround(ThemePrefNumber(sys, "CasualMaxMeter")));
  std::vector<const Steps*> out;
  for (const Steps* s : PlayableCharts(sys))
    if (s->meter <= max_meter) out.push_back(s);
  return out;
}

// The strict comparison keeps the first of equal meters: for meters 2, 5, 5, 9 and a limit of 7
// the result is 1. An empty list gives 0, which FillChoices never uses.
std::size_t StartingChart(const std::vector<const Steps*>& charts, int meter) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < charts.size(); ++i)
    if (charts[i]->meter <= meter && (!best || charts[i]->meter > charts[*best]->meter)) best = i;
  return best.value_or(0);
}

// Exact comparison is enough because the speeds are whole numbers that SaveSpeed stores unchanged:
// 'C' with 125 gives 2, 'C' with 250 gives 0.
std::size_t StartingSpeed(const PlayerOptions& options) {
  if (options.speed_type != 'C') return 0;
  for (std::size_t i = 0; i < std::size(kCasualSpeeds); ++i)
    if (options.speed == kCasualSpeeds[i]) return i;
  return 0;
}

// The premium matters only in pay mode outside event mode, as the earlier returns settle the other
// cases. Having no current style refuses the join.
bool AllowLateJoin(const System& sys) {
  const Style* style = sys.svc.style.current_style();
  if (!style || style->name != "single") return false;
  if (sys.svc.machine.is_event_mode()) return true;
  if (sys.svc.machine.coin_mode() != CoinMode::Pay) return true;
  return sys.svc.machine.premium() == Premium::TwoPlayersFor1Credit;
}

}  // namespace qlv
