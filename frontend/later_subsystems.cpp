/*
 * Provides the offline side of the front end's overridable functions: a sign-in that can only
 * fail, profile calls that report failure at once and a filter for the title menu's choices.
 * StartOfflineSignIn gives the caller the attempt and leaves a weak reference in a list held by
 * System. OfflineTick, reached through fn::OnlineTick, empties that list and fails the attempts
 * that are still alive. The base class's cancelled flag gates the handlers, so a cancelled attempt
 * stays silent.
 */
#include "frontend/later_subsystems.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/system.hpp"
#include "scene/qr_code.hpp"

namespace qlv {
namespace {

// A browser, a phone or tablet, or a TV: nowhere to exit to.
bool NoExit(std::string_view platform) {
  return platform.starts_with("Browser") || platform.starts_with("Web") ||
         platform.starts_with("iOS") || platform.starts_with("Android") ||
         platform.starts_with("tvOS");
}

// Yields at least one entry: "1,,4" gives "1", "" and "4", and an empty string gives a single
// empty entry. Blanks stay in the pieces so that they can be joined again as they were written.
std::vector<std::string> SplitChoices(const std::string& choices) {
  std::vector<std::string> out;
  std::string current;
  for (char c : choices) {
    if (c == ',') {
      out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // Once a first non-blank is found a last one exists too, so the length is at least 1: for " 4 "
  // both are at index 1, giving 1 - 1 + 1.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A device sign-in without the service: it fails as the ticker next comes by.
class OfflineAttempt final : public SignInAttempt {
 public:
  using SignInAttempt::SignInAttempt;
  bool tick() {
    if (cancelled() || reported_) return false;
    // Set before the handler runs, so a tick reached from inside the handler can't report a second
    // time.
    reported_ = true;
    failed(kOfflineSignIn);
    return true;
  }

 private:
  bool reported_ = false;
};

struct OfflineAttempts {
  // Weak references leave the caller as the owner: an attempt the caller has let go is not kept
  // alive here and fails silently.
  std::vector<std::weak_ptr<OfflineAttempt>> live;
};

void OfflineTick(System& sys) {
  // Handlers may start new attempts: those hear the next tick.
  std::vector<std::weak_ptr<OfflineAttempt>> now = std::move(sys.part<OfflineAttempts>().live);
  // Nothing is put back afterwards, so an attempt gets one tick and then leaves the list.
  sys.part<OfflineAttempts>().live.clear();
  for (const std::weak_ptr<OfflineAttempt>& weak : now)
    if (std::shared_ptr<OfflineAttempt> attempt = weak.lock()) attempt->tick();
}

}  // namespace

void SignInAttempt::Cancel() {
  if (cancelled_) return;
  // The flag goes up before on_cancel, so whatever an override reports from there is already muted
  // and a nested Cancel returns at once.
  cancelled_ = true;
  on_cancel();
}

void SignInAttempt::shown(const SignInLink& link) const {
  if (!cancelled_ && handlers_.shown) handlers_.shown(link);
}

void SignInAttempt::approved(const OnlineAccount& account) const {
  if (!cancelled_ && handlers_.approved) handlers_.approved(account);
}

void SignInAttempt::failed(const std::string& message) const {
  if (!cancelled_ && handlers_.failed) handlers_.failed(message);
}

std::shared_ptr<SignInAttempt> StartOfflineSignIn(System& sys, SignInHandlers handlers) {
  auto attempt = std::make_shared<OfflineAttempt>(std::move(handlers));
  sys.part<OfflineAttempts>().live.push_back(attempt);
  return attempt;
}

std::optional<std::string> AccountName(const OnlineAccount* account) {
  if (!account) return std::nullopt;
  if (!account->display_name.empty()) return account->display_name;
  if (!account->username.empty()) return account->username;
  return std::nullopt;
}

std::vector<scene::Vertex> QRVertices(const std::vector<std::string>& rows, double size) {
  return scene::QrVertices(rows, size);
}

std::string StockTitleChoices(const System& sys, const std::string& choices) {
  const std::string platform = sys.svc.display.platform_name();
  const bool browser = std::string_view(platform).starts_with("Browser") ||
                       std::string_view(platform).starts_with("Web");
  const bool home = sys.svc.machine.coin_mode() == CoinMode::Home;
  std::string out;
  bool changed = false;
  for (const std::string& raw : SplitChoices(choices)) {
    // The trimmed name is only for comparing; the raw piece is what goes back into the list. In
    // home mode on a desktop "1, 5, 4" becomes "1, 4".
    const std::string name = Trimmed(raw);
    // Play Together needs a session service, money matches a player who can play them: neither
    // is on this machine until those subsystems exist.
    const bool drop = name == "5" || name == "9" || (name == "7" && browser) ||
                      (name == "4" && (NoExit(platform) || !home));
    if (drop) {
      changed = true;
      continue;
    }
    if (!out.empty()) out += ',';
    out += raw;
  }
  // With nothing dropped the caller gets its own string back, not a rebuilt one.
  return changed ? out : choices;
}

void DefineFrontendLaterSubsystems(System& sys) {
  sys.functions.define_default(fn::Online, [] { return false; });
  sys.functions.define_default(fn::ArcadeMode, [] { return false; });
  sys.functions.define_default(fn::CreditMode, [] { return false; });
  sys.functions.define_default(fn::Sync, [] {});
  sys.functions.define_default(fn::StartSignIn, [&sys](SignInTarget, SignInHandlers handlers) {
    return StartOfflineSignIn(sys, std::move(handlers));
  });
  // Without a token nothing can be brought.
  sys.functions.define_default(
      fn::PrepareRemoteProfile,
      [](PlayerNumber, const OnlineAccount&, bool, PrepareProgress, PrepareDone done) {
        // Reports before the call returns, so callers must be ready for done to run inside it. The
        // test matters because calling an empty std::function throws.
        if (done) done(false, "Sign in first.", std::nullopt, std::nullopt);
      });
  sys.functions.define_default(
      fn::KeepProfile, [](PlayerNumber, const OnlineAccount&, PrepareProgress, PrepareDone done) {
        if (done) done(false, "Sign in first.", std::nullopt, std::nullopt);
      });
  sys.functions.define_default(fn::OnlineTick, [&sys] { OfflineTick(sys); });
  sys.functions.define_default(fn::TitleChoices, [&sys](const std::string& choices) {
    return StockTitleChoices(sys, choices);
  });
}

}  // namespace qlv
