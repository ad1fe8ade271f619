#pragma once
// A room of several devices in the program itself, for scenarios that show a song played
// together: this device and the others, each known by name (one by its device and slot, one
// with a long name of many-byte characters). As song selection goes on with the chosen song the
// room's stage begins and waits for its devices; 3 s after the gameplay screen comes up it starts
// with the first beat 3.5 s later on the room's clock; from the first beat every device's score
// moves and the board is told every 0.5 s (one of them fails halfway); on the results the live
// board stands 1 s before the final results come. The others' scores are scripted, not played.

#include <memory>
#include <string>
#include <vector>

#include "platform/multiplayer.hpp"
#include "platform/subscription.hpp"

namespace qlv::host {
class Host;
}

namespace qlv::app {

class StandInRoom final : public Multiplayer {
 public:
  // `devices` in the room, this one counted (2 to 8).
  // `options`: the stage sends the devices through the player options, with 30 s to choose.
  StandInRoom(host::Host& host, int devices, bool options = false);

  bool IsActive() const override { return true; }
  std::string GetRole() const override { return "client"; }
  std::string GetState() const override { return stage_.Phase.empty() ? "lobby" : "stage"; }
  std::string GetLastError() const override { return {}; }
  void Leave() override {}
  std::optional<std::string> GetDeviceName() const override { return kThisDevice; }
  MultiplayerLobby GetLobby() const override { return lobby_; }
  bool IsLeader() const override { return false; }
  // This device picks the room's song (the song selection's own choice is the stage's).
  bool CanPickSong() const override { return stage_.Phase.empty(); }
  std::optional<bool> IsController() const override { return false; }
  std::optional<bool> IsManaged() const override { return false; }
  bool IsInStage() const override { return !stage_.Phase.empty(); }
  MultiplayerStage GetStage() const override { return stage_; }
  double GetSecondsUntilSong() const override;
  std::vector<MultiplayerStanding> GetScoreboard() const override { return board_; }
  std::vector<MultiplayerStanding> GetResults() const override { return results_; }

  static constexpr const char* kThisDevice = "This cabinet";

 private:
  void Step();
  void Score(double seconds_in);

  host::Host& host_;
  int devices_;
  bool options_;
  double chosen_at_ = -1;
  MultiplayerLobby lobby_;
  MultiplayerStage stage_;
  std::vector<MultiplayerStanding> board_, results_;
  double gameplay_since_ = -1, first_beat_ = 0, told_ = 0, results_since_ = -1;
  Subscription step_;
};

}  // namespace qlv::app
