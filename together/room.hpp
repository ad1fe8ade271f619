#pragma once
// The room on the Play Together screen, once this device is in one: its devices and how well
// each keeps time, the song being played, the leader's settings, the way to the songs, the sync
// test and the audio offset, and leaving; a managed room, whose manager picks and starts every
// song from the service's website, shows less and cannot be left from here. Everything is read
// from the session service each time the rows are built.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "platform/multiplayer.hpp"

namespace qlv::together {

struct TogetherContext;

// The settings' choices, in order.
inline constexpr const char* kPickModes[] = {kPickLeader, kPickTurns, kPickRandom};

// "Leader picks", "Take turns", "Random each song"; any other mode as it comes.
std::string PickName(const std::string& mode);
// "When everyone is ready" for 0, else "After %d seconds".
std::string WaitText(int seconds);
// One step along leader, turns, random, wrapping at both ends (a mode not among them counts as
// the first).
std::string StepPick(const std::string& mode, int delta);
// One step along 0, 30, 60, 90, 120, stopping at both ends (a wait not among them counts as 0).
int StepWait(int seconds, int delta);
// "±%.1f ms" of a figure in milliseconds.
std::string PlusMinusMs(double ms);
// "%+d ms".
std::string OffsetText(int ms);
// A device's sync: "Leader" for the room's leader, "syncing…" while its sync is below 0, else
// the figure.
std::string SyncText(const MultiplayerLobbyDevice& device);

// The service offers IsManaged and it says so.
bool Managed(const Multiplayer& session);
// The machine keeps its audio offset for the operator (arcade mode).
bool Arcade(const TogetherContext& cx);
// Where the way to the songs goes: the song-selection screen once players are set up, else
// nothing (the screen's configured next screen, where players are set up).
std::optional<std::string> SongSelectScreen(const TogetherContext& cx);

// What the room's rows do beyond the session service: clear the screen's message, and go to a
// screen (nothing: the configured next screen).
struct RoomHooks {
  std::function<void()> clear_message;
  std::function<void(const std::optional<std::string>&)> go;
};
// The room's rows, managed or not, under the screen's message row.
std::vector<Look::ListRow> RoomRows(const TogetherContext& cx, Multiplayer& session,
                                    const RoomHooks& hooks);

// The room's title, the line under it and the how-to lines.
struct Heading {
  std::string title, line, hints, touch;
};
// `joining_online`: the room being joined was an online one, for the line while the room lists
// no devices yet.
Heading RoomHeading(const TogetherContext& cx, const Multiplayer& session, bool joining_online);

// What Back does in the session's state: refused in a managed room, leaves the session while
// joining or in a room, else goes to the title menu.
enum class BackDoes { Refuse, Leave, TitleMenu };
BackDoes BackIn(const Multiplayer* session);
// Starts the move to that screen; nothing: the screen configuration's next screen, where players
// are set up.
void GoOn(const TogetherContext& cx, const std::optional<std::string>& screen);

// The service's site as players know it (the client's address, else the built-in one).
std::string SiteAddress(const TogetherContext& cx);

}  // namespace qlv::together
