#include "host/screens/song_select_screen.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/music_wheel.hpp"
#include "host/scripting.hpp"
#include "host/song_library.hpp"

namespace qlv::host {
namespace {

bool SameDifficulty(const std::string& chart, const std::string& wanted) {
  return chart == wanted || chart == "Difficulty_" + wanted;
}

}  // namespace

SongSelectScreen::SongSelectScreen(std::string name, HostScreenManager& manager)
    : HostScreen(std::move(name), manager), view_(manager.wheel(), manager.game()) {}

SongSelectScreen::~SongSelectScreen() {
  manager_.wheel().forget(this);
}

void SongSelectScreen::begin() {
  HostMusicWheel& wheel = manager_.wheel();
  const auto& songs = manager_.songs().songs();
  const Song* song = nullptr;
  std::optional<std::string> difficulty;
  if (auto pre = manager_.scripting().take_preselection()) {
    song = manager_.songs().find(pre->song_dir);
    difficulty = pre->difficulty;
    if (!song) manager_.log().error("No song \"" + pre->song_dir + "\" to preselect");
  }
  if (!wheel.preferred_song() && !song && !songs.empty())
    song = songs[static_cast<std::size_t>(manager_.scripting().next_round_robin()) % songs.size()];
  wheel.forget(this);
  wheel.rebuild(song);
  // A scripted song the wheel does not list (no chart of the style) is still the one played.
  if (wheel.chosen_song() || !song) song = wheel.chosen_song();
  manager_.game().set_current_song(song);
  take_chosen_song(difficulty);
  wheel.on_change(this, [this] {
    if (manager_.wheel().chosen_song())
      manager_.game().set_current_song(manager_.wheel().chosen_song());
    take_chosen_song();
    view_.refresh();
  });
}

void SongSelectScreen::take_chosen_song(std::optional<std::string> difficulty) {
  HostGameState& game = manager_.game();
  const Song* song = game.current_song();
  if (!song) return;
  // Charts of the current style first; any chart when the song has none of that type.
  std::vector<const Steps*> charts;
  const std::string type = CurrentStepsType(game);
  for (const Steps& st : song->steps)
    if (st.steps_type == type) charts.push_back(&st);
  if (charts.empty())
    for (const Steps& st : song->steps) charts.push_back(&st);
  for (PlayerNumber pn : kPlayers) {
    if (!game.is_player_enabled(pn)) continue;
    std::optional<std::string> wanted = difficulty;
    if (!wanted && game.current_steps(pn)) wanted = game.current_steps(pn)->difficulty;
    const Steps* chosen = charts.empty() ? nullptr : charts.front();
    if (wanted) {
      auto it = std::find_if(charts.begin(), charts.end(), [&](const Steps* st) {
        return SameDifficulty(st->difficulty, *wanted);
      });
      if (it != charts.end()) chosen = *it;
    }
    game.set_current_steps(pn, chosen);
  }
}

void SongSelectScreen::build(scene::Frame& content, double w, double h) {
  // The stand-in's texts keep to the left, out of the wheel's way.
  for (const char* name : {"Title", "Hint", "Details"})
    if (scene::Actor* text = content.child(name)) text->x(w * 0.25).zoom(0.55);
  view_.build(content, w, h);
}

void SongSelectScreen::update(double dt) {
  HostMusicWheel& wheel = manager_.wheel();
  const bool spinning = wheel.is_locked() && wheel.chosen_song() && !manager_.is_leaving();
  wheel.update(dt);
  if (spinning && !wheel.is_locked()) choose();  // the roulette came to rest
  HostScreen::update(dt);
}

void SongSelectScreen::choose() {
  HostMusicWheel& wheel = manager_.wheel();
  if (wheel.rows().empty() || wheel.choose()) {
    if (wheel.chosen_song()) wheel.record_play(wheel.chosen_song());
    manager_.go_next();
  }
  view_.refresh();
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
  if (button == "MenuLeft" || button == "MenuUp" || button == "MenuRight" || button == "MenuDown") {
    manager_.wheel().move(button == "MenuLeft" || button == "MenuUp" ? -1 : 1);
    return;
  }
  if (button == "Start") return choose();
  HostScreen::press(pn, button);
}

}  // namespace qlv::host
