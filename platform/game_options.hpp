#pragma once
// The players' options at the engine's four levels, and the options as words.

#include <string>
#include <vector>

#include "platform/types.hpp"

namespace qlv {

class GameOptions {
 public:
  virtual ~GameOptions() = default;
  virtual const PlayerOptions& player_options(PlayerNumber pn, ModsLevel level) const = 0;
  virtual void set_player_options(PlayerNumber pn, ModsLevel level, const PlayerOptions& o) = 0;
  // The options as the engine lists them in words ("1.5x", "Overhead", "FailOff", "50% Mini").
  virtual std::vector<std::string> player_options_words(PlayerNumber pn, ModsLevel level) const = 0;
};

}  // namespace qlv
