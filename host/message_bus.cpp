#include "host/message_bus.hpp"

#include <algorithm>

namespace qlv::host {

HostMessageBus::HostMessageBus() : state_(std::make_shared<State>()) {}

HostMessageBus::~HostMessageBus() = default;

Subscription HostMessageBus::subscribe(const std::string& message, Handler handler) {
  const std::uint64_t id = next_id_++;
  state_->entries.push_back({id, message, std::make_shared<Handler>(std::move(handler))});
  // The subscription may outlive the bus: it then has nothing left to cancel.
  std::weak_ptr<State> weak = state_;
  return Subscription([weak, id] {
    if (auto state = weak.lock()) {
      auto& e = state->entries;
      e.erase(std::remove_if(e.begin(), e.end(), [id](const Entry& x) { return x.id == id; }),
              e.end());
    }
  });
}

void HostMessageBus::broadcast(const std::string& message, const Value& params) {
  deliver(message, params, false);
}

void HostMessageBus::broadcast_from_script(const std::string& message, const Value& params) {
  deliver(message, params, true);
}

void HostMessageBus::deliver(const std::string& message, const Value& params, bool from_script) {
  history_.emplace_back(message, params);
  // The receivers are fixed when delivery starts; each is checked again just before its call.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> receivers;
  for (const Entry& e : state_->entries)
    if (e.message == message) receivers.emplace_back(e.id, e.handler);
  delivering_.push_back(from_script);
  struct Pop {
    std::vector<bool>& v;
    ~Pop() { v.pop_back(); }
  } pop{delivering_};
  for (auto& [id, handler] : receivers) {
    const auto& entries = state_->entries;
    bool still = std::any_of(entries.begin(), entries.end(),
                             [id = id](const Entry& x) { return x.id == id; });
    if (still) (*handler)(params);
  }
}

std::optional<bool> HostMessageBus::delivering_script_broadcast() const {
  if (!reports_script_) return std::nullopt;
  return !delivering_.empty() && delivering_.back();
}

int HostMessageBus::count(const std::string& message) const {
  return static_cast<int>(std::count_if(history_.begin(), history_.end(),
                                        [&](const auto& h) { return h.first == message; }));
}

int HostMessageBus::subscriber_count(const std::string& message) const {
  return static_cast<int>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                        [&](const Entry& e) { return e.message == message; }));
}

}  // namespace qlv::host
