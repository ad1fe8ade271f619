#pragma once
// Synchronous message broadcast with a record of every message for tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/messages.hpp"

namespace qlv::host {

class HostMessageBus : public MessageBus {
 public:
  HostMessageBus();
  ~HostMessageBus() override;
  HostMessageBus(const HostMessageBus&) = delete;
  HostMessageBus& operator=(const HostMessageBus&) = delete;

  // Handlers added while a message is being delivered first hear the next message; handlers
  // removed during delivery are not called again, even for the message in flight.
  [[nodiscard]] Subscription subscribe(const std::string& message, Handler handler) override;
  void broadcast(const std::string& message, const Value& params = {}) override;
  std::optional<bool> delivering_script_broadcast() const override;

  // A broadcast as a script makes it.
  void broadcast_from_script(const std::string& message, const Value& params = {});
  // false: the bus plays a build that cannot tell script broadcasts from the engine's.
  void set_reports_script_broadcasts(bool on) { reports_script_ = on; }

  const std::vector<std::pair<std::string, Value>>& history() const { return history_; }
  int count(const std::string& message) const;
  void clear_history() { history_.clear(); }
  int subscriber_count(const std::string& message) const;

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::string message;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Entry> entries;
  };
  void deliver(const std::string& message, const Value& params, bool from_script);

  std::shared_ptr<State> state_;
  std::uint64_t next_id_ = 1;
  std::vector<bool> delivering_;  // one flag per nested delivery: from a script or not
  bool reports_script_ = true;
  std::vector<std::pair<std::string, Value>> history_;
};

}  // namespace qlv::host
