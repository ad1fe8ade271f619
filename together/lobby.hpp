#pragma once
// `ScreenMultiplayer`, the Play Together screen of this theme: one list of every room this
// device can join (rooms on this network that the session service finds, and online rooms the
// product's online service hosts so that friends on any network play together) with hosting
// either kind at the top; once a room is joined, that room (together/room.hpp). The screen keeps
// no copy of the session: it rebuilds everything it shows from the service on every refresh,
// every 0.5 s and on the service's messages, and asks for the online rooms every 10 s while
// browsing.

#include "core/screen_names.hpp"

namespace qlv::together {

struct TogetherContext;

inline constexpr const char* kLobbyScreen = kScreenMultiplayer;

// The screen's overlay and behaviour (a load step).
void InstallLobby(const TogetherContext& cx);

}  // namespace qlv::together
