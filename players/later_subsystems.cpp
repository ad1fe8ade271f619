/*
 * Fills the system's function registry with stock answers, so that the players' code can call on
 * other subsystems before they are built. Most defaults return a fixed no or nothing, but three
 * act on the system: ProfileLoaded broadcasts a message, RemoteProfilesOn caches what a file says
 * and QueueRemoteSignIn appends to a queue. Those three hold the system by reference, so it must
 * outlive them.
 */
#include "players/later_subsystems.hpp"

#include "core/system.hpp"
#include "scene/frame.hpp"

namespace qlv {

namespace {

constexpr const char* kRemoteProfilesOnFile = "/Save/Quorlavine/remote-profiles-on.txt";

// What the offline service remembers of the remote-profiles switch, read once.
struct RememberedRemoteProfiles {
  // Empty until the file has been looked at, which keeps "not read yet" apart from a remembered
  // no.
  std::optional<bool> on;
};

}  // namespace

void DefinePlayersLaterSubsystems(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::MoneyMatch::Live, [] { return false; });
  f.define_default(fn::MoneyMatch::LocalLive, [] { return false; });
  f.define_default(fn::MoneyMatch::ChartSide, [] { return PlayerNumber::P1; });
  f.define_default(fn::MoneyMatch::ApplyRules, [] {});
  // Destroying the returned pointer needs the complete class, hence the include of
  // scene/frame.hpp; the header only declares it.
  f.define_default(fn::MoneyMatch::OptionsLayer, [] { return std::unique_ptr<scene::Frame>(); });
  f.define_default(fn::Together::StageRate, [] { return std::optional<double>(); });
  f.define_default(fn::Together::Following, [] { return false; });
  f.define_default(fn::Together::ChartLocked, [] { return false; });
  f.define_default(fn::PlayLink::Ready, [] { return false; });
  f.define_default(fn::PlayLink::OptionsNextChosen, [](const std::string&) { return false; });
  f.define_default(fn::ManagedOptionsFor,
                   [](PlayerNumber) { return std::optional<ManagedSnapshot>(); });
  f.define_default(fn::DropManagedOptions, [](PlayerNumber) {});
  // Offline: the account linked to a profile comes back with the online account's subsystem.
  f.define_default(fn::ProfileLoaded, [&sys](PlayerNumber, const std::string&) {
    sys.svc.messages.broadcast("QuorlavineChanged");
  });
  f.define_default(fn::RemoteProfileSaved, [](const std::string&) {});
  f.define_default(fn::RemoteProfilesOn, [&sys] {
    std::optional<bool>& remembered = sys.part<RememberedRemoteProfiles>().on;
    if (!remembered) {
      const std::optional<std::string> text = sys.svc.files.read(kRemoteProfilesOnFile);
      // Only the first character counts: "1" followed by a line break is on, while "0", an empty
      // file or no file is off. The off is remembered too, so a later edit of the file goes
      // unseen.
      remembered = text && text->substr(0, 1) == "1";
    }
    return *remembered;
  });
  f.define_default(fn::LinkedName, [](const std::string&) { return std::optional<std::string>(); });
  f.define_default(fn::QueueRemoteSignIn,
                   [&sys](PlayerNumber pn) { sys.part<RemoteSignInQueue>().sides.push_back(pn); });
  f.define_default(fn::DropPrepared, [](PlayerNumber) {});
}

}  // namespace qlv
