#pragma once
// The engine's memory cards: whether a card is in a side's slot, and the name of its profile;
// and the USB sticks behind them: the physical port each player takes sticks in, and every
// stick plugged in.

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

// One physical USB port as a player's slot. The key names the port; a port behind a hub has
// its hub port's key followed by "." and more; the empty key is any port. The label is shown.
struct StoragePort {
  std::string Key;
  std::string Label;
};

// One stick plugged in.
struct StorageDevice {
  std::string Vendor, Product, VolumeLabel;  // each may be empty
  std::string State;                         // "error", "checking", else ready to use
  std::string Error;                         // the error code while "error"; may be empty
  std::optional<std::string> Profile;        // the name of the profile on it
  std::optional<PlayerNumber> Player;        // the player it is taken for
  std::string Slot;                          // the port's key; empty when it cannot be told
  std::string Label;                         // that port's label; may be empty
  double Arrival = 0;                        // grows with each stick plugged in
};

struct StorageDevices {
  std::vector<StorageDevice> Devices;
  std::string Problem;  // empty: no problem
};

class MemoryCards {
 public:
  virtual ~MemoryCards() = default;
  // The display name of the profile on the card in the side's slot; nothing without a card.
  virtual std::optional<std::string> CardName(PlayerNumber pn) const = 0;

  // The player's port; nothing when the engine has no slots (then none of these is called).
  virtual std::optional<StoragePort> GetSlot(PlayerNumber /*pn*/) const { return std::nullopt; }
  // The player takes sticks only in that port (empty: any port).
  virtual void SetSlot(PlayerNumber /*pn*/, const std::string& /*key*/) {}
  // Both players take sticks in any port, in the order they are plugged in.
  virtual void ClearSlots() {}
  // Every stick plugged in, answered at once; sends "StorageDevicesChanged" as sticks come or go.
  virtual StorageDevices GetStorageDevices() const { return {}; }
};

}  // namespace qlv
