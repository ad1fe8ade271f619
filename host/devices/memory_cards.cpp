/*
 * Keeps the sticks in the order they were plugged in and works out which player has which. No
 * assignment is stored: holders() derives it afresh from the sticks' order, their states and the
 * two chosen ports, and both CardName and GetStorageDevices rely on it. Changes to the sticks or
 * the problem code only raise changed_, which advance() turns into a single broadcast. Choosing or
 * clearing a port raises nothing, but the next question already sees it.
 */
#include "host/devices/memory_cards.hpp"

#include <algorithm>

#include "host/files/file_system.hpp"
#include "host/files/profiles.hpp"
#include "platform/messages.hpp"
#include "platform/preferences.hpp"

namespace qlv::host {

namespace {

// Whether a stick in port `slot` is in the port `key` or behind it.
bool InPort(const std::string& slot, const std::string& key) {
  // The dot after the key is what tells a hub's port from a longer number: "1.3" is behind "1",
  // while "10" is not.
  return slot == key || (slot.size() > key.size() && slot.compare(0, key.size(), key) == 0 &&
                         slot[key.size()] == '.');
}

int Index(PlayerNumber pn) {
  return pn == PlayerNumber::P2 ? 1 : 0;
}

}  // namespace

HostMemoryCards::HostMemoryCards(HostFileSystem& files, const HostProfiles& profiles,
                                 const EnginePreferences& prefs, MessageBus& messages)
    : files_(files), profiles_(profiles), prefs_(prefs), messages_(messages) {}

std::string HostMemoryCards::PortLabel(const std::string& key) {
  if (key.empty()) return "";
  std::string label = "USB " + key;
  std::replace(label.begin(), label.end(), '.', '-');
  return label;
}

std::optional<std::string> HostMemoryCards::CardName(PlayerNumber pn) const {
  // A preference that is missing or not a boolean counts as off.
  const Value on = prefs_.get("MemoryCards");
  if (!on.is_bool() || !on.as_bool()) return std::nullopt;
  const int held = holders()[Index(pn)];
  if (held < 0) return std::nullopt;
  const StorageDevice& d = sticks_[held].device;
  // A stick still "checking" stays with its player but gives no name yet.
  return d.State == "ready" ? d.Profile : std::nullopt;
}

// Each player's port takes its first usable stick; a player of any port then takes the first
// usable stick that is in nobody's port, in the order they were plugged in. Allocates nothing:
// the profile choice asks it on menu frames.
std::array<int, 2> HostMemoryCards::holders() const {
  // -1 also means "still looking": each search below stops as soon as its entry is set.
  std::array<int, 2> held{-1, -1};
  auto usable = [&](int i) {
    // A stick in "error" is passed over, so the next one in line moves up; one that is "checking"
    // keeps its place.
    return held[0] != i && held[1] != i && sticks_[i].device.State != "error";
  };
  const int n = static_cast<int>(sticks_.size());
  // Players with a chosen port go first, or a player of any port could take their stick. With P2
  // on port "1" and sticks in "1" and "2", P1 gets the one in "2". When both choose the same port,
  // P1 gets its first stick and P2 the next.
  for (int p = 0; p < 2; ++p) {
    if (slots_[p].empty()) continue;
    for (int i = 0; i < n && held[p] < 0; ++i)
      if (usable(i) && InPort(sticks_[i].device.Slot, slots_[p])) held[p] = i;
  }
  for (int p = 0; p < 2; ++p) {
    if (!slots_[p].empty()) continue;
    for (int i = 0; i < n && held[p] < 0; ++i) {
      const std::string& at = sticks_[i].device.Slot;
      // A stick in a chosen port is ruled out even if nobody holds it, so a second stick in P1's
      // hub does not fall to P2.
      const bool others = std::any_of(slots_.begin(), slots_.end(), [&](const std::string& k) {
        return !k.empty() && InPort(at, k);
      });
      if (usable(i) && !others) held[p] = i;
    }
  }
  return held;
}

std::optional<StoragePort> HostMemoryCards::GetSlot(PlayerNumber pn) const {
  if (!has_slots_) return std::nullopt;
  const std::string& key = slots_[Index(pn)];
  return StoragePort{key, PortLabel(key)};
}

void HostMemoryCards::SetSlot(PlayerNumber pn, const std::string& key) {
  if (has_slots_) slots_[Index(pn)] = key;
}

void HostMemoryCards::ClearSlots() {
  if (has_slots_) slots_ = {};
}

StorageDevices HostMemoryCards::GetStorageDevices() const {
  StorageDevices out;
  out.Problem = problem_;
  for (const Stick& s : sticks_) out.Devices.push_back(s.device);
  const std::array<int, 2> held = holders();
  // The indexes from holders() fit out.Devices because it was filled in the order of sticks_. The
  // marks go on these copies only.
  for (int p = 0; p < 2; ++p)
    if (held[p] >= 0) out.Devices[held[p]].Player = p == 0 ? PlayerNumber::P1 : PlayerNumber::P2;
  return out;
}

void HostMemoryCards::plug(const std::string& key, const std::filesystem::path& folder,
                           const std::string& vendor, const std::string& product) {
  Stick s;
  s.device.Vendor = vendor;
  s.device.Product = product;
  s.device.VolumeLabel = folder.filename().string();
  s.device.State = "ready";
  s.device.Slot = key;
  s.device.Label = PortLabel(key);
  // The count never goes down when a stick is pulled, so a mount path is not used twice: a first
  // stick pulled and plugged in again comes back as "/Sticks/2".
  s.device.Arrival = ++arrivals_;
  s.mount = "/Sticks/" + std::to_string(arrivals_);
  // The profile is read through a path under this mount, so the mount has to come first.
  files_.mount(s.mount, folder);
  // A profile without a name that can be read counts as none.
  if (auto profile = profiles_.read_profile(s.mount + "/Profile/");
      profile && !profile->display_name.empty())
    s.device.Profile = profile->display_name;
  sticks_.push_back(std::move(s));
  changed_ = true;
}

HostMemoryCards::Stick* HostMemoryCards::latest_in(const std::string& key) {
  // The newest stick is last, hence the search from the back. The pointer returned is good only
  // until sticks_ next grows or shrinks.
  for (auto it = sticks_.rbegin(); it != sticks_.rend(); ++it)
    if (it->device.Slot == key) return &*it;
  return nullptr;
}

bool HostMemoryCards::pull(const std::string& key) {
  Stick* s = latest_in(key);
  if (!s) return false;
  // The mount path belongs to the stick, so it is used before the erase below does away with it.
  files_.unmount(s->mount);
  sticks_.erase(sticks_.begin() + (s - sticks_.data()));
  changed_ = true;
  return true;
}

bool HostMemoryCards::set_state(const std::string& key, const std::string& state,
                                const std::string& error) {
  Stick* s = latest_in(key);
  if (!s) return false;
  s->device.State = state;
  // Any state other than "error" drops an earlier error code.
  s->device.Error = state == "error" ? error : "";
  changed_ = true;
  return true;
}

void HostMemoryCards::advance() {
  if (!changed_) return;
  // Lowered before the broadcast, so a change made by a listener during it is announced on the
  // next frame.
  changed_ = false;
  messages_.broadcast("StorageDevicesChanged");
}

}  // namespace qlv::host
