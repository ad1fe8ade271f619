#pragma once
// Synchronous message broadcast. Subscribers are kept by message name, so a broadcast reaches
// its own subscribers without looking at anyone else's; the bus keeps a log of the latest
// messages for tests and scenario checks.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/messages.hpp"

namespace qlv::host {

class HostMessageBus : public MessageBus {
 public:
  // How many of the latest messages the log keeps.
  static constexpr std::size_t kLogLength = 1000;

  HostMessageBus();
  ~HostMessageBus() override;
  HostMessageBus(const HostMessageBus&) = delete;
  HostMessageBus& operator=(const HostMessageBus&) = delete;

  // Handlers added while a message is being delivered first hear the next message; handlers
  // removed during delivery are not called again, even for the message in flight.
  [[nodiscard]] Subscription subscribe(const std::string& message, Handler handler) override;
  void broadcast(const std::string& message, const Value& params = {}) override;
  std::optional<bool> delivering_script_broadcast() const override;

  // Hears every message, by name, as it is broadcast (before the message's subscribers), until
  // the subscription ends: for test tools that record what a screen says.
  using Watcher = std::function<void(const std::string& message, const Value& params)>;
  [[nodiscard]] Subscription watch(Watcher watcher);

  // A broadcast as a script makes it.
  void broadcast_from_script(const std::string& message, const Value& params = {});
  // false: the bus plays a build that cannot tell script broadcasts from the engine's.
  void set_reports_script_broadcasts(bool on) { reports_script_ = on; }

  // The latest kLogLength messages, oldest first.
  const std::deque<std::pair<std::string, Value>>& history() const { return log_; }
  // How often the log holds the message.
  int count(const std::string& message) const;
  void clear_history() { log_.clear(); }
  int subscriber_count(const std::string& message) const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::shared_ptr<Handler> handler;  // empty: ended during a delivery, removed after it
  };
  // Shared with the subscriptions, which may outlive the bus.
  struct State {
    std::unordered_map<std::string, std::vector<Entry>> by_message;
    std::vector<bool> delivering;  // one flag per nested delivery: from a script or not
    std::vector<std::string> ended_in_delivery;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Watcher>>> watchers;
    void end(const std::string& message, std::uint64_t id);
    void remove_ended();
  };
  void deliver(const std::string& message, const Value& params, bool from_script);

  std::shared_ptr<State> state_;
  std::uint64_t next_id_ = 1;
  bool reports_script_ = true;
  std::deque<std::pair<std::string, Value>> log_;
};

}  // namespace qlv::host
