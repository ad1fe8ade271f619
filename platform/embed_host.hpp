#pragma once
// The embedding host of the website's game: whether a chart or a replay is played from the
// page, the option rows it writes for the page, and the replay recorder. The system offers its
// hooks (the engine calls them by name) and the host calls them when it needs them.

#include <functional>
#include <optional>
#include <string>

#include "platform/subscription.hpp"
#include "platform/types.hpp"
#include "platform/value.hpp"

namespace qlv {

// The system's side of the contract.
struct EmbedHooks {
  // The page's list of option rows from the rows of the player options screens (a list of row
  // tables, changed in place): the list the page offers.
  std::function<Value(Value rows, PlayerNumber pn)> EmbedOptionRows;
  // Before a chart's song ("play": the page's choices) or before a replay's screen (any other
  // mode: the options kept with the replay).
  std::function<void(PlayerNumber pn, const Value& options, const std::string& mode)>
      ApplyEmbedOptions;
  // As each song ends: the options to keep with the replay.
  std::function<Value(PlayerNumber pn)> GetReplayOptions;
  // A managed room's stage: "capture" the player's own options, "apply" the manager's forced
  // rows, "restore" the player's own after the stage (and "discard", "restore_rate",
  // "catalog_begin", "catalog_end").
  std::function<void(PlayerNumber pn, const Value& rows, const std::string& action)>
      ApplyManagedOptions;
};

class EmbedHost {
 public:
  virtual ~EmbedHost() = default;
  // "play" while a chart is played from its page, "replay" for a replay; nothing when the game
  // runs on its own.
  virtual std::optional<std::string> EmbedMode() const = 0;
  // The hooks set last are called while their handle lives.
  [[nodiscard]] virtual Subscription set_hooks(EmbedHooks hooks) = 0;
};

}  // namespace qlv
