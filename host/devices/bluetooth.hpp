#pragma once
// The host's Bluetooth service over a scripted world: the devices in range (each with its kind,
// maker family, signal and the code it asks for as it pairs), the devices paired with the
// machine, the adapter's state, and how the system answers a pairing handed to it. The status is
// known from the first Refresh; a scan finds the devices in range after a second, a pairing
// takes two seconds and a connection half a second (all counted on the frame loop's time);
// every change broadcasts "BluetoothChanged". Pairing codes are shown to the player and never
// logged.

#include <optional>
#include <string>
#include <vector>

#include "host/devices/scripted_device.hpp"
#include "platform/bluetooth.hpp"
#include "scene/timers.hpp"

namespace qlv::host {

class HostBluetooth : public Bluetooth, public ScriptedDevice {
 public:
  static constexpr double kFindSeconds = 1.0;
  static constexpr double kPairSeconds = 2.0;
  static constexpr double kConnectSeconds = 0.5;

  explicit HostBluetooth(MessageBus& messages) : ScriptedDevice(messages, "BluetoothChanged") {}

  bool IsAvailable() const override { return available_; }
  BluetoothAbilities GetAbilities() const override { return abilities_; }
  bool HasPermission() const override { return permission_; }
  void AskPermission() override { ask_permission(); }
  std::optional<BluetoothStatus> GetStatus() const override;
  std::vector<BluetoothDevice> GetDevices() const override;
  std::string GetBusy() const override { return busy_; }
  std::optional<BluetoothPrompt> GetPrompt() const override;
  std::string GetPairing() const override;
  void StopPairing() override;
  std::optional<BluetoothResult> GetLastResult() const override { return result_; }
  std::string GetError() const override { return error_; }
  std::vector<GameControllerEntry> GetGameControllers() const override;
  bool IsScanning() const override { return scan_.waiting(); }
  void Scan(int seconds) override;
  void StopScan() override;
  void SetPower(bool on) override;
  void Pair(const std::string& address) override;
  void Connect(const std::string& address) override;
  void Disconnect(const std::string& address) override;
  void Forget(const std::string& address) override;
  void OpenSystemSettings() override { count("OpenSystemSettings"); }
  void Refresh() override;

  // The world. A device in range (a paired one that comes back in range keeps its pairing).
  void add_device(const BluetoothDevice& device);
  // The code it asks for as it pairs: "type", "pin" or "show", and the code.
  void set_code(const std::string& address, const std::string& kind, const std::string& code);
  // Out of range: a connected device is lost; a device that is not paired is no longer listed.
  void remove_device(const std::string& address);
  // A paired device connects by itself (its home button), or its link drops.
  void wake(const std::string& address);
  void lose(const std::string& address);
  void set_battery(const std::string& address, int percent);
  // Paired with the machine already.
  void set_paired(const std::string& address);
  // Whether a pairing the game carries out takes (false: the device isn't in pairing mode).
  void set_pairing_takes(bool takes) { pairing_takes_ = takes; }
  void set_adapter(bool on);
  void set_powered(bool on);
  void set_blocked(bool on);
  void set_abilities(const BluetoothAbilities& a);
  // How the system's question about a pairing handed to it ends ("paired", "declined", "failed").
  void set_pair_answer(const std::string& answer) { pair_answer_ = answer; }
  // A controller the game has through another input driver.
  void add_controller(const std::string& name, const std::string& device);
  // The frame loop's time.
  void advance(double dt);

 private:
  struct Known {
    BluetoothDevice device;
    bool in_range = true, found = false;
    std::string code_kind, code;
  };
  struct Job {
    std::string action, address;
  };
  Known* find(const std::string& address);
  const Known* find(const std::string& address) const;
  void start(Job job, double seconds);
  void finish();
  void done(const std::string& action, const Known* k, bool ok, std::string error = {});
  void answer_asked();

  bool pairing_takes_ = true;
  bool known_ = false;  // the status is known once it has been read
  BluetoothStatus status_{.Adapter = true,
                          .Powered = true,
                          .Name = "quorlavine",
                          .Blocked = false,
                          .PairAddress = "",
                          .PairAnswer = ""};
  BluetoothAbilities abilities_{.Scan = true,
                                .Pair = true,
                                .Power = true,
                                .TurnOn = false,
                                .Connect = true,
                                .Disconnect = true,
                                .Forget = true,
                                .SystemSettings = false,
                                .SettingsPlace = "",
                                .PairsInBackground = false};
  std::vector<Known> world_;
  std::vector<GameControllerEntry> controllers_;
  std::optional<BluetoothResult> result_;
  std::optional<Job> job_;
  // On the frame loop's time: the scan's end and its first second, the job's end, and the
  // system's answer to a pairing handed to it.
  scene::Timers timers_;
  scene::Timer scan_, scan_finding_, job_done_, asked_;
  std::string pair_answer_ = "paired";
};

}  // namespace qlv::host
