/*
 * Answers a named step by running its newest wrap, which reaches older wraps and at last the base
 * through the callable it receives.
 */
#include "core/branch.hpp"

#include <algorithm>

namespace qlv {

void Branch::define(const std::string& name, Step step) {
  steps_[name].base = std::move(step);
}

void Branch::wrap(const std::string& name, const std::string& key, Wrap w) {
  auto& wraps = steps_[name].wraps;
  if (std::any_of(wraps.begin(), wraps.end(), [&](const auto& e) { return e.first == key; }))
    return;
  wraps.emplace_back(key, std::move(w));
}

bool Branch::has(const std::string& name) const {
  auto it = steps_.find(name);
  return it != steps_.end() && (it->second.base || !it->second.wraps.empty());
}

std::string Branch::ask_from(const Entry& entry, std::size_t wraps_left) const {
  // With two wraps the count goes 2, 1, 0: wraps[1], then wraps[0], then the base. A name that was
  // wrapped but never defined ends in an empty string.
  if (wraps_left == 0) return entry.base ? entry.base() : std::string();
  const Wrap& w = entry.wraps[wraps_left - 1].second;
  return w([this, &entry, wraps_left] { return ask_from(entry, wraps_left - 1); });
}

std::string Branch::ask(const std::string& name) const {
  auto it = steps_.find(name);
  if (it == steps_.end()) return {};
  return ask_from(it->second, it->second.wraps.size());
}

}  // namespace qlv
