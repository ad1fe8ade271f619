#pragma once
// The operator's arcade page `ScreenQuorlavineArcade` (whether the machine is paired with an
// arcade on the service, arcade mode and unpairing) and the pairing screen
// `ScreenQuorlavineArcadePair` (a claim code and its QR code that a manager of the arcade claims
// on the website). Both show the client's `MachineState`, read afresh each time.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "look/rows_model.hpp"
#include "online/context.hpp"
#include "platform/online_client.hpp"

namespace qlv::online {

inline constexpr const char* kArcadePage = "ScreenQuorlavineArcade";
inline constexpr const char* kArcadePairScreen = "ScreenQuorlavineArcadePair";

// What the arcade page's rows do.
struct ArcadeActions {
  std::function<void()> pair, toggle, unpair, back;
};

// The page's rows for the record (nothing: a build that cannot pair), with the unpair question
// as it stands; `site` is the service's shown address.
std::vector<Look::ListRow> ArcadeRows(const std::optional<MachineState>& machine, bool asked,
                                      const std::string& site, const ArcadeActions& act);

// The pairing screen's status line for the record, and its tone.
enum class PairTone { Normal, Failure, Success };
struct PairStatus {
  std::string text;
  PairTone tone = PairTone::Normal;
  bool new_code = false;  // Start or a tap asks for a new code
};
PairStatus PairingStatus(const MachineState& machine, bool touch_first);

// The two screens (a load step).
void InstallArcadePages(const OnlineContext& cx);

}  // namespace qlv::online
