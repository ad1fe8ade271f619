#pragma once
// Listeners registered on the host, each held by the Subscription that added it. A listener
// added during a call first hears the next call; one removed during a call is not called
// again, even for the call in flight. A handle may outlive its list: it then ends nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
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

// Listener lists by name (or by any ordered key): a key's list is made as its first listener is
// added and stays, empty or not, so that handles never outlive the list they end.
template <typename Key, typename Fn, typename Compare = std::less<>>
class ListenerLists {
 public:
  [[nodiscard]] Subscription add(const Key& key, Fn fn) { return lists_[key].add(std::move(fn)); }

  // The key's list; null when nothing was ever added under it.
  template <typename K>
  const ListenerList<Fn>* find(const K& key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : &it->second;
  }
  // The listener added last under the key (kept alive while the caller holds it); null when
  // there is none.
  template <typename K>
  std::shared_ptr<Fn> last(const K& key) const {
    const ListenerList<Fn>* list = find(key);
    return list ? list->last() : nullptr;
  }

 private:
  std::map<Key, ListenerList<Fn>, Compare> lists_;
};

}  // namespace qlv::host
