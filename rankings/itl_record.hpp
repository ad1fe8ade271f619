#pragma once
// The outside event's operations on this machine's players: the event named by the service's
// configuration, the player's event file in their profile folder (read at each operation,
// written whole and atomically after each change), and what keeps a play out of the event.

#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"
#include "rankings/itl_event.hpp"

namespace qlv {
struct Song;
}

namespace qlv::rankings {

struct RankingsContext;

namespace itl {

// The file that did not read is renamed to this beside it ("ITL2026.unreadable.json") before a
// new one takes its name.
std::string AsideName(const std::string& file);

ItlEventInfo Event(const RankingsContext& cx);
// The song's folder as the engine gives it ("/Songs/Group/Title/").
std::string FolderOf(const Song& song);

struct ItlFile {
  Json data;                          // the three maps always there
  std::optional<std::string> folder;  // the profile folder; none without a persistent profile
  bool unreadable = false;            // the file is there but did not read
};
ItlFile Load(const RankingsContext& cx, PlayerNumber pn);
// Writes the data over the event file. A file that did not read is first kept aside (logged);
// when it cannot be, nothing is written, so nothing kept in it is lost.
bool Save(const RankingsContext& cx, const ItlFile& file);

bool IsSong(const RankingsContext& cx, const Song* song, const Json* data = nullptr);
// The reasons, in words, that keep the player's last play out of the event.
std::vector<std::string> Problems(const RankingsContext& cx, PlayerNumber pn);
// The player's last play into the event file, when it counts.
void Record(const RankingsContext& cx, PlayerNumber pn);
// The folders the quests completed with the player's last play unlock, into the event file.
void TakeUnlocks(const RankingsContext& cx, PlayerNumber pn);
std::optional<double> SavedEx(const RankingsContext& cx, PlayerNumber pn, const Song* song);
bool IsLocked(const RankingsContext& cx, PlayerNumber pn, const Song* song);

// Defines the results screen's calls (`Record`, `TakeUnlocks`).
void InstallEvent(const RankingsContext& cx);

}  // namespace itl
}  // namespace qlv::rankings
