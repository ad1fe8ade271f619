#pragma once
// Synchronous message broadcast. Subscribers are kept by message name, so a broadcast reaches
// its own subscribers without looking at anyone else's; the bus keeps a log of the latest
// messages for tests and scenario checks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/messages.hpp"

namespace qlv::host {

// The latest messages, oldest first, in a fixed ring of entries: once the ring is full a new
// message overwrites the oldest entry. An entry names its message by a name kept once for the
// bus (a program broadcasts a small set of names again and again) and reuses its parameters'
// storage, so a steady stream of broadcasts allocates nothing.
class MessageLog {
 public:
  // A logged message: its name and its parameters, lent by the log.
  using Message = std::pair<const std::string&, const Value&>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Message;
    using difference_type = std::ptrdiff_t;
    using reference = Message;
    const_iterator() = default;
    Message operator*() const { return log_->at(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    friend class MessageLog;
    const_iterator(const MessageLog* log, std::size_t i) : log_(log), i_(i) {}
    const MessageLog* log_ = nullptr;
    std::size_t i_ = 0;
  };

  explicit MessageLog(std::size_t length) : length_(length) { ring_.reserve(length); }

  // Keeps the message, dropping the oldest when the log is full.
  void add(const std::string& name, const Value& params);
  // Keeps the name among the log's own, ahead of its first message (no allocation then).
  const std::string* keep_name(const std::string& name);
  // Forgets every message (and lets go of their parameters), keeping the entries' storage.
  void clear();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The i-th message, oldest first.
  Message at(std::size_t i) const {
    const Entry& e = ring_[(first_ + i) % length_];
    return {*e.name, e.params};
  }
  Message front() const { return at(0); }
  Message back() const { return at(size_ - 1); }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  // How often the log holds the message.
  int count(const std::string& name) const;

 private:
  struct Entry {
    const std::string* name;  // one of names_
    Value params;
  };
  std::size_t length_;
  std::unordered_set<std::string> names_;  // every name logged; its nodes stay put
  std::vector<Entry> ring_;                // fills up to length_, then is overwritten in place
  std::size_t first_ = 0;                  // where the oldest message lies
  std::size_t size_ = 0;
};

class HostMessageBus : public MessageBus {
 public:
  // How many of the latest messages the log keeps.
  static constexpr std::size_t kLogLength = 1000;

  HostMessageBus();
  ~HostMessageBus() override;
  HostMessageBus(const HostMessageBus&) = delete;
  HostMessageBus& operator=(const HostMessageBus&) = delete;

  // Handlers added while a message is being delivered first hear the next message; handlers
  // removed during delivery are not called again, even for the message in flight. The name
  // subscribed to is kept for the log at once, so its first broadcast allocates nothing.
  [[nodiscard]] Subscription subscribe(const std::string& message, Handler handler) override;
  void broadcast(const std::string& message, const Value& params = {}) override;
  void broadcast(const std::string& message, const Value& params, Payload payload) override;
  std::optional<bool> delivering_script_broadcast() const override;
  Payload delivering_payload() const override;

  // Hears every message, by name, as it is broadcast (before the message's subscribers), until
  // the subscription ends: for test tools that record what a screen says.
  using Watcher = std::function<void(const std::string& message, const Value& params)>;
  [[nodiscard]] Subscription watch(Watcher watcher);

  // A broadcast as a script makes it.
  void broadcast_from_script(const std::string& message, const Value& params = {});
  // Keeps the name of a message that will be broadcast, whether or not anyone listens, so that
  // its first broadcast allocates nothing.
  void keep_name(const std::string& message) { log_.keep_name(message); }
  // A broadcast whose parameters the sender writes over for a later message (the play's
  // judgments, many a second): the log keeps its name without them, so that the sender may
  // have its table back as soon as the listeners are done.
  void broadcast_lent(const std::string& message, const Value& params, Payload payload = {});
  // false: the bus plays a build that cannot tell script broadcasts from the engine's.
  void set_reports_script_broadcasts(bool on) { reports_script_ = on; }

  // The latest kLogLength messages, oldest first.
  const MessageLog& history() const { return log_; }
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
    // One per nested delivery: from a script or not, and the record it carries.
    struct Delivery {
      bool from_script = false;
      Payload payload;
    };
    std::vector<Delivery> delivering;
    std::vector<std::string> ended_in_delivery;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Watcher>>> watchers;
    void end(const std::string& message, std::uint64_t id);
    void remove_ended();
  };
  void deliver(const std::string& message, const Value& params, bool from_script,
               bool logged_with_params = true, Payload payload = {});

  static constexpr std::size_t kNestedDeliveries = 16;
  std::shared_ptr<State> state_;
  std::uint64_t next_id_ = 1;
  bool reports_script_ = true;
  MessageLog log_{kLogLength};
};

}  // namespace qlv::host
