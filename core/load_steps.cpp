/*
 * Keeps entries in registration order and sorts on demand: a run filters them by phase, orders
 * them by subsystem, then calls them from a copied list.
 */
#include "core/load_steps.hpp"

#include <algorithm>

namespace qlv {

void LoadSteps::add(Subsystem subsystem, LoadPhase phase, const std::string& name, Step step,
                    Repeat repeat) {
  for (Entry& e : entries_) {
    if (e.name == name) {
      // The ran flag carries over, so registering a Once step again does not make it run twice.
      e = Entry{subsystem, phase, name, std::move(step), repeat, e.ran};
      return;
    }
  }
  entries_.push_back(Entry{subsystem, phase, name, std::move(step), repeat});
}

std::vector<std::size_t> LoadSteps::ordered(LoadPhase phase) const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].phase == phase) out.push_back(i);
  // Stable, so steps of one subsystem keep their registration order.
  std::stable_sort(out.begin(), out.end(), [this](std::size_t a, std::size_t b) {
    return entries_[a].subsystem < entries_[b].subsystem;
  });
  return out;
}

void LoadSteps::run(LoadPhase phase, System& sys) {
  // Copies, because a running step may call add, which can reallocate entries_.
  std::vector<Step> due;
  for (std::size_t i : ordered(phase)) {
    Entry& e = entries_[i];
    if (e.repeat == Repeat::Once && e.ran) continue;
    e.ran = true;
    due.push_back(e.step);
  }
  for (const Step& step : due) step(sys);
}

std::vector<std::string> LoadSteps::names(LoadPhase phase) const {
  std::vector<std::string> out;
  for (std::size_t i : ordered(phase)) out.push_back(entries_[i].name);
  return out;
}

}  // namespace qlv
