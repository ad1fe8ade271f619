#include "host/screens/song_select_screen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/screens/music_wheel.hpp"
#include "host/scripting.hpp"
#include "host/songs/courses.hpp"
#include "host/songs/song_library.hpp"
#include "host/text/text_util.hpp"

namespace qlv::host {
namespace {

constexpr double kSampleDelay = 0.25;  // the wheel's rest before the sample starts

bool SameDifficulty(const std::string& chart, const std::string& wanted) {
  return chart == wanted || chart == "Difficulty_" + wanted;
}

// The song's banner, covering the banner's box and cropped, as the engine's banner is drawn.
void LoadBanner(scene::Sprite& banner, const Song* song) {
  banner.load(song ? song->banner.str() : std::string());
  banner.cropto(418, 164);
}

}  // namespace

SongSelectScreen::SongSelectScreen(std::string name, Parts parts)
    : HostScreen(std::move(name), parts.screen), parts_(parts), view_(parts.wheel, parts.game) {
  offer<SongSelectionScreen>(*this);
}

SongSelectScreen::~SongSelectScreen() {
  parts_.wheel.forget(this);
}

void SongSelectScreen::begin() {
  codes_.read([this](const std::string& key) { return manager_.metric_text(screen_name(), key); });
  if (const std::optional<std::string> sort = manager_.metric_text(screen_name(), "SortMessage"))
    sort_message_ = messages_.subscribe(*sort, [this](const Value& params) {
      const std::optional<WheelSort> order = WheelSortNamed(params.get("order").to_plain_text());
      if (order && parts_.wheel.change_sort(*order)) view_.refresh();
    });
  HostMusicWheel& wheel = parts_.wheel;
  const auto& songs = parts_.songs.songs();
  const Song* song = nullptr;
  std::optional<std::string> difficulty;
  if (auto pre = parts_.scripting.take_preselection()) {
    song = parts_.songs.find(pre->song_dir);
    difficulty = pre->difficulty;
    if (!song) parts_.log.error("No song \"" + pre->song_dir + "\" to preselect");
  }
  const bool course_mode = parts_.game.is_course_mode();
  // In course mode the scripted course starts here: its first song is the one chosen.
  if (course_mode)
    if (std::optional<HostCourse> course = parts_.scripting.take_course())
      if (StartCourse(parts_.game, parts_.songs, *course, parts_.log))
        song = parts_.game.current_song();
  if (!wheel.preferred_song() && !song && !songs.empty())
    song = songs[static_cast<std::size_t>(parts_.scripting.next_round_robin()) % songs.size()];
  // The wheel is this screen's from now on: the last screen's handler hears no rebuild.
  wheel.on_change(this, nullptr);
  wheel.rebuild(song);
  if (course_mode) {
    // The wheel opens on the course being played (one it does not list is still the one
    // played); before any, the course it is on is played.
    if (const Course* current = parts_.game.current_course())
      wheel.select_course(current->name);
    else
      take_chosen_course();
  } else {
    // A scripted song the wheel does not list (no chart of the style) is still the one played.
    if (wheel.chosen_song() || !song) song = wheel.chosen_song();
    parts_.game.set_current_song(song);
    take_chosen_song(difficulty);
  }
  for (PlayerNumber pn : kPlayers)
    joined_[static_cast<std::size_t>(pn)] = parts_.game.is_side_joined(pn);
  wheel.on_change(this, [this] {
    if (parts_.game.is_course_mode()) {
      take_chosen_course();
    } else {
      // On a group's row or another kind there is no current song.
      parts_.game.set_current_song(parts_.wheel.chosen_song());
      take_chosen_song(std::nullopt, true);
    }
    view_.refresh();
    announce(true);
  });
  announce();
}

void SongSelectScreen::take_chosen_course() {
  const HostCourse* course = parts_.wheel.chosen_course();
  const Course* current = parts_.game.current_course();
  if (!course || (current && course->name == current->name)) return;
  if (StartCourse(parts_.game, parts_.songs, *course, parts_.log)) course_changed_ = true;
}

std::vector<const Steps*> StyleCharts(const HostGameState& game, const Song& song) {
  std::vector<const Steps*> charts;
  const std::string type = CurrentStepsType(game);
  for (const Steps& st : song.steps)
    if (st.steps_type == type) charts.push_back(&st);
  if (charts.empty())
    for (const Steps& st : song.steps) charts.push_back(&st);
  return charts;
}

void SongSelectScreen::take_chosen_song(std::optional<std::string> difficulty, bool reached) {
  HostGameState& game = parts_.game;
  const Song* song = game.current_song();
  if (!song) {
    for (PlayerNumber pn : kPlayers) game.set_current_steps(pn, nullptr);
    return;
  }
  const std::vector<const Steps*> charts = StyleCharts(game, *song);
  for (PlayerNumber pn : kPlayers)
    if (game.is_player_enabled(pn)) take_chart(pn, charts, difficulty, reached);
}

void SongSelectScreen::take_chart(PlayerNumber pn, const std::vector<const Steps*>& charts,
                                  const std::optional<std::string>& difficulty, bool reached) {
  HostGameState& game = parts_.game;
  // The screen opening again on the song of the player's chart (song selection reloaded, a
  // search's jump) keeps that very chart.
  if (!difficulty && !reached &&
      std::find(charts.begin(), charts.end(), game.current_steps(pn)) != charts.end())
    return;
  // The difficulty asked for; as the wheel reaches a song, the second preferred one while
  // the song has a chart of it; else the player's preferred one, else the chart's own.
  std::optional<std::string> wanted = difficulty;
  if (!wanted && reached)
    if (const std::optional<std::string> second = game.preferred_vpx_difficulty(pn))
      if (std::any_of(charts.begin(), charts.end(),
                      [&](const Steps* st) { return SameDifficulty(st->difficulty, *second); }))
        wanted = second;
  if (!wanted) wanted = game.preferred_difficulty(pn);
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

void SongSelectScreen::hear_joins() {
  HostGameState& game = parts_.game;
  for (PlayerNumber pn : kPlayers) {
    bool& joined = joined_[static_cast<std::size_t>(pn)];
    if (joined == game.is_side_joined(pn)) continue;
    joined = !joined;
    if (!joined) continue;
    // A side joined while the screen stands (a late joiner, at the system's word): it gets a
    // chart of the song the wheel is on, and the engine's word that it joined.
    if (const Song* song = game.current_song(); song && !game.is_course_mode())
      take_chart(pn, StyleCharts(game, *song), std::nullopt, true);
    Value params = Value::table();
    params.as_table().set("Player", Value(EngineName(pn)));
    messages_.broadcast("PlayerJoined", params);
    view_.refresh();
    announce();
  }
}

void SongSelectScreen::move_chart(PlayerNumber pn, int by) {
  HostGameState& game = parts_.game;
  const Song* song = game.current_song();
  if (!song || !game.is_player_enabled(pn) || parts_.wheel.is_locked()) return;
  const std::vector<const Steps*> charts = StyleCharts(game, *song);
  const auto it = std::find(charts.begin(), charts.end(), game.current_steps(pn));
  const long long at = it == charts.end() ? 0 : it - charts.begin();
  const long long to = std::clamp<long long>(at + by, 0, static_cast<long long>(charts.size()) - 1);
  if (charts.empty() || charts[static_cast<std::size_t>(to)] == game.current_steps(pn)) return;
  game.set_current_steps(pn, charts[static_cast<std::size_t>(to)]);
  game.set_preferred_difficulty(pn, charts[static_cast<std::size_t>(to)]->difficulty);
  view_.refresh();
  announce();
  // The engine's word that a player changed difficulty, the new chart already theirs.
  Value params = Value::table();
  params.as_table().set("Player", Value(EngineName(pn)));
  messages_.broadcast("ChangeSteps", params);
}

void SongSelectScreen::announce(bool wheel_moved) {
  HostGameState& game = parts_.game;
  MessageBus& bus = messages_;
  const Song* song = game.current_song();
  const bool changed = !announced_once_ || song != announced_song_;
  if (changed) {
    announced_song_ = song;
    rest_.reset();
    sample_.reset();
    if (banner_) LoadBanner(*banner_, song);
  }
  if (changed || wheel_moved) bus.broadcast("CurrentSongChanged");
  if (course_changed_) {
    course_changed_ = false;
    bus.broadcast("CurrentCourseChanged");
    for (PlayerNumber pn : kPlayers)
      if (game.current_trail(pn))
        bus.broadcast(pn == PlayerNumber::P1 ? "CurrentTrailP1Changed" : "CurrentTrailP2Changed");
  }
  for (PlayerNumber pn : kPlayers) {
    const auto p = static_cast<std::size_t>(pn);
    const Steps* steps = game.current_steps(pn);
    if (announced_once_ && steps == announced_steps_[p]) continue;
    announced_steps_[p] = steps;
    bus.broadcast(pn == PlayerNumber::P1 ? "CurrentStepsP1Changed" : "CurrentStepsP2Changed");
  }
  announced_once_ = true;
}

void SongSelectScreen::build(scene::Frame& content, double w, double h) {
  banner_ = &content.add(scene::Sprite::make().name("Banner").visible(false));
  LoadBanner(*banner_, parts_.game.current_song());
  view_.build(content, w, h);
}

void SongSelectScreen::update(double dt) {
  if (prompt_) {
    prompted_.advance(dt);
    if (prompted_.reached(*prompt_)) {
      prompt_.reset();
      play_on_layers("HidePressStartForOptions");
      manager_.go_next();
    }
  }
  hear_joins();
  HostMusicWheel& wheel = parts_.wheel;
  const bool spinning = wheel.is_locked() && wheel.chosen_song() && !manager_.is_leaving();
  wheel.update(dt);
  if (spinning && !wheel.is_locked()) choose();  // the roulette came to rest
  // The sample starts once the wheel has rested on the song, and loops through its part.
  if (const Song* song = parts_.game.current_song(); song && !manager_.is_leaving()) {
    rest_.advance(dt);
    const double start = song->sample_start.value_or(std::max(0.0, song->first_second - 1));
    const double length = song->sample_length.value_or(15);
    if (!sample_ && rest_.reached(kSampleDelay)) {
      sampled_.reset();
      sample_ = start;
    } else if (sample_) {
      sampled_.advance(dt);
      // Derived from the count, so the loop keeps its length however long it plays.
      sample_ = start + (length > 0 ? std::fmod(sampled_.seconds(), length) : sampled_.seconds());
    }
    if (sample_) parts_.game.set_music_seconds(*sample_);
  }
  HostScreen::update(dt);
}

void SongSelectScreen::choose() {
  HostMusicWheel& wheel = parts_.wheel;
  if (wheel.rows().empty() || wheel.choose()) {
    if (wheel.chosen_song()) wheel.record_play(wheel.chosen_song());
    if (wheel.chosen_song() && manager_.config().boolean(screen_name(), "TwoPartSelection")) {
      choosing_charts_ = true;
      chart_chosen_ = {false, false};
      view_.refresh();
      messages_.broadcast("SongChosen");
      return;
    }
    go_on_with_song();
  }
  view_.refresh();
}

void SongSelectScreen::go_on_with_song() {
  const double prompt = manager_.config().number(screen_name(), "OptionsPromptSeconds", 0);
  // With the prompt, Start (or a tap) opens the player options while it lasts; Select then
  // Start has asked for them already.
  if (prompt > 0 && parts_.wheel.chosen_song() && !going_to_options_) {
    prompt_ = prompt;
    prompted_.reset();
    play_on_layers("ShowPressStartForOptions");
  } else {
    manager_.go_next();
  }
}

void SongSelectScreen::choose_chart(PlayerNumber pn) {
  if (!choosing_charts_ || manager_.is_leaving()) return;
  chart_chosen_[static_cast<std::size_t>(pn)] = true;
  for (PlayerNumber side : kPlayers)
    if (parts_.game.is_side_joined(side) && !chart_chosen_[static_cast<std::size_t>(side)]) return;
  choosing_charts_ = false;
  go_on_with_song();
}

bool SongSelectScreen::choose_song(const std::string& key) {
  const Song* song = parts_.songs.find(key);
  if (!song || manager_.is_leaving() || parts_.game.is_course_mode()) return false;
  // The wheel's change sets the song and its charts, as a move onto it would.
  if (!parts_.wheel.select_song(song)) return false;
  choose();
  return manager_.is_leaving() || prompt_.has_value();
}

void SongSelectScreen::play_on_layers(scene::CommandName command) {
  play_on_trees(command);
  // The leaving transition carries the prompt's line under the song's card.
  if (scene::Actor* out = layer(ScreenLayer::Out)) out->playcommand(command);
}

void SongSelectScreen::enter_options() {
  prompt_.reset();
  going_to_options_ = true;
  play_on_layers("ShowEnteringOptions");
  manager_.go_next();
}

bool SongSelectScreen::tap(double x, double y) {
  if (!prompt_) return HostScreen::tap(x, y);
  enter_options();
  return true;
}

void SongSelectScreen::timer_ran_out() {
  if (choosing_charts_) {
    for (PlayerNumber pn : kPlayers) choose_chart(pn);
    return;
  }
  HostMusicWheel& wheel = parts_.wheel;
  if (manager_.is_leaving() || wheel.is_locked()) return;
  if (!wheel.chosen_song()) {
    for (const WheelRow& row : wheel.rows())
      if (row.song && wheel.select_song(row.song)) break;
  }
  if (wheel.chosen_song()) choose();
}

bool SongSelectScreen::match_codes(PlayerNumber pn, const std::string& button) {
  const std::optional<std::string> code = codes_.press(pn, button);
  if (!code) return false;
  Value params = Value::table();
  params.as_table().set("Name", Value(*code));
  params.as_table().set("PlayerNumber", Value(EngineName(pn)));
  messages_.broadcast("Code", params);
  return true;
}

void SongSelectScreen::press(PlayerNumber pn, const std::string& button) {
  // While the options prompt is up only Start counts: it opens the options.
  if (prompt_) {
    if (button == "Start") enter_options();
    return;
  }
  // While the charts are being chosen only Back counts.
  if (choosing_charts_) {
    if (button == "Back") HostScreen::press(pn, button);
    return;
  }
  if (match_codes(pn, button)) {
    select_held_ = false;
    return;
  }
  // Select asks for the options only when Start follows it at once.
  if (button != "Select" && button != "Start") select_held_ = false;
  if (button == "Select") {
    select_held_ = true;
    return;
  }
  if (button == "Start" && select_held_) going_to_options_ = true;
  if (button == "MenuLeft" || button == "MenuRight") {
    parts_.wheel.move(button == "MenuLeft" ? -1 : 1);
    return;
  }
  if (button == "MenuUp" || button == "MenuDown")
    return move_chart(pn, button == "MenuUp" ? -1 : 1);
  if (button == "Start") return choose();
  HostScreen::press(pn, button);
}

}  // namespace qlv::host
