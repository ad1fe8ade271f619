#pragma once
// Listeners registered on the host, each held by the Subscription that added it. A listener
// added during a call first hears the next call; one removed during a call is not called
// again, even for the call in flight. A handle may outlive its list: it then ends nothing.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/subscription.hpp"

namespace qlv::host {

template <typename Fn>
class ListenerList {
 public:
  ListenerList() : state_(std::make_shared<State>()) {}
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  [[nodiscard]] Subscription add(Fn fn) {
    const std::uint64_t id = state_->next_id++;
    state_->entries.push_back({id, std::make_shared<Fn>(std::move(fn))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto state = weak.lock())
        std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Hands every listener to `visit`, in the order they were added.
  template <typename Visit>
  void each(Visit&& visit) const {
    for (const auto& [id, fn] : snapshot())
      if (contains(id)) visit(*fn);
  }
  // Hands the listeners to `visit` in the order they were added until it answers true; whether
  // it did.
  template <typename Visit>
  bool any(Visit&& visit) const {
    for (const auto& [id, fn] : snapshot())
      if (contains(id) && visit(*fn)) return true;
    return false;
  }

  // Calls every listener in the order they were added.
  template <typename... Args>
  void call(const Args&... args) const {
    each([&](const Fn& fn) { fn(args...); });
  }
  // Calls the listeners in the order they were added until one answers true; whether one did.
  template <typename... Args>
  bool call_until_taken(const Args&... args) const {
    return any([&](const Fn& fn) { return fn(args...); });
  }

  // The listener added last (kept alive while the caller holds it); null when there is none.
  std::shared_ptr<Fn> last() const {
    return state_->entries.empty() ? nullptr : state_->entries.back().fn;
  }
  std::size_t size() const { return state_->entries.size(); }
  bool empty() const { return state_->entries.empty(); }

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::shared_ptr<Fn> fn;
  };
  struct State {
    std::vector<Entry> entries;
    std::uint64_t next_id = 1;
  };

  // The listeners are fixed when a call starts; each is checked again just before it runs.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Fn>>> snapshot() const {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Fn>>> out;
    out.reserve(state_->entries.size());
    for (const Entry& e : state_->entries) out.emplace_back(e.id, e.fn);
    return out;
  }
  bool contains(std::uint64_t id) const {
    return std::any_of(state_->entries.begin(), state_->entries.end(),
                       [id](const Entry& e) { return e.id == id; });
  }

  std::shared_ptr<State> state_;
};

}  // namespace qlv::host
