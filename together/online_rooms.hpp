#pragma once
// The online rooms the product's online service hosts, so that friends on any network play
// together: the rooms an account can see ("play/rooms"), read once into typed records with
// every field bounded; whether this device can open and join them now, and as which account;
// the name a new room takes; and how a room reads in the Play Together list.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/accounts.hpp"

namespace qlv {
class Log;
}

namespace qlv::together {

struct TogetherContext;

// The account that opened a room.
struct PlayRoomOwner {
  std::string username, display_name;
};

// One online room as "play/rooms" gives it.
struct PlayRoom {
  std::string name;
  std::string code;  // the row's key is "online " and it
  std::string url;   // what JoinUrl joins, with the account's token
  int devices = 0;
  int max_devices = 8;
  PlayRoomOwner owner;
  std::string song_title;  // the song being played there, or empty
};

// The most rooms one answer is read for, and the longest text a field may hold; a room with a
// longer field, a count out of range or no code or address is dropped with a log line.
inline constexpr std::size_t kMostRooms = 200;
inline constexpr std::size_t kLongestField = 256;
inline constexpr int kMostDevices = 64;

// One room, or nothing when the record is not one. `service` is the service's address: a room
// whose address is on another host is dropped, as joining it would hand that host the token.
std::optional<PlayRoom> ReadRoom(const nlohmann::json& data, const std::string& service, Log& log);
// The rooms of an answer's data: anything but a list is no rooms.
std::vector<PlayRoom> ReadRooms(const nlohmann::json& data, const std::string& service, Log& log);

// The host of an address ("wss://Rooms.Example:443/x" gives "rooms.example"), in lower case;
// empty when it has none.
std::string HostOf(const std::string& url);

// The name a new room takes: the account's name ("My" without one) and "'s room", cut to a
// room name's 40 bytes where a character begins (`CutOnCharacter`).
std::string NewRoomName(const std::optional<std::string>& account_name);

// Who opened the room, as its row says: "yours" when the owner's username is the account's
// exactly, else the owner's display name, else the username, else empty.
std::string OwnerText(const PlayRoom& room, const std::string& username);
// The room's value: "%s · %d of %d devices%s" of the owner, its devices, its size and " · " and
// the song when there is one.
std::string RoomValue(const PlayRoom& room, const std::string& username);
// The room of the account's own with nobody in it, joined instead of opening another.
const PlayRoom* OwnEmptyRoom(const std::vector<PlayRoom>& rooms, const std::string& username);

// Whether online rooms are open to this device now, first match wins.
enum class OnlineRooms { None, Update, Offline, Ready, Link, Checking, Closed };
struct Availability {
  OnlineRooms state = OnlineRooms::None;
  online::Record account;  // Ready: the account that opens and joins rooms
};
// The accounts looked at, in order: the joined players' (P1, P2), then the local profiles'
// linked accounts in the profiles' order.
Availability AvailabilityOf(const TogetherContext& cx,
                            const std::vector<online::LinkedProfileEntry>& profiles);

// The "Host an online room" row's value for a state (Ready: `opening` says which).
std::string AvailabilityValue(OnlineRooms state, bool opening);

}  // namespace qlv::together
