/*
 * Keeps one shared record per side and tests it against the folder in that side's profile slot.
 * Follow stores a record and may start its upload; Following checks the slot at lookup, so a stale
 * record lasts until a lookup meets it.
 */
#include "online/remote_sides.hpp"

#include <utility>

#include "online/accounts.hpp"
#include "online/remote_upload.hpp"
#include "platform/messages.hpp"
#include "platform/players.hpp"

namespace qlv::online {
namespace {

struct FollowedSides {
  std::array<RemoteSide, 2> sides;
};
struct Prepared {
  std::array<std::optional<PreparedSide>, 2> sides;
};

// The result views the caller's string, so that string must outlive it.
std::string_view WithoutSlash(std::string_view dir) {
  while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
  return dir;
}

}  // namespace

RemoteSide MakeRemoteRecord(std::string username, std::string folder, std::string profile_dir,
                            long long version, std::string token, remote::Line line) {
  auto record = std::make_shared<RemoteRecord>();
  record->username = std::move(username);
  record->folder = std::move(folder);
  record->profile_dir = std::move(profile_dir);
  record->version = version;
  record->token = std::move(token);
  record->line = std::move(line);
  return record;
}

std::array<RemoteSide, 2>& RemoteSides(const SystemSide& cx) {
  return cx.part<FollowedSides>().sides;
}

std::array<std::optional<PreparedSide>, 2>& PreparedSides(const SystemSide& cx) {
  return cx.part<Prepared>().sides;
}

bool SameFolder(const std::string& a, const std::string& b) {
  // An empty first folder matches nothing, not even another empty one; "/A/" and "/A" match, while
  // "/a" and "/A" don't.
  return !a.empty() && WithoutSlash(a) == WithoutSlash(b);
}

bool SlotHolds(const OnlineContext& cx, PlayerNumber pn, const std::string& dir) {
  const std::optional<ProfileInfo> profile = cx.players.profile(pn);
  return profile && SameFolder(profile->dir, dir);
}

RemoteSide Following(const OnlineContext& cx, const std::string& dir) {
  for (PlayerNumber pn : kPlayers) {
    RemoteSide& record = RemoteSides(cx)[static_cast<std::size_t>(pn)];
    if (!record || !SameFolder(record->profile_dir, dir)) continue;
    if (SlotHolds(cx, pn, dir)) return record;
    // Clears the side's own entry through the reference; an upload run under way holds its own
    // pointer, so the record survives until that ends.
    record.reset();
  }
  return nullptr;
}

void Follow(const OnlineContext& cx, PlayerNumber pn, RemoteSide record) {
  // Stored before the upload below, which finds the record by side; the record must not be null,
  // since it is read next.
  RemoteSides(cx)[static_cast<std::size_t>(pn)] = record;
  const remote::CopyState state = remote::StateOf(cx, record->line);
  // So that the next machine finds the profile and no play waits for the next save.
  if (record->version == 0 || state.unsent || state.pending) UploadRemoteProfile(cx, pn);
  cx.messages.broadcast(kChanged);
}

}  // namespace qlv::online
