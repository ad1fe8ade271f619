#pragma once
// The engine's memory cards: whether a card is in a side's slot, and the name of its profile.

#include <optional>
#include <string>

#include "platform/types.hpp"

namespace qlv {

class MemoryCards {
 public:
  virtual ~MemoryCards() = default;
  // The display name of the profile on the card in the side's slot; nothing without a card.
  virtual std::optional<std::string> CardName(PlayerNumber pn) const = 0;
};

}  // namespace qlv
