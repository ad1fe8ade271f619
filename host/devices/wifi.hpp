#pragma once
// The host's Wi-Fi service over a scripted world: the networks in range (each with its signal,
// whether it needs a password and the password it takes), the connection in use, and how the
// system answers a join it asks the player about. A scan takes a second, a join half a second
// (both counted on the frame loop's time); every change broadcasts "WifiChanged". The world's
// passwords, and the ones typed, are compared and never logged or dumped.

#include <optional>
#include <string>
#include <vector>

#include "host/devices/scripted_device.hpp"
#include "platform/wifi.hpp"
#include "scene/timers.hpp"

namespace qlv::host {

class HostWifi : public Wifi, public ScriptedDevice {
 public:
  static constexpr double kScanSeconds = 1.0;
  static constexpr double kJoinSeconds = 0.5;

  explicit HostWifi(MessageBus& messages);

  bool IsAvailable() const override { return available_; }
  WifiAbilities GetAbilities() const override { return abilities_; }
  bool IsManaged() const override { return managed_; }
  void SetManaged(bool on) override;
  bool HasPermission() const override { return permission_; }
  void AskPermission() override { ask_permission(); }
  std::optional<WifiStatus> GetStatus() const override { return status_; }
  std::vector<WifiNetwork> GetNetworks() const override { return listed_; }
  void Scan() override;
  bool HasScanned() const override { return scanned_; }
  void Refresh() override;
  std::string GetBusy() const override { return busy_; }
  std::string GetError() const override { return error_; }
  std::optional<WifiResult> GetLastResult() const override { return result_; }
  void Join(const std::string& ssid, const std::string& password, bool hidden) override;
  void Forget(const std::string& ssid) override;
  void SetRadio(bool on) override;
  WifiAnswer SetCountry(const std::string& code) override;
  WifiAnswer SetAddressing(const WifiAddressing& fields) override;
  void OpenSystemSettings() override;

  // The world. A network in range; `password` empty for an open one.
  void add_network(const std::string& ssid, int signal, bool secure, const std::string& password,
                   bool known = false, bool hidden = false);
  void remove_network(const std::string& ssid);
  // Connected to that network now (saved on the machine), or to the cable, or to nothing.
  void connect(const std::string& ssid);
  void connect_cable();
  void disconnect();
  void set_abilities(const WifiAbilities& a) { abilities_ = a; }
  void set_managed(bool on) { managed_ = on; }
  // How the system's question about a join ends ("joined", "declined", "failed", ...).
  void set_join_answer(const std::string& answer) { join_answer_ = answer; }
  // The frame loop's time: a scan or a join under way ends when its time is up.
  void advance(double dt);

  bool system_settings_opened() const { return calls("OpenSystemSettings") > 0; }

 private:
  struct InRange {
    WifiNetwork network;
    std::string password;
    bool hidden = false;
  };
  InRange* find(const std::string& ssid);
  void finish_join();
  void list();

  bool managed_ = true;
  WifiAbilities abilities_{.Radio = true,
                           .Join = true,
                           .JoinsInSettings = false,
                           .Approves = false,
                           .Addressing = true,
                           .Forget = true,
                           .Country = true,
                           .SystemSettings = false};
  std::optional<WifiStatus> status_;
  std::vector<InRange> world_;
  std::vector<WifiNetwork> listed_;
  bool scanned_ = false;
  std::optional<WifiResult> result_;
  std::string join_answer_ = "joined";
  // The scan and the join under way, on the frame loop's time.
  scene::Timers timers_;
  scene::Timer scan_, join_;
  struct PendingJoin {
    std::string ssid, password;
    bool hidden = false;
  };
  std::optional<PendingJoin> pending_;
};

}  // namespace qlv::host
