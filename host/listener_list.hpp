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
    any([&](const Fn& fn) {
      visit(fn);
      return false;
    });
  }
  // Hands the listeners to `visit` in the order they were added until it answers true; whether
  // it did. The listeners are fixed when the call starts (ids below `limit`); each is looked up
  // again just before it runs, so one removed meanwhile is passed over. Nothing is allocated:
  // the entries stay in the order of their ids, and the walk remembers the last id it visited.
  template <typename Visit>
  bool any(Visit&& visit) const {
    const std::uint64_t limit = state_->next_id;
    std::uint64_t after = 0;
    for (;;) {
      const std::vector<Entry>& entries = state_->entries;
      auto it = std::upper_bound(entries.begin(), entries.end(), after,
                                 [](std::uint64_t id, const Entry& e) { return id < e.id; });
      if (it == entries.end() || it->id >= limit) return false;
      after = it->id;
      std::shared_ptr<Fn> fn = it->fn;  // alive through its own call, even if removed in it
      if (visit(*fn)) return true;
    }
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

  std::shared_ptr<State> state_;
};

}  // namespace qlv::host
