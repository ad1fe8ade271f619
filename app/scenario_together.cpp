/*
 * Plays a scripted multiplayer room from one step on the host loop's network stage. Each step
 * reads the top screen's name and the host clock, then moves the stage's phase from empty through
 * "selected", "started" and "finished" to "results". The getters hand out the lobby, stage, board
 * and results that the step keeps, and broadcasts tell listeners when to read some of the changes.
 * The phase never returns to empty, so a room plays one stage.
 */
#include "app/scenario_together.hpp"

#include <algorithm>
#include <cmath>

#include "host/host.hpp"

namespace qlv::app {
namespace {

struct Other {
  const char* name;
  const char* device;
  double pace;  // how the score grows
  bool fails;
};
// Row i - 1 belongs to the device with Id i + 1. Seven rows suffice because the constructor clamps
// the room to eight devices, this one included.
constexpr Other kOthers[] = {
    {"Ada", "Living room", 0.97, false},
    {"", "Kitchen tablet", 0.92, false},
    {"Zo\u00eb \u0141ukasiewicz-\u00c5ngstr\u00f6m", "Phone", 0.95, false},
    {"Bo", "Laptop", 0.88, true},
    {"Cy", "Den cabinet", 0.9, false},
    {"Di", "Tablet", 0.85, false},
    {"Ed", "Studio", 0.8, false},
};

constexpr double kOptionsSeconds = 30;
constexpr double kWaitBeforeStart = 3.0, kLeadIn = 3.5, kTellEvery = 0.5, kResultsAfter = 1.0;

}  // namespace

StandInRoom::StandInRoom(host::Host& host, int devices, bool options)
    : host_(host), devices_(std::clamp(devices, 2, 8)), options_(options) {
  lobby_.SessionName = "Friday night";
  MultiplayerLobbyDevice me;
  me.Id = 1;
  me.Name = kThisDevice;
  me.IsMe = true;
  me.Players = {{"", 1}};
  lobby_.Devices.push_back(me);
  for (int i = 1; i < devices_; ++i) {
    MultiplayerLobbyDevice d;
    d.Id = i + 1;
    d.Name = kOthers[i - 1].device;
    d.Players = {{kOthers[i - 1].name, 1}};
    d.IsLeader = i == 1;
    lobby_.Devices.push_back(d);
  }
  step_ = host_.loop.add(host::FrameStep::Network, [this](double) { Step(); });
}

double StandInRoom::GetSecondsUntilSong() const {
  // Turns negative once the first beat has passed, and is 0 in every phase but "started".
  return stage_.Phase == "started" ? first_beat_ - host_.clock.seconds() : 0;
}

void StandInRoom::Step() {
  const double now = host_.clock.seconds();
  const std::string& top = host_.screens.top_screen_name();
  // The song is chosen as song selection goes on: the stage begins, its devices getting ready.
  const bool chosen = top == "ScreenSelectMusic" && !host_.screens.next_screen_name().empty();
  // Gameplay counts too, so a scenario that skips song selection still gets its stage.
  if ((chosen || top == "ScreenGameplay") && stage_.Phase.empty()) {
    stage_.Phase = "selected";
    stage_.Title = "Night Drive";
    stage_.ControllerName = kOthers[0].device;
    stage_.Expected = devices_;
    stage_.Ready = 1;
    if (options_) {
      // Through the options: the first of the others is done, the rest still choosing.
      stage_.OptionsFlow = true;
      stage_.StageReady = 1;
      chosen_at_ = now;
      for (MultiplayerLobbyDevice& d : lobby_.Devices) d.State = d.IsMe ? "options" : "select";
      // Index 1 always exists, since the room has at least two devices.
      lobby_.Devices[1].State = "options";
      lobby_.Devices[1].StageReady = true;
      host_.messages.broadcast(kMultiplayerLobbyChanged);
    }
  }
  // Ten seconds after the choice this gives 20; from 30 seconds on it stays at 0.
  if (options_ && chosen_at_ >= 0 && !stage_.Go)
    stage_.OptionsSecondsLeft = std::max(0.0, kOptionsSeconds - (now - chosen_at_));
  if (top == "ScreenGameplay" && results_since_ < 0) {
    if (gameplay_since_ < 0) gameplay_since_ = now;
    if (stage_.Phase == "selected") {
      // One more device is ready every third of a second: after 1 s a room of eight shows 4, and
      // all 8 before the 3 s wait ends.
      stage_.Ready = std::min(devices_, 1 + static_cast<int>((now - gameplay_since_) * 3));
      if (now - gameplay_since_ >= kWaitBeforeStart) {
        stage_.Phase = "started";
        stage_.Ready = devices_;
        first_beat_ = now + kLeadIn;
        told_ = now;
        host_.messages.broadcast(kMultiplayerStageStarted);
      }
    } else if (now >= first_beat_ && now - told_ >= kTellEvery) {
      told_ = now;
      Score(now - first_beat_);
      host_.messages.broadcast(kMultiplayerScoreboardChanged);
    }
    return;
  }
  if (top.rfind("ScreenEvaluation", 0) == 0 && gameplay_since_ >= 0) {
    if (results_since_ < 0) {
      results_since_ = now;
      stage_.Phase = "finished";
      host_.messages.broadcast(kMultiplayerScoreboardChanged);
    } else if (results_.empty() && now - results_since_ >= kResultsAfter) {
      // The last live board becomes the results; once filled, they keep this branch from running
      // again.
      results_ = board_;
      stage_.Phase = "results";
      host_.messages.broadcast(kMultiplayerResults);
    }
  }
}

void StandInRoom::Score(double seconds_in) {
  const double progress = std::clamp(seconds_in / 90.0, 0.0, 1.0);
  board_.clear();
  MultiplayerStanding me;
  me.Name = "";
  me.Device = kThisDevice;
  me.Slot = 1;
  me.Peer = 1;
  // Halfway, at 45 s, this lies between 45.5 and 47.5.
  me.Score = 100 * progress * (0.93 + 0.02 * std::sin(seconds_in));
  me.Ex = me.Score * 0.96;
  me.IsMe = true;
  board_.push_back(me);
  for (int i = 1; i < devices_; ++i) {
    const Other& o = kOthers[i - 1];
    MultiplayerStanding s;
    s.Name = o.name;
    s.Device = o.device;
    s.Slot = 1;
    s.Peer = i + 1;
    const double wobble = 0.03 * std::sin(seconds_in * (0.7 + 0.3 * i));
    s.Failed = o.fails && seconds_in > 12;
    // Failing cuts the whole score, not just its growth: just past 12 s, a pace of 0.88 without
    // wobble drops from about 11.7 to 7.
    s.Score = 100 * progress * (o.pace + wobble) * (s.Failed ? 0.6 : 1);
    if (i % 2 == 0) s.Ex = s.Score * 0.95;
    board_.push_back(s);
  }
  // Equal scores keep the order they were added in, this device first, yet still get different
  // ranks below.
  std::stable_sort(
      board_.begin(), board_.end(),
      [](const MultiplayerStanding& a, const MultiplayerStanding& b) { return a.Score > b.Score; });
  for (std::size_t r = 0; r < board_.size(); ++r) board_[r].Rank = static_cast<int>(r) + 1;
}

}  // namespace qlv::app
