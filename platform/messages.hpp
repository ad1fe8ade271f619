#pragma once
// The message broadcast between display objects. Broadcasts are synchronous.

#include <functional>
#include <optional>
#include <string>

#include "platform/subscription.hpp"
#include "platform/value.hpp"

namespace qlv {

class MessageBus {
 public:
  using Handler = std::function<void(const Value& params)>;
  virtual ~MessageBus() = default;
  [[nodiscard]] virtual Subscription subscribe(const std::string& message, Handler handler) = 0;
  virtual void broadcast(const std::string& message, const Value& params = {}) = 0;
  // For the message being delivered: whether a script broadcast it. Nothing when the engine
  // cannot tell (then every message counts as the engine's).
  virtual std::optional<bool> delivering_script_broadcast() const = 0;
};

}  // namespace qlv
