#pragma once
// The message broadcast between display objects. Broadcasts are synchronous.

#include <functional>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/subscription.hpp"
#include "platform/value.hpp"

namespace qlv {

// A typed record a message carries beside its parameters, lent for the delivery: what the
// engine itself sends (a judgment) travels as the record it was made as, and each listener
// reads it as it is. An empty payload is a message of parameters only (every script's).
class Payload {
 public:
  Payload() = default;
  template <class T>
  static Payload Of(const T& record) {
    return Payload(&record, &typeid(T));
  }
  // The record when it is a T, else null.
  template <class T>
  const T* as() const {
    return kind_ && *kind_ == typeid(T) ? static_cast<const T*>(record_) : nullptr;
  }
  bool empty() const { return record_ == nullptr; }

 private:
  Payload(const void* record, const std::type_info* kind) : record_(record), kind_(kind) {}
  const void* record_ = nullptr;
  const std::type_info* kind_ = nullptr;
};

class MessageBus {
 public:
  using Handler = std::function<void(const Value& params)>;
  virtual ~MessageBus() = default;
  [[nodiscard]] virtual Subscription subscribe(const std::string& message, Handler handler) = 0;
  virtual void broadcast(const std::string& message, const Value& params = {}) = 0;
  // A broadcast that carries a typed record beside its parameters; the record is lent until
  // the broadcast returns.
  virtual void broadcast(const std::string& message, const Value& params, Payload payload) = 0;
  // For the message being delivered: whether a script broadcast it. Nothing when the engine
  // cannot tell (then every message counts as the engine's).
  virtual std::optional<bool> delivering_script_broadcast() const = 0;
  // For the message being delivered: the typed record it carries (empty for none, and outside
  // a delivery).
  virtual Payload delivering_payload() const = 0;
};

}  // namespace qlv
