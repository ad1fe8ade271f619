#pragma once
// The product's native Wi-Fi service: the machine's connection, the networks in range, joining
// and forgetting them, the radio, the Wi-Fi country and the connection's addressing. It works
// in the background and is asked for its state; it broadcasts "WifiChanged" (no parameters)
// whenever its status, networks, busy text, error or last result change. Passwords reach it as
// plain values and never leave it.

#include <optional>
#include <string>
#include <vector>

namespace qlv {

struct WifiAbilities {
  bool Radio = false;            // the radio may be switched
  bool Join = false;             // networks may be joined
  bool JoinsInSettings = false;  // a join is finished in the system's own settings
  bool Approves = false;         // the system asks the player before it joins
  bool Addressing = false;       // the addressing may be set
  bool Forget = false;           // saved networks may be forgotten
  bool Country = false;          // the Wi-Fi country may be set
  bool SystemSettings = false;   // the system's Wi-Fi settings can be opened
};

struct WifiStatus {
  std::string State;  // "connected", "connecting", "off", "unavailable"
  std::string Kind;   // "wifi" or "ethernet"
  std::string Ssid;
  int Signal = 0;  // whole percent
  std::string Address;
  int Prefix = 0;
  std::string Gateway;
  std::string Dns;  // up to three, separated by commas
  bool Manual = false;
  bool RadioOn = false;
  bool WifiDevice = false;
  std::string Country;     // two letters, or empty
  std::string JoinAnswer;  // "settings", "returned", "saved", "joined", "declined", "failed"
};

struct WifiNetwork {
  std::string Ssid;
  int Signal = 0;
  bool Secure = false;
  bool Known = false;
  bool Connected = false;
};

struct WifiResult {
  std::string Action;  // "join", "asked", "forget", "address", "radio", "country"
  bool Ok = false;
  std::string Ssid;
  std::string Error;
};

// The addressing asked for: from the network, or by hand with the texts as typed.
struct WifiAddressing {
  bool Manual = false;
  std::string Address, Prefix, Gateway, Dns;
};

// A change the service accepted, or why it refused it.
struct WifiAnswer {
  bool ok = false;
  std::string why;
};

class Wifi {
 public:
  virtual ~Wifi() = default;
  virtual bool IsAvailable() const = 0;
  virtual WifiAbilities GetAbilities() const = 0;
  virtual bool IsManaged() const = 0;
  virtual void SetManaged(bool on) = 0;
  virtual bool HasPermission() const = 0;
  virtual void AskPermission() = 0;
  virtual std::optional<WifiStatus> GetStatus() const = 0;
  virtual std::vector<WifiNetwork> GetNetworks() const = 0;
  virtual void Scan() = 0;
  virtual bool HasScanned() const = 0;
  virtual void Refresh() = 0;
  virtual std::string GetBusy() const = 0;
  virtual std::string GetError() const = 0;
  virtual std::optional<WifiResult> GetLastResult() const = 0;
  virtual void Join(const std::string& ssid, const std::string& password, bool hidden) = 0;
  virtual void Forget(const std::string& ssid) = 0;
  virtual void SetRadio(bool on) = 0;
  virtual WifiAnswer SetCountry(const std::string& code) = 0;
  virtual WifiAnswer SetAddressing(const WifiAddressing& fields) = 0;
  virtual void OpenSystemSettings() = 0;
};

}  // namespace qlv
