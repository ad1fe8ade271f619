#pragma once
// The screen configuration as the screens inherit it: a screen's value of a key is its own,
// else the one of the screen its "Fallback" names, and so on up that chain. The one walk of
// the chain, for the system and the host alike.
//
// A chain ends at a screen without a "Fallback" (or with an empty one), at a screen it has
// passed already (a loop in the configuration) and after kMaxFallbackChain screens; a loop and
// a "Fallback" that is no text are warned of once. A screen named in a chain need not be
// configured: it has no values, and its chain ends with it.
//
// ScreenConfig is a view: it holds the theme, the log and the reports of bad values of its
// owner (the system's, or the host screen manager's), so a wrong kind is warned once per owner.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/theme.hpp"
#include "platform/typed_value.hpp"
#include "platform/value.hpp"

namespace qlv {

inline constexpr std::size_t kMaxFallbackChain = 16;

class ScreenConfig {
 public:
  ScreenConfig(const ThemeResources& theme, Log& log, BadValueReports& reports)
      : theme_(theme), log_(log), reports_(reports) {}

  // The screen and the screens it falls back on, in order; empty for no screen ("").
  std::vector<std::string> chain(const std::string& screen) const;

  // Calls `visit(name)` for the screen and then each screen it falls back on, until `visit`
  // answers true; whether one did.
  template <typename Visit>
  bool walk(const std::string& screen, Visit&& visit) const {
    for (const std::string& name : chain(screen))
      if (visit(name)) return true;
    return false;
  }

  // The screen's value of `key`, else the first value of it up the chain; nil when none has it.
  Value value(const std::string& screen, const std::string& key) const;

  // Typed reads of that value (platform/typed_value.hpp): the value when of the asked kind,
  // else the fallback; a wrong kind is warned once, naming the screen that holds the value.
  bool boolean(const std::string& screen, const std::string& key, bool fallback = false) const;
  double number(const std::string& screen, const std::string& key, double fallback) const;
  std::string text(const std::string& screen, const std::string& key,
                   const std::string& fallback = {}) const;

 private:
  // The screen holding the value of `key` and the value; an empty name and nil when none.
  std::pair<std::string, Value> find(const std::string& screen, const std::string& key) const;

  const ThemeResources& theme_;
  Log& log_;
  BadValueReports& reports_;
};

}  // namespace qlv
