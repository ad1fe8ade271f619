/*
 * Stands in for a real session behind the Multiplayer interface: a test sets public fields that
 * the getters read, and requests such as Host or Leave add a line to the calls and change those
 * same fields at once. Nothing goes on in the background, so a join stays at "connecting" until
 * the test calls InRoom or sets the state itself. The free functions at the end build devices and
 * found rooms to put in the fields.
 */
#pragma once
// A session service the tests drive by hand: its role, state, room and stage are fields, and
// what the screens asked of it is written down in order.

#include <optional>
#include <string>
#include <vector>

#include "platform/multiplayer.hpp"

namespace qlv::tests {

struct FakeSession : Multiplayer {
  std::string role = "none", state;
  // Given by GetLastError whether or not anything failed.
  std::string error = "The room could not be reached.";
  bool host_ok = true, join_ok = true;
  std::optional<bool> url_ok;  // JoinUrl's answer; nothing: the build lacks it
  std::vector<MultiplayerFoundSession> found;
  std::string discovery;
  std::optional<bool> network_off, managed;
  bool leader = false, can_pick = false, browsing = false;
  MultiplayerLobby lobby;
  MultiplayerStage stage;
  MultiplayerClockStatus clock;
  int offset = 0;
  std::vector<std::string> calls;

  bool IsActive() const override { return role != "none"; }
  std::string GetRole() const override { return role; }
  std::string GetState() const override { return state; }
  std::string GetLastError() const override { return error; }
  bool Host(const std::string& name) override {
    calls.push_back("Host " + name);
    // A refused request is still written down, but role and state stay as they were.
    if (host_ok) role = "host", state = "lobby";
    return host_ok;
  }
  bool JoinFound(const std::string& key) override {
    calls.push_back("JoinFound " + key);
    if (join_ok) role = "client", state = "connecting";
    return join_ok;
  }
  std::optional<bool> JoinUrl(const std::string& url, const std::string& token) override {
    // The log tells only whether a token came, not its text, so expected calls need not repeat it.
    calls.push_back("JoinUrl " + url + (token.empty() ? " without a token" : " with a token"));
    // No answer and a false one both leave the role alone; the caller tells them apart by the
    // value returned.
    if (url_ok.value_or(false)) role = "client", state = "connecting";
    return url_ok;
  }
  // Lobby, stage and leader keep their values; a test that needs them cleared does it itself.
  void Leave() override {
    calls.push_back("Leave");
    role = "none";
    state.clear();
  }
  std::optional<std::string> GetDeviceName() const override { return "Den Cabinet"; }
  void SetBrowsing(bool on) override {
    browsing = on;
    calls.push_back(on ? "SetBrowsing on" : "SetBrowsing off");
  }
  std::vector<MultiplayerFoundSession> GetFoundSessions() const override { return found; }
  std::string GetDiscoveryError() const override { return discovery; }
  std::optional<bool> IsLocalNetworkOff() const override { return network_off; }
  std::optional<bool> OpenLocalNetworkSettings() override {
    calls.push_back("OpenLocalNetworkSettings");
    return true;
  }
  MultiplayerLobby GetLobby() const override { return lobby; }
  bool IsLeader() const override { return leader; }
  bool CanPickSong() const override { return can_pick; }
  std::optional<bool> IsManaged() const override { return managed; }
  void SetPickMode(const std::string& mode) override {
    calls.push_back("SetPickMode " + mode);
    // The lobby changes at once, so the next GetLobby shows the new mode.
    lobby.Settings.Pick = mode;
  }
  void SetWaitSeconds(int seconds) override {
    calls.push_back("SetWaitSeconds " + std::to_string(seconds));
    lobby.Settings.WaitSeconds = seconds;
  }
  void StartSyncTest() override { calls.push_back("StartSyncTest"); }
  int GetAudioOffsetMs() const override { return offset; }
  void SetAudioOffsetMs(int ms) override { offset = ms; }
  MultiplayerClockStatus GetClockStatus() const override { return clock; }
  MultiplayerStage GetStage() const override { return stage; }

  // In a room of this network's, as its host or as a client.
  void InRoom(const std::string& as, std::vector<MultiplayerLobbyDevice> devices) {
    // Sets neither leader nor can_pick, so a test of a leading device sets those as well.
    role = as;
    state = "lobby";
    lobby.SessionName = "Den";
    lobby.Devices = std::move(devices);
  }
};

inline MultiplayerLobbyDevice Device(int id, std::string name, double sync, bool me = false) {
  MultiplayerLobbyDevice d;
  d.Id = id;
  d.Name = std::move(name);
  d.SyncMs = sync;
  d.IsMe = me;
  return d;
}

inline MultiplayerFoundSession Found(std::string name, std::string host, int devices,
                                     bool compatible = true) {
  MultiplayerFoundSession s;
  s.Name = std::move(name);
  s.HostDevice = std::move(host);
  s.Devices = devices;
  s.MaxDevices = 8;
  s.Compatible = compatible;
  // Built from s.Name, as the parameter has been moved from. A room named "Den" gets "key-Den",
  // and joining it logs "JoinFound key-Den"; two rooms of one name would share a key.
  s.Key = "key-" + s.Name;
  return s;
}

}  // namespace qlv::tests
