#pragma once
// The fallback layer's plain sign-in screen, the overlay of `ScreenQuorlavineSignIn` that a theme
// without its own gets (this theme's sign-in screen, registered after it, stands over it): every
// joined player the client wants asked is shown a code and its QR code; a signed-in player whose
// profile carries an outside score service's key is offered to bring those scores over. Start
// acts, Select declines, Back goes on; each has a button to tap. Once nobody is waiting or
// deciding for six ticks of 0.25 s in a row, the screen moves on by itself. Its words are the
// language strings of section "ScreenQuorlavineSignIn".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/context.hpp"
#include "platform/online_client.hpp"
#include "platform/sign_in_offers.hpp"
#include "platform/value.hpp"

namespace qlv::online::plain {

inline constexpr double kTickSeconds = 0.25;
inline constexpr double kSettledSeconds = 1.5;

// A formatted language string of the screen's section by key.
using Words = std::function<std::string(const char* key, const std::vector<Value>& values)>;

// A side's sign-in needs a new code: expired, denied, failed or signed out.
bool NeedsNewCode(SignInState state);
// What a side's panel says.
std::string PanelMessage(const AccountState& account,
                         const std::optional<GrooveStatsImportState>& offer, const Words& words);
// "%d:%02d" of the seconds left, rounded down and never below 0.
std::string TimeLeft(double seconds);

// One side as the screen reads it at a refresh.
struct SideNow {
  bool joined = false;
  bool ask = false;  // the client still wants it asked
  AccountState account{};
  std::optional<GrooveStatsImportState> offer{};
};
// Nobody is waiting or deciding: every joined side is signed in or not asked any more, with no
// offer open and no import being sent.
bool Settled(const std::vector<SideNow>& sides);

// The overlay and the screen's behaviour (a load step, before this theme's sign-in screen).
void InstallPlainSignInScreen(const OnlineContext& cx);

}  // namespace qlv::online::plain
