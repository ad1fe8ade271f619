#pragma once
// The memory cards on the headless host: USB sticks plugged into ports by a scenario's world,
// each stick a real folder mounted at "/Sticks/<n>/" with its profile (if any) in "Profile/",
// read the checked way local profiles are read. Port keys are the world's own ("1", "2", "1.3"
// for port 3 of a hub in port 1); a stick in a port the world leaves unknown has the empty key.
// Sticks go to players by their ports, or in the order they are plugged in for a player who
// takes any port; a card's profile is read only while USB profiles (`MemoryCards`) are on.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/memory_cards.hpp"

namespace qlv {
class EnginePreferences;
class MessageBus;
}  // namespace qlv

namespace qlv::host {

class HostFileSystem;
class HostProfiles;

class HostMemoryCards : public MemoryCards {
 public:
  HostMemoryCards(HostFileSystem& files, const HostProfiles& profiles,
                  const EnginePreferences& prefs, MessageBus& messages);

  std::optional<std::string> CardName(PlayerNumber pn) const override;
  std::optional<StoragePort> GetSlot(PlayerNumber pn) const override;
  void SetSlot(PlayerNumber pn, const std::string& key) override;
  void ClearSlots() override;
  StorageDevices GetStorageDevices() const override;

  // The scripted world. A stick plugged into `key` (empty: a port that cannot be told) from a
  // real folder, named by the maker and product given; pulling takes out the latest stick in
  // that port. The frame's advance() sends "StorageDevicesChanged" once for every change since
  // the last frame, so sticks plugged in within one frame come at the same moment.
  void plug(const std::string& key, const std::filesystem::path& folder, const std::string& vendor,
            const std::string& product);
  bool pull(const std::string& key);
  // The latest stick in that port is "ready", "checking" or "error" (with its code).
  bool set_state(const std::string& key, const std::string& state, const std::string& error);
  void set_problem(const std::string& code) {
    problem_ = code;
    changed_ = true;
  }
  // Whether this engine has slots at all.
  void set_has_slots(bool on) { has_slots_ = on; }

  void advance();

  // The label the host shows for a port key.
  static std::string PortLabel(const std::string& key);

 private:
  struct Stick {
    StorageDevice device;
    std::string mount;  // "/Sticks/<n>"
  };
  Stick* latest_in(const std::string& key);
  // The stick each player takes (an index of sticks_), -1 for none.
  std::array<int, 2> holders() const;

  HostFileSystem& files_;
  const HostProfiles& profiles_;
  const EnginePreferences& prefs_;
  MessageBus& messages_;
  std::vector<Stick> sticks_;  // in the order they were plugged in
  std::array<std::string, 2> slots_;
  std::string problem_;
  bool has_slots_ = true, changed_ = false;
  int arrivals_ = 0;
};

}  // namespace qlv::host
