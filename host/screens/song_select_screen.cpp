#include "host/screens/song_select_screen.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/scripting.hpp"
#include "host/song_library.hpp"

namespace qlv::host {
namespace {

bool SameDifficulty(const std::string& chart, const std::string& wanted) {
  return chart == wanted || chart == "Difficulty_" + wanted;
}

std::string Capitalized(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

std::string StepsTypeOf(const std::string& game, const Style& style) {
  std::string s = style.name == "versus" ? "single" : style.name;
  if (game.empty() || s.empty()) return {};
  return "StepsType_" + Capitalized(game) + "_" + Capitalized(s);
}

void SongSelectScreen::begin() {
  HostGameState& game = manager_.game();
  const auto& songs = manager_.songs().songs();
  const Song* song = nullptr;
  std::optional<std::string> difficulty;
  if (auto pre = manager_.scripting().take_preselection()) {
    song = manager_.songs().find(pre->song_dir);
    difficulty = pre->difficulty;
    if (!song) manager_.log().error("No song \"" + pre->song_dir + "\" to preselect");
  }
  if (!song && !songs.empty())
    song = songs[static_cast<std::size_t>(manager_.scripting().next_round_robin()) % songs.size()];
  game.set_current_song(song);
  if (!song) return;
  // Charts of the current style first; any chart when the song has none of that type.
  std::vector<const Steps*> charts;
  std::string type = game.current_style() && game.current_game()
                         ? StepsTypeOf(*game.current_game(), *game.current_style())
                         : std::string();
  for (const Steps& st : song->steps)
    if (st.steps_type == type) charts.push_back(&st);
  if (charts.empty())
    for (const Steps& st : song->steps) charts.push_back(&st);
  const Steps* chosen = charts.empty() ? nullptr : charts.front();
  if (difficulty) {
    auto it = std::find_if(charts.begin(), charts.end(), [&](const Steps* st) {
      return SameDifficulty(st->difficulty, *difficulty);
    });
    if (it != charts.end()) chosen = *it;
  }
  for (PlayerNumber pn : kPlayers)
    if (game.is_player_enabled(pn)) game.set_current_steps(pn, chosen);
}

std::vector<std::string> SongSelectScreen::details() const {
  HostGameState& game = manager_.game();
  const Song* song = game.current_song();
  if (!song) return {"No songs"};
  std::vector<std::string> lines{song->title, song->artist.empty() ? song->group : song->artist};
  for (std::string& line : ChartLines(game)) lines.push_back(std::move(line));
  if (going_to_options_) lines.push_back("Player options next");
  return lines;
}

std::vector<std::string> ChartLines(HostGameState& game) {
  std::vector<std::string> lines;
  for (PlayerNumber pn : kPlayers) {
    const Steps* steps = game.current_steps(pn);
    if (!steps || !game.is_player_enabled(pn)) continue;
    std::string difficulty = steps->difficulty;
    if (difficulty.starts_with("Difficulty_")) difficulty.erase(0, 11);
    lines.push_back(std::string(ShortName(pn)) + ": " + difficulty + " " +
                    std::to_string(steps->meter));
  }
  return lines;
}

void SongSelectScreen::press(PlayerNumber pn, const std::string& button) {
  if (button == "Select") {
    select_held_ = true;
    return;
  }
  if (button == "Start" && select_held_) going_to_options_ = true;
  HostScreen::press(pn, button);
}

}  // namespace qlv::host
