#pragma once
// What the front end uses of the online account, as overridable functions with the least stock
// behaviour (`QLV.Online` is `fn::Online`). Until that subsystem exists the game is offline, no
// machine is paired with an arcade, and the title menu's choices lose only what this machine
// itself cannot offer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/overridable.hpp"
#include "platform/types.hpp"
#include "scene/mesh.hpp"

namespace qlv {

class System;

namespace fn {
// The online-service client reaches the service.
inline constexpr Overridable<bool()> Online{"QLV.Online"};
// The machine, paired with an arcade, is in arcade mode.
inline constexpr Overridable<bool()> ArcadeMode{"QLV.ArcadeMode"};
// The title menu's comma-separated choice names without those this machine or its accounts
// cannot use.
inline constexpr Overridable<std::string(const std::string& choices)> TitleChoices{
    "QLV.TitleChoices"};
// Coin-operated play, where each sign-in lasts for the current credit.
inline constexpr Overridable<bool()> CreditMode{"QLV.CreditMode"};
// Rebuilds the account tables from the online-service client.
inline constexpr Overridable<void()> Sync{"QLV.Sync"};
// The product's brand word for the version line: a native function of the product, which a
// build may lack (tested for before it is called; nothing defines it here).
inline constexpr Overridable<std::string()> ProductBrand{"ProductBrand"};
}  // namespace fn

// ---- Signing a side in on the online service

// An account as the online account keeps it.
struct OnlineAccount {
  std::string display_name;
  std::string username;
};
// Its display name, else its user name, else nothing (also for no account).
std::optional<std::string> AccountName(const OnlineAccount* account);

// The code a side types on the service's link page, with its approval page and QR code.
struct SignInLink {
  std::string code;
  std::optional<std::string> verify_url;
  std::vector<std::string> qr;  // rows of "1" (dark) and "0", first row on top
};

struct SignInTarget {
  PlayerNumber pn = PlayerNumber::P1;
  bool keep = false;  // a sign-in the device may keep; false: for this game only
  // A local profile's folder to link to the account instead ("/Save/LocalProfiles/<Id>/").
  std::optional<std::string> dir{};
};

// Shown once the code is there, approved once the side is signed in, failed with the text to
// show.
struct SignInHandlers {
  std::function<void(const SignInLink& link)> shown;
  std::function<void(const OnlineAccount& account)> approved;
  std::function<void(const std::string& message)> failed;
};

// One side's device sign-in under way. A cancelled attempt calls no handler again.
class SignInAttempt {
 public:
  explicit SignInAttempt(SignInHandlers handlers) : handlers_(std::move(handlers)) {}
  virtual ~SignInAttempt() = default;
  // Ends the attempt once; later calls do nothing.
  void Cancel();
  bool cancelled() const { return cancelled_; }

 protected:
  virtual void on_cancel() {}
  void shown(const SignInLink& link) const;
  void approved(const OnlineAccount& account) const;
  void failed(const std::string& message) const;

 private:
  SignInHandlers handlers_;
  bool cancelled_ = false;
};

// The stock attempt, without the service: it fails as the ticker next comes by (fn::OnlineTick).
std::shared_ptr<SignInAttempt> StartOfflineSignIn(System& sys, SignInHandlers handlers);

// Where a freshly signed-in account already had a profile on this machine.
struct PreparedHere {
  std::string id;
  bool kept = false;
  bool linked = false;
};
using PrepareProgress = std::function<void(const std::string& text)>;
using PrepareDone = std::function<void(bool ok, const std::string& message,
                                       const std::optional<std::string>& profile_id,
                                       const std::optional<PreparedHere>& here)>;

namespace fn {
// Starts the side's device sign-in.
inline constexpr Overridable<std::shared_ptr<SignInAttempt>(SignInTarget, SignInHandlers)>
    StartSignIn{"QLV.StartSignIn"};
// Brings a freshly signed-in side's account profile to this machine.
inline constexpr Overridable<void(PlayerNumber, const OnlineAccount&, bool keep, PrepareProgress,
                                  PrepareDone)>
    PrepareRemoteProfile{"QLV.PrepareRemoteProfile"};
// Keeps an approved side's sign-in on this device with a local profile: done gives the
// profile's ID and where the account had a profile here before the keep; with ok, a message
// says the sign-in was kept for this session only, and why.
inline constexpr Overridable<void(PlayerNumber, const OnlineAccount&, PrepareProgress, PrepareDone)>
    KeepProfile{"QLV.KeepProfile"};
// The online-service ticker's work, every 0.25 s: the offline stand-in's sign-in attempts hear
// that they failed (a sign-in with the service hears the client's news as it comes).
inline constexpr Overridable<void()> OnlineTick{"QLV.OnlineTick"};
}  // namespace fn

inline constexpr double kOnlineTickSeconds = 0.25;
// What the offline client says of a device sign-in.
inline constexpr const char* kOfflineSignIn = "The online service can't be reached.";

// A QR code as quads, one per dark module, black, `size` wide and centred on the origin, with
// a light margin of 3 modules about it: a module is size / (rows + 6) (scene::QrVertices).
std::vector<scene::Vertex> QRVertices(const std::vector<std::string>& rows, double size);

// The messages of the online account.
inline constexpr const char* kQuorlavineChanged = "QuorlavineChanged";
inline constexpr const char* kMachineChanged = "QuorlavineMachineChanged";

// The choice names of the title menu that this machine cannot use whatever its accounts: Exit
// in a browser, on phones, tablets and TVs and outside home coin mode.
std::string StockTitleChoices(const System& sys, const std::string& choices);

// Defines the stock functions (a load step of the front end's).
void DefineFrontendLaterSubsystems(System& sys);

}  // namespace qlv
