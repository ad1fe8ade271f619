/*
 * Drives the host's screen flow from presses, clock ticks and scripted choices. The screens hold
 * little themselves: they take what was scripted from the manager, write the outcome to the shared
 * HostGameState, and ask the manager to move on. That state links them, since the style set by one
 * screen decides which charts song selection offers, and the song and charts set there are what
 * gameplay times and scores. Each screen therefore has to write its results before it calls
 * go_next.
 */
#include "host/standin_screens.hpp"

#include <algorithm>

#include "host/clock.hpp"
#include "host/game_state.hpp"
#include "host/log.hpp"
#include "host/screen_manager.hpp"
#include "host/scripting.hpp"
#include "host/song_library.hpp"
#include "platform/clock.hpp"
#include "platform/screens.hpp"

namespace qlv::host {

// The pointers are borrowed, in the order the children were added, and last only until the
// children are cleared or the frame goes.
std::vector<Actor*> FrameActor::children() const {
  std::vector<Actor*> out;
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// The reference stays good as more children are added, because the list holds pointers and the
// child itself does not move.
FrameActor& FrameActor::add_child(std::string name) {
  children_.push_back(std::make_unique<FrameActor>(std::move(name)));
  return *children_.back();
}

// Raises only the first letter of each part: "dance" with "versus" gives "StepsType_Dance_Single".
// An empty game or style name gives an empty string.
std::string StepsTypeOf(const std::string& game, const Style& style) {
  if (game.empty()) return {};
  std::string g = game;
  g[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(g[0])));
  std::string s = style.name == "versus" ? "single" : style.name;
  if (s.empty()) return {};
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return "StepsType_" + g + "_" + s;
}

// The name is copied into the base before it is moved into screen_name_, as bases are initialised
// first.
StandinScreen::StandinScreen(std::string name, HostScreenManager& manager)
    : FrameActor(name),
      manager_(manager),
      screen_name_(std::move(name)),
      begin_tick_(manager.clock().ticks()) {}

double StandinScreen::elapsed() const {
  return TickClock::SecondsOf(manager_.clock().ticks() - begin_tick_);
}

// AutoNext is looked up at each update, and anything but a number means no automatic advance. The
// flag lets it fire once, even if the screen is updated again afterwards.
void StandinScreen::update(double) {
  Value after = manager_.metric(screen_name_, "AutoNext");
  if (!after.is_number() || auto_fired_) return;
  if (manager_.clock().ticks() - begin_tick_ >= TickClock::TicksIn(after.as_number())) {
    auto_fired_ = true;
    manager_.go_next();
  }
}

void StandinScreen::press(PlayerNumber, const std::string& button) {
  if (button == "Start")
    manager_.go_next();
  else if (button == "Back")
    manager_.go_back();
}

namespace {

// Title screens: a Start from a side that has not joined joins it first.
class JoinScreen : public StandinScreen {
 public:
  using StandinScreen::StandinScreen;
  void press(PlayerNumber pn, const std::string& button) override {
    // The join is tried only for a Start from a side not yet in. When it fails the press ends
    // here; when it succeeds the same press also goes on to the next screen.
    if (button == "Start" && !manager_.game().is_side_joined(pn) && !manager_.game().try_join(pn))
      return;
    StandinScreen::press(pn, button);
  }
};

// Style selection: Start sets the scripted style, else "versus" with
// both sides joined and "single" with one.
class StyleSelectScreen : public StandinScreen {
 public:
  using StandinScreen::StandinScreen;
  void press(PlayerNumber pn, const std::string& button) override {
    if (button == "Start") {
      HostGameState& game = manager_.game();
      bool both = game.is_side_joined(PlayerNumber::P1) && game.is_side_joined(PlayerNumber::P2);
      std::string style = manager_.scripting().take_style().value_or(both ? "versus" : "single");
      // An unknown style is logged and the press dropped, so the screen stays up instead of going
      // on without a style.
      if (!game.set_style(style)) {
        manager_.log().error("Style selection: the game has no style named " + style);
        return;
      }
      // These styles need both sides, so a side that had not joined is brought in now, before the
      // next screen begins.
      if (style == "versus" || style == "routine" || style == "couple") {
        game.join_player(PlayerNumber::P1);
        game.join_player(PlayerNumber::P2);
      }
    }
    StandinScreen::press(pn, button);
  }
};

// Accepts the short and the prefixed spelling: "Hard" matches a chart marked "Hard" or
// "Difficulty_Hard", with the case as written.
bool SameDifficulty(const std::string& chart, const std::string& wanted) {
  return chart == wanted || chart == "Difficulty_" + wanted;
}

class SongSelectScreen : public StandinScreen, public SongSelectionScreen {
 public:
  using StandinScreen::StandinScreen;

  bool going_to_options() const override { return going_to_options_; }

  // Settles song and charts at once, so a Start can follow immediately. A preselected song that is
  // not found falls back to the library's turn, but the difficulty asked for with it still
  // applies.
  void begin() override {
    HostGameState& game = manager_.game();
    const auto& songs = manager_.songs().songs();
    const Song* song = nullptr;
    std::optional<std::string> difficulty;
    if (auto pre = manager_.scripting().take_preselection()) {
      song = manager_.songs().find(pre->song_dir);
      difficulty = pre->difficulty;
      if (!song) manager_.log().error("No song \"" + pre->song_dir + "\" to preselect");
    }
    // The turn advances only when no preselected song was found. The remainder wraps it: turn 4
    // among 3 songs picks index 1. An empty library leaves the song null, and no charts are set.
    if (!song && !songs.empty())
      song =
          songs[static_cast<std::size_t>(manager_.scripting().next_round_robin()) % songs.size()];
    game.set_current_song(song);
    if (!song) return;
    // Charts of the current style first; any chart when the song has none of that type.
    std::vector<const Steps*> charts;
    // StepsTypeOf treats versus as single, so two players in versus are offered the single charts.
    std::string type = game.current_style() && game.current_game()
                           ? StepsTypeOf(*game.current_game(), *game.current_style())
                           : std::string();
    for (const Steps& st : song->steps)
      if (st.steps_type == type) charts.push_back(&st);
    if (charts.empty())
      for (const Steps& st : song->steps) charts.push_back(&st);
    // The first candidate stands when no difficulty is asked for or none matches. A song without
    // charts gives null, which is passed on to the enabled players.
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

  void press(PlayerNumber pn, const std::string& button) override {
    if (button == "Select") {
      // Nothing clears this again, so any later Start on this screen counts as Select then Start.
      select_held_ = true;
      return;
    }
    // Set before the base handles the press, so the answer is ready when go_next runs.
    if (button == "Start" && select_held_) going_to_options_ = true;
    StandinScreen::press(pn, button);
  }

 private:
  bool select_held_ = false;
  bool going_to_options_ = false;
};

class GameplayScreen : public StandinScreen {
 public:
  using StandinScreen::StandinScreen;

  // A rate of zero or less counts as 1, which keeps the division valid. A song of 120 seconds at
  // rate 1.5 lasts 80; without a song the length is 0 and the first update ends the stage.
  void begin() override {
    HostGameState& game = manager_.game();
    const Song* song = game.current_song();
    const double played = game.song_options(ModsLevel::Current).music_rate;
    const double rate = played > 0 ? played : 1.0;
    length_ = song ? song->music_length / rate : 0.0;
    for (PlayerNumber pn : kPlayers)
      if (game.is_side_joined(pn)) add_child("Player" + std::string(ShortName(pn)));
  }

  // The song plays on the host clock.
  void update(double) override {
    // The small margin keeps rounding in the conversion from ticks to seconds from holding the end
    // back by a frame.
    if (done_ || elapsed() + 1e-9 < length_) return;
    done_ = true;
    finish();
    manager_.go_next();
  }

  // Start does nothing here. Back leaves without finish, so no stats are recorded and the stage is
  // not ended.
  void press(PlayerNumber, const std::string& button) override {
    if (button == "Back") manager_.go_back();
  }

 private:
  // Scripted judgments replace the chart's counts entirely, and with neither script nor chart the
  // stats keep their defaults. A scripted fail is laid over whichever was used. The stage ends
  // only after both sides have been recorded.
  void finish() {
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

  double length_ = 0;
  bool done_ = false;
};

}  // namespace

// The class is tested before the screen's name, so "gameplay" configured for ScreenTitleMenu gives
// a gameplay screen, not a joining one.
std::unique_ptr<StandinScreen> MakeStandinScreen(const std::string& screen_class,
                                                 const std::string& screen,
                                                 HostScreenManager& manager) {
  if (screen_class == "songselect") return std::make_unique<SongSelectScreen>(screen, manager);
  if (screen_class == "gameplay") return std::make_unique<GameplayScreen>(screen, manager);
  if (screen_class == "styleselect") return std::make_unique<StyleSelectScreen>(screen, manager);
  if (screen == "ScreenPressStart" || screen == "ScreenTitleMenu" || screen == "ScreenTitleJoin")
    return std::make_unique<JoinScreen>(screen, manager);
  return std::make_unique<StandinScreen>(screen, manager);
}

}  // namespace qlv::host
