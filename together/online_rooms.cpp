/*
 * Reads the online service's list of rooms into bounded records, decides which account may open
 * and join them, and words both for the list. ReadRooms hands each entry to ReadRoom, which drops
 * a faulty record without losing the rest of the list. AvailabilityOf is separate from that
 * reading: it looks only at the connection and the linked accounts. Nothing is stored here, so
 * callers own the results.
 */
#include "together/online_rooms.hpp"

#include <algorithm>
#include <cctype>

#include "frontend/later_subsystems.hpp"
#include "online/context.hpp"
#include "platform/log.hpp"
#include "platform/multiplayer.hpp"
#include "platform/value.hpp"
#include "together/context.hpp"

namespace qlv::together {
namespace {

constexpr const char* kFeature = "multiplayer_online";

// A text field: absent is empty; anything but a text, or a text too long, is a fault.
bool TextField(const nlohmann::json& data, const char* name, std::string& out) {
  const auto it = data.find(name);
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  const auto& text = it->get_ref<const std::string&>();
  // The limit counts bytes, not characters; a text of exactly the limit passes.
  if (text.size() > kLongestField) return false;
  out = text;
  return true;
}

// A count field: absent keeps the default; anything but a whole number in range is a fault.
bool CountField(const nlohmann::json& data, const char* name, int least, int& out) {
  const auto it = data.find(name);
  if (it == data.end() || it->is_null()) return true;
  if (!it->is_number_integer()) return false;
  // Read as a wide number first, so a huge count fails the range test instead of being cut down to
  // an int that might pass.
  const auto n = it->get<long long>();
  if (n < least || n > kMostDevices) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

std::string HostOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  std::size_t start = scheme + 3;
  std::size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  std::string host;
  // An IPv6 address has colons of its own, so it is cut at the closing bracket, not at the first
  // colon: "[::1]:443" gives "[::1]". Without a closing bracket there is no host.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    host = close == std::string::npos ? std::string() : authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  // The unsigned char matters: `std::tolower` is undefined for negative values, which a plain char
  // can hold.
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

std::optional<PlayRoom> ReadRoom(const nlohmann::json& data, const std::string& service, Log& log) {
  if (!data.is_object()) return std::nullopt;
  PlayRoom room;
  // Stops at the first faulty field; the half-filled room is never returned, as `ok` is tested
  // below.
  bool ok = TextField(data, "name", room.name) && TextField(data, "code", room.code) &&
            TextField(data, "url", room.url) && TextField(data, "song_title", room.song_title) &&
            CountField(data, "devices", 0, room.devices) &&
            CountField(data, "max_devices", 1, room.max_devices);
  if (ok) {
    const auto owner = data.find("owner");
    // An absent or null owner is fine and leaves both names empty; an owner of another type is a
    // fault.
    if (owner != data.end() && owner->is_object())
      ok = TextField(*owner, "username", room.owner.username) &&
           TextField(*owner, "display_name", room.owner.display_name);
    else if (owner != data.end() && !owner->is_null())
      ok = false;
  }
  if (!ok || room.code.empty() || room.url.empty()) {
    log.warn("play together: an online room the service listed was not understood; left out");
    return std::nullopt;
  }
  const std::string host = HostOf(room.url);
  // The empty test comes first so that two addresses without a host don't count as equal.
  if (host.empty() || host != HostOf(service)) {
    log.warn("play together: an online room at another host than the service's; left out");
    return std::nullopt;
  }
  return room;
}

std::vector<PlayRoom> ReadRooms(const nlohmann::json& data, const std::string& service, Log& log) {
  std::vector<PlayRoom> rooms;
  if (!data.is_array()) return rooms;
  if (data.size() > kMostRooms)
    log.warn(
        "play together: the service listed more online rooms than are shown; the rest left "
        "out");
  for (const nlohmann::json& entry : data) {
    // Counts rooms kept, not entries read, so a dropped entry doesn't use up a place.
    if (rooms.size() >= kMostRooms) break;
    if (std::optional<PlayRoom> room = ReadRoom(entry, service, log))
      rooms.push_back(std::move(*room));
  }
  return rooms;
}

std::string NewRoomName(const std::optional<std::string>& account_name) {
  const std::string name = account_name && !account_name->empty() ? *account_name : "My";
  // The cut comes after the suffix is added, so a long name loses the suffix first: a 33-byte name
  // fits the 40 bytes whole with "'s room", a 36-byte one ends in "'s r".
  return CutOnCharacter(name + "'s room", kRoomNameBytes);
}

std::string OwnerText(const PlayRoom& room, const std::string& username) {
  // Without the empty test, a room with no owner name would read as "yours" on a device with no
  // account.
  if (!username.empty() && room.owner.username == username) return "yours";
  if (!room.owner.display_name.empty()) return room.owner.display_name;
  return room.owner.username;
}

std::string RoomValue(const PlayRoom& room, const std::string& username) {
  // For example "yours · 2 of 8 devices", with " · " and the title added only while a song is set.
  return FormatPrintf(
      "%s · %d of %d devices%s",
      {Value(OwnerText(room, username)), Value(room.devices), Value(room.max_devices),
       Value(room.song_title.empty() ? std::string() : " · " + room.song_title)});
}

const PlayRoom* OwnEmptyRoom(const std::vector<PlayRoom>& rooms, const std::string& username) {
  // Takes the first match in list order; the pointer leads into the caller's vector and is good
  // only until that vector changes.
  for (const PlayRoom& room : rooms)
    if (!username.empty() && room.owner.username == username && room.devices == 0) return &room;
  return nullptr;
}

Availability AvailabilityOf(const TogetherContext& cx,
                            const std::vector<online::LinkedProfileEntry>& profiles) {
  const online::OnlineContext& o = cx.online;
  if (!o.quorlavine) return {};
  if (online::UpdateRequired(o)) return {OnlineRooms::Update, nullptr};
  // When nothing answers this call the default is false, so the rooms count as offline.
  if (!cx.functions.call_or(fn::Online, false)) return {OnlineRooms::Offline, nullptr};
  std::vector<online::Record> accounts;
  const auto& players = online::AccountsOf(o).players;
  for (const char* pn : {"P1", "P2"})
    if (const auto it = players.find(pn); it != players.end() && it->second)
      accounts.push_back(it->second);
  for (const online::LinkedProfileEntry& entry : profiles)
    if (online::Record account = entry.account(o)) accounts.push_back(std::move(account));
  // The first account with a token and the feature wins, so a joined player's account is preferred
  // over a local profile's.
  for (const online::Record& account : accounts)
    if (!account->token.empty() && online::AccountFeature(account.get(), kFeature))
      return {OnlineRooms::Ready, account};
  if (accounts.empty()) return {OnlineRooms::Link, nullptr};
  // Reached only when no account is ready. An empty feature list is read as not known yet, so a
  // single such account is enough to answer Checking instead of Closed.
  for (const online::Record& account : accounts)
    if (account->features.empty()) return {OnlineRooms::Checking, nullptr};
  return {OnlineRooms::Closed, nullptr};
}

std::string AvailabilityValue(OnlineRooms state, bool opening) {
  switch (state) {
    case OnlineRooms::Update:
      return "update Quorlavine first";
    case OnlineRooms::Offline:
      return "Quorlavine can't be reached";
    case OnlineRooms::Ready:
      return opening ? "opening…" : "friends anywhere join";
    case OnlineRooms::Link:
      return "link a profile to your account first";
    case OnlineRooms::Checking:
      return "checking your account…";
    case OnlineRooms::Closed:
      return "not open to your account yet";
    // None has no text and falls to the empty string after the switch.
    case OnlineRooms::None:
      break;
  }
  return {};
}

}  // namespace qlv::together
