#pragma once
// The sign-in panel of profile selection: a side signs in with the online service right on its
// panel, by a code and its QR code approved on a phone (or, on a phone, on the device itself),
// or by a card at the side's reader (players/card_sign_in.hpp). Once approved, the account's
// profile is brought to this machine and the side is ready. At home a box decides whether the
// device keeps the sign-in; in credit mode every game signs in afresh.
//
// One module per visit of the screen (`fn::ProfileSignIn::Load`): every side's state starts
// empty with each screen. Attempts hear how they went from the online-service ticker, which
// runs every 0.25 s while profile selection is up.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/later_subsystems.hpp"
#include "players/card_sign_in.hpp"
#include "players/profile_select_sign_in.hpp"
#include "scene/actor.hpp"

namespace qlv::fn {
// The engine's network service opening an address in the system's browser; a native addition
// that a build may lack (tested for before use). False when it did not open.
inline constexpr Overridable<bool(const std::string& url)> OpenUrl{"OpenUrl"};
}  // namespace qlv::fn

namespace qlv::ProfileSignIn {

// What is fixed as the module loads.
struct Settings {
  bool phone = false;       // iOS, or Android but not Android TV
  bool opens_here = false;  // a phone not paired with an arcade: approval on the device itself
  bool at_home = true;      // not in credit mode
  bool card_readers = false;
  bool touch_first = false;  // players mostly tap: no hints line
  std::string retry_hint;    // "Tap to try again." or "START: try again"
  double qr_size = 104;      // 84 on a phone
};
Settings ReadSettings(System& sys);

inline constexpr double kPanelWidth = 228, kPanelHeight = 222;

// A failure's status line: the service's message, cut to a length a panel can show, then how to
// try again.
inline constexpr int kFailureChars = 140;
std::string FailureLine(std::string_view message, std::string_view retry);

// The 1-based place of the local profile with that ID among the engine's local profiles.
std::optional<int> LocalIndexOf(const System& sys, const std::string& id);

// A side's sign-in on this screen.
struct Side {
  bool open = false;
  Ready ready;
  bool keep = true;
  std::shared_ptr<SignInAttempt> attempt;
  std::optional<SignInLink> link;
  bool busy = false;      // the approved account's profile is being brought
  bool retry = false;     // the last try failed
  bool kept = false;      // the side's sign-in stays on this machine with a profile of its own
  bool held = false;      // the side's own profile already signs it in
  bool approved = false;  // the code was approved: the account icon in its place
  CardSide card;
  StatusLine status;
};

class SignInPanels final : public Module {
 public:
  explicit SignInPanels(System& sys);
  ~SignInPanels() override;

  bool IsOpen(PlayerNumber pn) const override;
  void Open(PlayerNumber pn, Ready ready) override;
  void Close(PlayerNumber pn) override;
  void Back(PlayerNumber pn) override;
  void Input(const ButtonEvent& event) override;
  bool Tap(PlayerNumber pn, double x, double y) override;
  std::unique_ptr<scene::Frame> Panel(PlayerNumber pn) override;

  // A first press; false when the side's panel is not open.
  bool Press(const ButtonEvent& event);
  // Asks for a new code.
  void Begin(PlayerNumber pn);
  // The step after approval.
  void Continue(PlayerNumber pn, const std::shared_ptr<SignInAttempt>& attempt,
                const OnlineAccount& account, bool keep);
  // While the side's card is in a step that holds the side.
  bool CardBusy(PlayerNumber pn) const;
  // A side's button, when its card takes it.
  bool CardInput(PlayerNumber pn, const std::string& button);

  const Settings& settings() const { return settings_; }
  const Side& side(PlayerNumber pn) const { return sides_[Index(pn)]; }

 private:
  struct View;
  static std::size_t Index(PlayerNumber pn) { return static_cast<std::size_t>(pn); }
  Side& rec(PlayerNumber pn) { return sides_[Index(pn)]; }
  View* view(PlayerNumber pn) const;
  void set_status(PlayerNumber pn, StatusLine line);
  void failed(PlayerNumber pn, const std::string& message);
  void reset_look(PlayerNumber pn);
  void hide_panel(PlayerNumber pn);
  void toggle_keep(PlayerNumber pn);
  void open_here(PlayerNumber pn);
  void card_changed(PlayerNumber pn);
  void redraw_card(PlayerNumber pn);
  std::optional<CardReaderState> card_of(PlayerNumber pn) const;

  System& sys_;
  Settings settings_;
  std::array<Side, 2> sides_;
  std::array<std::unique_ptr<View>, 2> views_;
  std::array<Subscription, 2> account_changed_;
};

// Defines `fn::ProfileSignIn::Load` and runs the online-service ticker on profile selection (a
// load step of the players').
void InstallSignIn(System& sys);

}  // namespace qlv::ProfileSignIn
