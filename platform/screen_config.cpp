/*
 * Resolves a screen's configuration values through its Fallback links. The typed reads go through
 * find, which walks the list built by chain and stops at the first screen with a value, then
 * ReadTyped checks its kind. The whole chain is built before the first visit, so a broken chain
 * can be warned of even when the screen itself has the value.
 */
#include "platform/screen_config.hpp"

#include <algorithm>

namespace qlv {
namespace {

constexpr const char* kKind = "Screen configuration value";
constexpr const char* kFallbackKey = "Fallback";

}  // namespace

std::vector<std::string> ScreenConfig::chain(const std::string& screen) const {
  std::vector<std::string> names;
  for (std::string name = screen; !name.empty();) {
    // Tested before the name is added, so no screen appears twice: A to B to A yields A, B.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      const std::string words = "The Fallback chain of " + screen + " comes back to " + name;
      if (reports_.first(words)) log_.warn(words + "; it ends before it");
      break;
    }
    if (names.size() == kMaxFallbackChain) {
      const std::string words = "The Fallback chain of " + screen + " is longer than " +
                                std::to_string(kMaxFallbackChain) + " screens";
      if (reports_.first(words)) log_.warn(words + "; it ends there");
      break;
    }
    names.push_back(name);
    const Value next = theme_.metric(name, kFallbackKey);
    // A missing Fallback reads as the empty string, which ends the loop.
    name = ReadTyped(next, std::string(), {kKind, names.back(), kFallbackKey}, log_, reports_);
  }
  return names;
}

std::pair<std::string, Value> ScreenConfig::find(const std::string& screen,
                                                 const std::string& key) const {
  std::pair<std::string, Value> found;
  walk(screen, [&](const std::string& name) {
    Value v = theme_.metric(name, key);
    // Only nil passes the search on; a value of the wrong kind still ends it, and the typed reads
    // then give the caller's fallback.
    if (v.is_nil()) return false;
    found = {name, std::move(v)};
    return true;
  });
  return found;
}

Value ScreenConfig::value(const std::string& screen, const std::string& key) const {
  return find(screen, key).second;
}

bool ScreenConfig::boolean(const std::string& screen, const std::string& key, bool fallback) const {
  // The name is the screen holding the value, not necessarily the one asked for, so a warning
  // points at the right entry.
  const auto [name, v] = find(screen, key);
  return ReadTyped(v, fallback, {kKind, name, key}, log_, reports_);
}

double ScreenConfig::number(const std::string& screen, const std::string& key,
                            double fallback) const {
  const auto [name, v] = find(screen, key);
  return ReadTyped(v, fallback, {kKind, name, key}, log_, reports_);
}

std::string ScreenConfig::text(const std::string& screen, const std::string& key,
                               const std::string& fallback) const {
  const auto [name, v] = find(screen, key);
  return ReadTyped(v, fallback, {kKind, name, key}, log_, reports_);
}

}  // namespace qlv
