#pragma once
// What the local service's catalogs of archives share: the items by id (each with an `id`), how
// each item's archive misbehaves, how often each was asked for, and each item's archive made once
// for its fault. Made again, a zip's times would change its bytes, and the digest a list gave
// would no longer match what is served. The caller holds its own lock.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qlv::tests {

template <typename Item, typename Fault>
struct ServedArchives {
  std::vector<Item> items;
  std::map<std::string, Fault> faults;
  std::map<std::string, int> asked;
  mutable std::map<std::pair<std::string, Fault>, std::string> made;

  const Item* find(const std::string& id) const {
    const auto it =
        std::find_if(items.begin(), items.end(), [&id](const Item& i) { return i.id == id; });
    return it == items.end() ? nullptr : &*it;
  }
  // Fault{} (its first) where none was set.
  Fault fault(const std::string& id) const {
    const auto it = faults.find(id);
    return it == faults.end() ? Fault{} : it->second;
  }
  // `make(item, fault)` gives the archive the first time.
  template <typename Make>
  std::string archive(const Item& item, const Make& make) const {
    const auto key = std::pair{item.id, fault(item.id)};
    if (const auto it = made.find(key); it != made.end()) return it->second;
    return made[key] = make(item, key.second);
  }
  // Adds or replaces the item of that id; its archives are made anew.
  void put(Item item) {
    remove(item.id);
    std::erase_if(made, [&item](const auto& e) { return e.first.first == item.id; });
    items.push_back(std::move(item));
  }
  void remove(const std::string& id) {
    std::erase_if(items, [&id](const Item& i) { return i.id == id; });
  }
  int asked_for(const std::string& id) const {
    const auto it = asked.find(id);
    return it == asked.end() ? 0 : it->second;
  }
};

}  // namespace qlv::tests
