#pragma once
// The system's own side of a folder's context record. A folder's load steps hand its pieces one
// record (`<Folder>Context`, in the folder's `context.hpp`) naming each platform service they
// use and, through this base, what they use of the system itself: the overridable functions,
// the screen-flow steps, the state table's records and what the system keeps for them. The
// whole system is in the record only to be handed on to earlier folders' pieces that still take
// it: a folder that takes a record never includes core/system.hpp outside its load steps and its
// record's making (the `narrow_contexts` test), so it cannot reach into the system unseen.

#include <memory>

#include "core/branch.hpp"
#include "core/keeps.hpp"
#include "core/overridable.hpp"
#include "core/state_table.hpp"

namespace qlv {

class System;

struct SystemSide {
  // What the system is handed to, where an earlier folder's piece takes it whole.
  System& system;
  FunctionRegistry& functions;
  Branch& branch;
  Keeps& keeps;
  // The state table as the system holds it: none before the first load builds it; a reload's
  // table takes over the same records.
  const std::unique_ptr<TL>& table;

  explicit SystemSide(System& sys);

  bool loaded() const { return table != nullptr; }
  TL& tl() const { return *table; }
  PlayerRecord& player(PlayerNumber pn) const { return (*table)[pn]; }
  GlobalRecord& global() const { return *table->Global; }
  template <typename T>
  T& part() const {
    return keeps.part<T>();
  }
  void keep(Subscription registration) const { keeps.keep(std::move(registration)); }
};

}  // namespace qlv
