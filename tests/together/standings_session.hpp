#pragma once
// A session service a test sets as it likes: active, in a stage of a phase, the seconds until
// the first beat, the live board and the final one, the controller and managed answers (or
// none, as a service without them gives).

#include <optional>
#include <string>
#include <vector>

#include "platform/multiplayer.hpp"

namespace qlv::tests {

struct StandingsSession : Multiplayer {
  bool active = true, in_stage = true, leader = false;
  std::optional<bool> controller, managed;
  MultiplayerStage stage;
  MultiplayerLobby lobby;
  double seconds_until_song = 0;
  std::vector<MultiplayerStanding> scoreboard, results;

  bool IsActive() const override { return active; }
  std::string GetState() const override { return active ? "stage" : ""; }
  std::string GetLastError() const override { return {}; }
  void Leave() override { active = false; }
  MultiplayerLobby GetLobby() const override { return lobby; }
  bool IsLeader() const override { return leader; }
  std::optional<bool> IsController() const override { return controller; }
  std::optional<bool> IsManaged() const override { return managed; }
  bool IsInStage() const override { return active && in_stage; }
  MultiplayerStage GetStage() const override { return stage; }
  double GetSecondsUntilSong() const override { return seconds_until_song; }
  std::vector<MultiplayerStanding> GetScoreboard() const override { return scoreboard; }
  std::vector<MultiplayerStanding> GetResults() const override { return results; }
};

inline MultiplayerStanding Standing(int rank, std::string name, int peer, double score,
                                    std::optional<int> slot = 1) {
  MultiplayerStanding s;
  s.Rank = rank;
  s.Name = std::move(name);
  s.Device = "Device " + std::to_string(peer);
  s.Peer = peer;
  s.Slot = slot;
  s.Score = score;
  return s;
}

}  // namespace qlv::tests
