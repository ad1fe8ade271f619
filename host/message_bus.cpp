/*
 * Delivers each message before the broadcast returns: deliver() logs it, calls the watchers, then
 * the handlers subscribed to its name. Subscriptions hold a weak reference to the shared State, so
 * ending one after the bus is gone does nothing. While a delivery is under way no handler entry is
 * removed; end() empties it and remove_ended() sweeps it out when the outermost delivery finishes.
 * The log is a ring whose entries point at names kept once in a set.
 */
#include "host/message_bus.hpp"

#include <algorithm>

namespace qlv::host {

// Names are never erased from the set, and a rehash leaves its elements in place, so the pointer
// stays valid as long as the log does.
const std::string* MessageLog::keep_name(const std::string& name) {
  auto known = names_.find(name);
  if (known == names_.end()) known = names_.insert(name).first;
  return &*known;
}

void MessageLog::add(const std::string& name, const Value& params) {
  const std::string* interned = keep_name(name);
  if (size_ < length_) {
    // first_ leaves 0 only once the ring is full, so the slot is either one past the last entry or
    // one already there. With 3 entries and first_ at 0 a fourth message gets slot 3, equal to
    // ring_.size(), and is pushed; after a clear of a filled ring slot 0 is reused.
    const std::size_t slot = (first_ + size_) % length_;
    ++size_;
    if (slot == ring_.size()) {
      ring_.push_back({interned, params});
      return;
    }
    // An entry left from before a clear: reused like an overwritten one.
    ring_[slot].name = interned;
    ring_[slot].params = params;
    return;
  }
  Entry& oldest = ring_[first_];
  oldest.name = interned;
  oldest.params = params;
  first_ = (first_ + 1) % length_;
}

void MessageLog::clear() {
  for (Entry& e : ring_) e.params = Value();
  first_ = 0;
  size_ = 0;
}

int MessageLog::count(const std::string& name) const {
  auto known = names_.find(name);
  if (known == names_.end()) return 0;
  int n = 0;
  // Names are kept once, so comparing addresses is enough.
  for (std::size_t i = 0; i < size_; ++i) n += ring_[(first_ + i) % length_].name == &*known;
  return n;
}

HostMessageBus::HostMessageBus() : state_(std::make_shared<State>()) {
  // Deliveries nest a few deep (a handler that broadcasts): room for them from the start.
  state_->delivering.reserve(kNestedDeliveries);
  state_->ended_in_delivery.reserve(kNestedDeliveries);
}

HostMessageBus::~HostMessageBus() = default;

void HostMessageBus::State::end(const std::string& message, std::uint64_t id) {
  auto list = by_message.find(message);
  if (list == by_message.end()) return;
  auto& entries = list->second;
  auto it =
      std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  if (it == entries.end()) return;
  // A delivery of another message counts too: it may be nested in one that walks this list.
  if (!delivering.empty()) {
    // A delivery may be walking this list: the entry goes once it is over.
    it->handler.reset();
    ended_in_delivery.push_back(message);
    return;
  }
  entries.erase(it);
  if (entries.empty()) by_message.erase(list);
}

// A name stands here once for each handler ended, so a later round may find the list already
// erased.
void HostMessageBus::State::remove_ended() {
  for (const std::string& message : ended_in_delivery) {
    auto list = by_message.find(message);
    if (list == by_message.end()) continue;
    std::erase_if(list->second, [](const Entry& e) { return !e.handler; });
    if (list->second.empty()) by_message.erase(list);
  }
  ended_in_delivery.clear();
}

Subscription HostMessageBus::subscribe(const std::string& message, Handler handler) {
  const std::uint64_t id = next_id_++;
  log_.keep_name(message);
  // Each handler has an allocation of its own, so the one deliver() holds stays good when the
  // vector grows and moves its entries.
  state_->by_message[message].push_back({id, std::make_shared<Handler>(std::move(handler))});
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, message, id] {
    if (auto state = weak.lock()) state->end(message, id);
  });
}

Subscription HostMessageBus::watch(Watcher watcher) {
  const std::uint64_t id = next_id_++;
  state_->watchers.emplace_back(id, std::make_shared<Watcher>(std::move(watcher)));
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, id] {
    if (auto state = weak.lock())
      std::erase_if(state->watchers, [id](const auto& w) { return w.first == id; });
  });
}

void HostMessageBus::broadcast(const std::string& message, const Value& params) {
  deliver(message, params, false);
}

void HostMessageBus::broadcast(const std::string& message, const Value& params, Payload payload) {
  deliver(message, params, false, true, payload);
}

void HostMessageBus::broadcast_from_script(const std::string& message, const Value& params) {
  deliver(message, params, true);
}

void HostMessageBus::broadcast_lent(const std::string& message, const Value& params,
                                    Payload payload) {
  deliver(message, params, false, false, payload);
}

void HostMessageBus::deliver(const std::string& message, const Value& params, bool from_script,
                             bool logged_with_params, Payload payload) {
  // Logged first, so messages that handlers broadcast in turn stand after this one.
  log_.add(message, logged_with_params ? params : Value());
  if (!state_->watchers.empty()) {
    // A watcher may start or end watching as it hears: it hears the watchers of this moment.
    const auto watchers = state_->watchers;
    for (const auto& w : watchers) (*w.second)(message, params);
  }
  // Looked up after the watchers have run, since one of them may have added or ended
  // subscriptions.
  auto list = state_->by_message.find(message);
  if (list == state_->by_message.end()) return;
  // The list stays in place during the delivery (nothing is removed from it until the outermost
  // delivery is over); entries added meanwhile lie past `n`.
  std::vector<Entry>& entries = list->second;
  const std::size_t n = entries.size();
  // Keeps the entries alive if a handler destroys the bus; the loop below uses no member.
  std::shared_ptr<State> state = state_;
  state->delivering.push_back({from_script, payload});
  // Runs on an exception as well, so a finished delivery never stays on the stack and the sweep
  // still happens.
  struct Done {
    State& state;
    ~Done() {
      state.delivering.pop_back();
      if (state.delivering.empty()) state.remove_ended();
    }
  } done{*state};
  // By index, since a handler that subscribes to this same message may reallocate the vector.
  for (std::size_t i = 0; i < n; ++i) {
    // Held for the call: a handler may end its own subscription.
    std::shared_ptr<Handler> handler = entries[i].handler;
    if (handler) (*handler)(params);
  }
}

std::optional<bool> HostMessageBus::delivering_script_broadcast() const {
  if (!reports_script_) return std::nullopt;
  return !state_->delivering.empty() && state_->delivering.back().from_script;
}

Payload HostMessageBus::delivering_payload() const {
  return state_->delivering.empty() ? Payload() : state_->delivering.back().payload;
}

int HostMessageBus::count(const std::string& message) const {
  return log_.count(message);
}

int HostMessageBus::subscriber_count(const std::string& message) const {
  auto list = state_->by_message.find(message);
  if (list == state_->by_message.end()) return 0;
  return static_cast<int>(std::count_if(list->second.begin(), list->second.end(),
                                        [](const Entry& e) { return e.handler != nullptr; }));
}

}  // namespace qlv::host
