#pragma once
// Song selection: the music wheel, opening on the preferred song, else the scripted one, else
// the library's songs in turn, with a chart for every enabled player. Left and right move the
// wheel; up and down move the pressing player's chart through the song's charts of the style;
// Start chooses the wheel's row; Select then Start asks for the player options. With the screen
// configuration's "OptionsPromptSeconds" above 0, a chosen song first brings up the options
// prompt for that long ("ShowPressStartForOptions" played on the screen's trees): Start or a tap
// meanwhile opens the player options ("ShowEnteringOptions"), else the prompt ends
// ("HidePressStartForOptions") and the screen goes on to the song; the prompt's commands reach the
// out transition too. The song's
// sample plays on the game clock (silently: the song position runs through the sample, looping)
// once the wheel rests on it. Button sequences the screen configuration names as codes
// ("CodeNames", each "Code<Name>" a comma-separated list of buttons) broadcast "Code"
// {Name, PlayerNumber}. When the menu timer runs out the wheel's song is chosen. The current song's
// banner is the screen's child "Banner", hidden, for the system to draw where it wants it.
// While the configuration's "TwoPartSelection" holds as a song is chosen, the screen broadcasts
// "SongChosen" and waits for the system to mark each joined side's chart chosen
// (`choose_chart`), taking only Back meanwhile; the menu timer running out then marks them all.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/codes.hpp"
#include "host/screens/screen.hpp"
#include "host/screens/wheel_view.hpp"
#include "platform/game_state.hpp"
#include "scene/sprite.hpp"

namespace qlv::host {

class HostGameState;
class HostLog;
class HostMusicWheel;
class HostSongLibrary;
class Scripting;

class SongSelectScreen : public HostScreen, public SongSelectionScreen {
 public:
  // What the screen uses: every screen's parts and its own.
  struct Parts {
    HostScreen::Parts screen;
    HostGameState& game;
    HostSongLibrary& songs;
    HostMusicWheel& wheel;
    Scripting& scripting;
    HostLog& log;
  };
  SongSelectScreen(std::string name, Parts parts);
  ~SongSelectScreen() override;
  bool going_to_options() const override { return going_to_options_; }
  bool choose_song(const std::string& song) override;
  bool choosing_charts() const override { return choosing_charts_; }
  void choose_chart(PlayerNumber pn) override;
  void begin() override;
  void update(double dt) override;
  void press(PlayerNumber pn, const std::string& button) override;
  // Time is up: the song the wheel is on is chosen (on any other row, the first song's).
  void timer_ran_out() override;
  // During the options prompt a tap opens the options.
  bool tap(double x, double y) override;
  // Whether the options prompt is up.
  bool prompting() const { return prompt_.has_value(); }

  // The sample's place in the music while it plays; nothing before the wheel rested.
  std::optional<double> sample_seconds() const { return sample_; }

 protected:
  void build(scene::Frame& content, double w, double h) override;
  bool draws_stand_in() const override { return false; }

 private:
  Parts parts_;
  // The wheel's chosen song becomes the current song, with a chart for every enabled player
  // (the scripted difficulty; the chart the player has when it is one of the song's, as the
  // screen opens again; when the wheel `reached` it, the player's second preferred difficulty
  // where the song has it; else the difficulty each had, else the first).
  void take_chosen_song(std::optional<std::string> difficulty = std::nullopt, bool reached = false);
  // One player's chart of those, as `take_chosen_song` picks it.
  void take_chart(PlayerNumber pn, const std::vector<const Steps*>& charts,
                  const std::optional<std::string>& difficulty, bool reached);
  // A side that joined since the last frame gets a chart of the current song, and the system
  // hears "PlayerJoined" {Player}.
  void hear_joins();
  // In course mode, the wheel's chosen course, when it is another, starts: each player's trail
  // and its first song.
  void take_chosen_course();
  // Moves the player's chart by that many places among the song's charts of the style.
  void move_chart(PlayerNumber pn, int by);
  // Tells the system what changed since the last call.
  // Tells the system what changed since the last call: the current song, each player's chart.
  // After a move of the wheel the current song is announced even when it stayed the same (no
  // song from one group's heading to the next): the engine sets it again on every move, and
  // pieces that follow the wheel's row hear it.
  void announce(bool wheel_moved = false);
  void choose();
  // The chosen song goes on: the options prompt, else the next screen.
  void go_on_with_song();
  // Start (or a tap) during the prompt: the options come next.
  void enter_options();
  // The prompt's commands reach the screen's trees and its out transition.
  void play_on_layers(scene::CommandName command);
  // A first press that ends a code is the code's, not the wheel's.
  bool match_codes(PlayerNumber pn, const std::string& button);

  WheelView view_;
  scene::Sprite* banner_ = nullptr;
  bool select_held_ = false;
  bool going_to_options_ = false;
  bool choosing_charts_ = false;
  std::array<bool, 2> chart_chosen_{false, false};
  const Song* announced_song_ = nullptr;
  std::array<const Steps*, 2> announced_steps_{nullptr, nullptr};
  bool announced_once_ = false;
  std::array<bool, 2> joined_{false, false};  // the sides joined at the last look
  bool course_changed_ = false;               // a course started since the last announce
  scene::Stopwatch rest_;                     // how long the wheel has rested on the song
  scene::Stopwatch sampled_;                  // how long the sample has played
  std::optional<double> sample_;
  std::optional<double> prompt_;  // the options prompt's length while it is up
  scene::Stopwatch prompted_;     // how long it has been up
  CodeSequences codes_;
  // The screen configuration binds this message ("SortMessage") to the wheel's sort.
  Subscription sort_message_;
};

// The song's charts of the current style, in the song's order; every chart when it has none of
// that style.
std::vector<const Steps*> StyleCharts(const HostGameState& game, const Song& song);

}  // namespace qlv::host
