/*
 * Sets stock answers for money matches, playing together, play links, managed options and profile
 * events, so that callers get a plain no or nothing when no subsystem supplies its own. Only
 * ProfileLoaded has an effect, and it keeps a reference to the system, which must therefore
 * outlive the registered function.
 */
#include "players/neighbours.hpp"

#include "core/system.hpp"

namespace qlv {

void InstallPlayersNeighbours(System& sys) {
  FunctionRegistry& f = sys.functions;
  f.define_default(fn::MoneyMatch::Live, [] { return false; });
  f.define_default(fn::MoneyMatch::LocalLive, [] { return false; });
  f.define_default(fn::MoneyMatch::ChartSide, [] { return PlayerNumber::P1; });
  f.define_default(fn::MoneyMatch::ApplyRules, [] {});
  f.define_default(fn::Together::StageRate, [] { return std::optional<double>(); });
  f.define_default(fn::Together::Following, [] { return false; });
  f.define_default(fn::Together::ChartLocked, [] { return false; });
  f.define_default(fn::PlayLink::Ready, [] { return false; });
  f.define_default(fn::PlayLink::OptionsNextChosen, [](const std::string&) { return false; });
  // An empty optional tells the caller that no options are being kept for the side.
  f.define_default(fn::ManagedOptionsFor,
                   [](PlayerNumber) { return std::optional<ManagedSnapshot>(); });
  f.define_default(fn::DropManagedOptions, [](PlayerNumber) {});
  // Offline: the account linked to a profile comes back with the online account's subsystem.
  f.define_default(fn::ProfileLoaded, [&sys](PlayerNumber, const std::string&) {
    // The message carries neither side nor folder, so a listener has to look up for itself what
    // changed.
    sys.svc.messages.broadcast("QuorlavineChanged");
  });
  f.define_default(fn::RemoteProfileSaved, [](const std::string&) {});
}

}  // namespace qlv
