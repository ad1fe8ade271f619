#pragma once
// The system as the engine loads it: the platform's services, the state table, the screen
// flow, the overridable functions and the product's namespace tables, built by the load steps
// of every subsystem in the fixed load order.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/branch.hpp"
#include "core/context.hpp"
#include "core/keeps.hpp"
#include "core/later_subsystems.hpp"
#include "core/load_steps.hpp"
#include "core/overridable.hpp"
#include "core/state_table.hpp"
#include "platform/services.hpp"

namespace qlv {

// The product's namespace table's plain values (`QLV.ReloadThen`, ...); its functions are
// overridable functions.
struct ProductValues {
  // The screen the song-reading screen goes on to.
  std::optional<std::string> ReloadThen;
  // The intro played to its end; the title screen shows its picture at once and clears it.
  bool IntroLanded = false;
  // What song selection's menu hands to the screens and overlays it opens, read as they open:
  // where the library's and the rankings' Back return, the pack the rankings open on, whose
  // outside board to show, and which chart or pack the sync check reads ("chart" or "pack").
  std::optional<std::string> LibraryBack, RankingsBack, RankingsPack;
  // Where the profile manager's Back leads; cleared as the operator menu is built, so that the
  // profile manager opened from it leads back to it.
  std::optional<std::string> ProfilesBack;
  std::optional<PlayerNumber> ArrowCloudBoardPlayer;
  struct SyncCheckAsk {
    PlayerNumber Player = PlayerNumber::P1;
    std::string Mode = "chart";
  };
  std::optional<SyncCheckAsk> SyncCheckAsked;
  // True while song selection's menu holds the controls (`QLV.MoneyMatch.menu_open`): the
  // money-match notice waits on song selection while it is.
  bool MoneyMatchMenuOpen = false;
};

class System {
 public:
  // A system with the core's load steps registered; the program registers the other folders'.
  explicit System(Services services);
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Runs the registered load steps phase by phase: preferences, definitions, then the state
  // table (reset at the first load, carried over later), tables, the product's steps and the
  // screens' layers and behaviours.
  void load();
  // The engine runs every script again when the screen changes shape mid-game: the new table
  // takes over the old one's records and added keys.
  void reload() { load(); }

  Services svc;
  LoadSteps load_steps;
  FunctionRegistry functions;
  Branch branch;
  ProductValues product;

  TL& tl() { return *tl_; }
  const TL& tl() const { return *tl_; }
  PlayerRecord& player(PlayerNumber pn) { return (*tl_)[pn]; }
  const PlayerRecord& player(PlayerNumber pn) const { return (*tl_)[pn]; }
  GlobalRecord& global() { return *tl_->Global; }
  const GlobalRecord& global() const { return *tl_->Global; }
  bool loaded() const { return tl_ != nullptr; }
  int load_count() const { return load_count_; }

  // Holds a registration on the platform (a listener, the step resolver) while the system
  // lives: the platform never calls into a system that is gone.
  void keep(Subscription registration) { keeps_.keep(std::move(registration)); }

  // What a piece keeps for this system (a registry, a cache), one of each type, made on first
  // use. It lives as long as the system, across reloads; caches may be filled by readers.
  template <typename T>
  T& part() const {
    return keeps_.part<T>();
  }
  Keeps& keeps() { return keeps_; }
  // The state table's slot: empty before the first load.
  const std::unique_ptr<TL>& table() const { return tl_; }

  // A folder's context record (core/context.hpp), made from this system once, as the folder's
  // first load step asks for it, and kept as long as the system.
  template <typename Context>
  const Context& context() {
    std::optional<Context>& slot = part<std::optional<Context>>();
    if (!slot) slot.emplace(Context::For(*this));
    return *slot;
  }

  // Resolves the screen configuration's next-screen expressions.
  std::optional<std::string> resolve(const std::string& expression);
  // Answers the screen configuration's computed values ("ThemePref.<Key> == <word>"); nothing
  // for any other text. Never runs a screen-flow step.
  std::optional<Value> resolve_value(const std::string& expression) const;

 private:
  void build_state_table();

  std::unique_ptr<TL> tl_;
  Keeps keeps_;  // its registrations end before its parts go
  int load_count_ = 0;
};

// The core's load steps: theme preferences, the stock and theme screen-flow steps, the play-mode
// services and margin functions, the event style's table and the product's forced settings.
void RegisterCoreLoadSteps(System& sys);

// A load step of a folder whose pieces take its context record: the piece is handed the record
// the system keeps for the folder.
template <typename Context, void (*Piece)(const Context&)>
void ContextStep(System& sys) {
  Piece(sys.context<Context>());
}

}  // namespace qlv
