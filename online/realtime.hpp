#pragma once
// One realtime socket per signed-in joined player (`QLV.Socket`): it hears the service's news
// (the connection ready, the configuration, the online library, money matches) and carries the
// player's presence. Sockets follow the account records (online/accounts.hpp).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "online/accounts.hpp"
#include "online/context.hpp"

namespace qlv::online {

inline constexpr const char* kLibraryChanged = "QuorlavineLibraryChanged";
inline constexpr double kPingSeconds = 30;

// One event heard on a socket, read from its untrusted text: nothing for anything but an object
// with a text type. `data` is the event's data, null when it has none.
struct RealtimeEvent {
  std::string type;
  nlohmann::json data;
};
std::optional<RealtimeEvent> ReadRealtimeEvent(std::string_view text);

// Opens the record's socket: only with a token and a realtime address, and only when its token
// has none open (the socket keeps the record it was first opened for).
void OpenSocket(const OnlineContext& cx, const Record& record);
// Closes the socket of the record's token and forgets its ready mark.
void CloseSocket(const OnlineContext& cx, const std::string& token);
bool SocketReady(const OnlineContext& cx, const AccountRecord* record);
// The clock's seconds at which the record's socket last became ready (at first, or again after a
// drop); none while it is not ready.
std::optional<double> SocketReadySince(const OnlineContext& cx, const AccountRecord* record);
// How many sockets are open.
std::size_t OpenSockets(const OnlineContext& cx);

// The presence status of a screen's name.
std::string PresenceStatus(const std::string& screen);
// Sends the side's presence on the record's socket unless it is unchanged.
void SendPresence(const OnlineContext& cx, const Record& record, const std::string& pn);
// The top screen changed: the status follows it and every joined side's presence is sent.
void ScreenPresence(const OnlineContext& cx, const std::string& screen);

}  // namespace qlv::online
