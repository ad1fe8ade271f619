#pragma once
// The load order of the system. Each subsystem folder registers its load steps with the system
// from one function (`RegisterCoreLoadSteps`, `RegisterFrontendLoadSteps`, ...); a load runs the
// steps phase by phase, and within a phase in the order of the subsystems (core, look, front
// end, ...), then in the order each folder registered them.

#include <functional>
#include <string>
#include <vector>

namespace qlv {

class System;

// The subsystem folders, in load order.
enum class Subsystem {
  Core,
  Look,
  Frontend,
  Players,
  SongSelect,
  Gameplay,
  Results,
  Stage,
  Online,
  MoneyMatch,
  Rankings,
  Library,
  Together,
  Modes,
  PlayLinks,
  Operator,
};

enum class LoadPhase {
  Preferences,  // theme preferences declared, validated and written back
  Definitions,  // stock functions and screen-flow steps, listeners on the platform
  // (here the system builds the state table, or takes the old one's records over)
  Tables,   // tables added to the state table
  Product,  // the product's scripts: wraps, overrides, restyle, forced settings
  Screens,  // layers and behaviours by screen name
};

// Listeners hung on the platform stay across reloads: such a step runs at the first load after
// it was registered, and never again.
enum class Repeat { EveryLoad, Once };

class LoadSteps {
 public:
  using Step = std::function<void(System& sys)>;

  // Adds a step; a step of the same name replaces the earlier one in its place, so a folder
  // that registers twice changes nothing.
  void add(Subsystem subsystem, LoadPhase phase, const std::string& name, Step step,
           Repeat repeat = Repeat::EveryLoad);
  // Runs the phase's steps. A step may register further steps: they run from the next load.
  void run(LoadPhase phase, System& sys);
  // The phase's step names in running order.
  std::vector<std::string> names(LoadPhase phase) const;

 private:
  struct Entry {
    Subsystem subsystem;
    LoadPhase phase;
    std::string name;
    Step step;
    Repeat repeat;
    bool ran = false;
  };
  std::vector<std::size_t> ordered(LoadPhase phase) const;
  std::vector<Entry> entries_;  // in registration order
};

}  // namespace qlv
