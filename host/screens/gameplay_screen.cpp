#include "host/screens/gameplay_screen.hpp"

#include "host/game_state.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/song_select_screen.hpp"
#include "host/screens/stand_in_look.hpp"
#include "host/scripting.hpp"

#include <algorithm>
#include <cstdio>

namespace qlv::host {

void GameplayScreen::begin() {
  HostGameState& game = manager_.game();
  const Song* song = game.current_song();
  const double played = game.song_options(ModsLevel::Current).music_rate;
  const double rate = played > 0 ? played : 1.0;
  length_ = song ? song->music_length / rate : 0.0;
  for (PlayerNumber pn : kPlayers)
    if (game.is_side_joined(pn)) add_child("Player" + std::string(ShortName(pn)));
}

namespace {

// "1:05".
std::string MinutesAndSeconds(double seconds) {
  const int whole = static_cast<int>(std::max(0.0, seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

void GameplayScreen::build(scene::Frame& content, double w, double h) {
  content.add(StandInBarTrack(w, h));
  progress_ = &content.add(StandInBarFill(w, h));
}

std::vector<std::string> GameplayScreen::details() const {
  const Song* song = manager_.game().current_song();
  if (!song) return {"No song"};
  std::vector<std::string> lines{song->title, MinutesAndSeconds(std::min(elapsed(), length_)) +
                                                  " / " + MinutesAndSeconds(length_)};
  for (std::string& line : ChartLines(manager_.game())) lines.push_back(std::move(line));
  return lines;
}

void GameplayScreen::update(double dt) {
  HostScreen::update(dt);
  if (progress_ && length_ > 0) progress_->cropright(1 - std::min(elapsed() / length_, 1.0));
  if (done_ || elapsed() + 1e-9 < length_) return;
  done_ = true;
  finish();
  manager_.go_next();
}

void GameplayScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Back") manager_.go_back();
}

void GameplayScreen::finish() {
  HostGameState& game = manager_.game();
  for (PlayerNumber pn : kPlayers) {
    if (!game.is_side_joined(pn)) continue;
    PlayerStageStats stats;
    if (auto scripted = manager_.scripting().take_judgments(pn)) {
      stats = *scripted;
    } else if (const Steps* st = game.current_steps(pn)) {
      stats.tap_note_scores["W1"] = static_cast<int>(st->radar.taps_and_holds);
      stats.radar_actual_holds = st->radar.holds;
      stats.radar_actual_rolls = st->radar.rolls;
      stats.radar_actual_mines = st->radar.mines;
    }
    if (manager_.scripting().take_fail(pn)) stats.failed = true;
    game.mutable_stage_stats(pn) = stats;
  }
  game.end_stage();
}

}  // namespace qlv::host
