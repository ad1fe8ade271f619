#pragma once
// The cabinet's card readers, one at each side: a card presented at a side's reader arrives as
// its code. The codes are secrets of their owners and are never logged or shown.

#include <functional>
#include <string>

#include "platform/subscription.hpp"
#include "platform/types.hpp"

namespace qlv {

class CardReaders {
 public:
  using CardHandler = std::function<void(PlayerNumber pn, const std::string& code)>;
  virtual ~CardReaders() = default;
  // Whether any reader is attached now.
  virtual bool attached() const = 0;
  // Hears every card presented from now on.
  [[nodiscard]] virtual Subscription on_card(CardHandler handler) = 0;
};

}  // namespace qlv
