#pragma once
// The message broadcast between display objects. Broadcasts are synchronous.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/value.hpp"

namespace qlv {

// Ends a subscription when it goes out of scope.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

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
