#pragma once
// What the host's online-service client keeps for the machine's pairing with an arcade and for
// the outside score-service links of the local profiles and of the accounts signed in on the sides
// (host/net/machine_and_links.cpp). The machine's token lives in memory only, so a pairing lasts
// until the game closes (the record says so: `Kept` false). Claim and approval addresses carry
// codes: they are shown, never logged.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/online_client.hpp"

namespace qlv::host {

// A code being polled: the pairing's or a link's.
struct PolledCode {
  std::string id;  // the service's id of the pairing or link
  double seconds_left = 0, interval = 1, until_poll = 1;
  bool polling = false;
  int generation = 0;  // a new start or a cancel makes older answers stale
};

struct MachineKeeping {
  MachineState state;
  std::optional<std::string> token;
  PolledCode code;
};

struct ProfileLinks {
  GrooveStatsImportState import;
  GrooveStatsLinkState groovestats;
  ArrowCloudLinkState arrowcloud;
  bool read = false;  // the service answered for this profile
  PolledCode gs_code, ac_code;
};

struct MachineAndLinks {
  MachineKeeping machine;
  std::map<std::string, ProfileLinks> profiles;  // by local profile id
  ProfileLinks sides[2];                         // the account signed in on each side
};

}  // namespace qlv::host
