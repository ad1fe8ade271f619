#pragma once
// The product's native Bluetooth service: the machine's adapter, the devices paired with it and
// the ones found nearby, pairing (with the code a device asks for), connecting, disconnecting
// and forgetting them, turning Bluetooth on, and the controllers the game has from every input
// driver. It works in the background and is asked for its state; it broadcasts
// "BluetoothChanged" (no parameters) whenever the adapter, the devices, a pairing, a prompt, the
// busy text, the error or the last result change.

#include <optional>
#include <string>
#include <vector>

namespace qlv {

struct BluetoothAbilities {
  bool Scan = false;               // the game itself looks for devices and lists them
  bool Pair = false;               // the game can pair a device
  bool Power = false;              // the game can turn Bluetooth on
  bool TurnOn = false;             // the game can ask the system to turn Bluetooth on
  bool Connect = false;            // a paired device may be connected
  bool Disconnect = false;         // a connected one disconnected
  bool Forget = false;             // a paired one forgotten (unpaired)
  bool SystemSettings = false;     // the system's Bluetooth settings can be opened
  std::string SettingsPlace;       // where Bluetooth lies in the system's settings; may be empty
  bool PairsInBackground = false;  // the system may ask the player to confirm a pairing
};

struct BluetoothStatus {
  bool Adapter = false;
  bool Powered = false;
  std::string Name;         // the name other devices see the machine as
  bool Blocked = false;     // the system's radio switch has turned Bluetooth off
  std::string PairAddress;  // the device a pairing handed to the system is about
  std::string PairAnswer;   // "pairing", "paired", "declined", "failed", or empty
};

struct BluetoothDevice {
  std::string Address;  // stays the same while the device is listed
  std::string Name;     // empty for a device that gives none
  std::string Kind;     // "gamepad", "joystick", "keyboard", "mouse", "remote", "tablet", ...
  std::string Family;   // "playstation", "xbox", "nintendo", "8bitdo", or empty
  bool Input = false;
  bool Paired = false, Pairing = false, Connected = false;
  int Battery = -1;  // whole percent; negative when not reported
  int Signal = -1;   // 0 to 100; negative when there is no reading
};

struct BluetoothPrompt {
  std::string Kind;  // "type", "pin", or another value (the device shows the code)
  std::string Code;
  std::string Name;
};

struct BluetoothResult {
  std::string Name, Address;
  std::string Action;  // "asked", "pair", "connect", "disconnect", "forget", "turnon"
  bool Ok = false;
  std::string Error;  // the failure as a sentence; on a successful "pair", a remark
};

struct GameControllerEntry {
  std::string Name;
  std::string Device;  // the device or driver it comes through
};

class Bluetooth {
 public:
  virtual ~Bluetooth() = default;
  virtual bool IsAvailable() const = 0;
  virtual BluetoothAbilities GetAbilities() const = 0;
  virtual bool HasPermission() const = 0;
  virtual void AskPermission() = 0;
  virtual std::optional<BluetoothStatus> GetStatus() const = 0;
  virtual std::vector<BluetoothDevice> GetDevices() const = 0;
  virtual std::string GetBusy() const = 0;
  virtual std::optional<BluetoothPrompt> GetPrompt() const = 0;
  virtual std::string GetPairing() const = 0;
  virtual void StopPairing() = 0;
  virtual std::optional<BluetoothResult> GetLastResult() const = 0;
  virtual std::string GetError() const = 0;
  virtual std::vector<GameControllerEntry> GetGameControllers() const = 0;
  virtual bool IsScanning() const = 0;
  virtual void Scan(int seconds) = 0;
  virtual void StopScan() = 0;
  virtual void SetPower(bool on) = 0;
  virtual void Pair(const std::string& address) = 0;
  virtual void Connect(const std::string& address) = 0;
  virtual void Disconnect(const std::string& address) = 0;
  virtual void Forget(const std::string& address) = 0;
  virtual void OpenSystemSettings() = 0;
  virtual void Refresh() = 0;
};

}  // namespace qlv
