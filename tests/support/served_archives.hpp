#pragma once
// What the local service's catalogs of archives share: the items by id (each with an `id`), how
// each item's archive misbehaves, how often each was asked for, and each item's archive made once
// for its fault. Made again, a zip's times would change its bytes, and the digest a list gave
// would no longer match what is served. `ServedArchives` leaves the lock to its caller;
// `ArchiveShelf` holds it, with the accessors and the download every catalog serves.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/local_service.hpp"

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

// The items behind one lock, each archive made by `make` (the item and its fault), and one
// download of an archive misbehaving as its fault says: `Refused` (FORBIDDEN, 403), `Cut` (the
// connection closes after half its bytes), `Wrong` (every byte changed), `Slow` (0.3 s before it
// answers). A catalog's own state may share the lock.
template <typename Item, typename Fault>
struct ArchiveShelf {
  using Make = std::function<std::string(const Item&, Fault)>;
  explicit ArchiveShelf(Make make) : make_(std::move(make)) {}

  mutable std::mutex mutex;
  ServedArchives<Item, Fault> served;

  // The lock held.
  std::string archive(const Item& item) const { return served.archive(item, make_); }

  void put(Item item) {
    std::lock_guard lock(mutex);
    served.put(std::move(item));
  }
  void remove(const std::string& id) {
    std::lock_guard lock(mutex);
    served.remove(id);
  }
  void set_fault(const std::string& id, Fault fault) {
    std::lock_guard lock(mutex);
    served.faults[id] = fault;
  }
  int asked(const std::string& id) const {
    std::lock_guard lock(mutex);
    return served.asked_for(id);
  }
  // The archive as it is served, fault included; "" for an unknown id.
  std::string archive_of(const std::string& id) const {
    std::lock_guard lock(mutex);
    const Item* item = served.find(id);
    return item ? archive(*item) : std::string();
  }

  // One download of the item's archive, counted; an unknown id is NOT_FOUND with `missing`.
  LocalService::Answer download(const std::string& id, const std::string& missing) {
    std::string bytes;
    Fault fault{};
    {
      std::lock_guard lock(mutex);
      const Item* item = served.find(id);
      if (!item) return LocalService::Fail(404, "NOT_FOUND", missing);
      ++served.asked[id];
      bytes = archive(*item);
      fault = served.fault(id);
    }
    LocalService::Answer a;
    a.content_type = "application/zip";
    switch (fault) {
      case Fault::Refused:
        return LocalService::Fail(403, "FORBIDDEN", "Not for this device.");
      case Fault::Cut:
        a.cut_after = bytes.size() / 2;
        break;
      case Fault::Wrong:
        for (char& c : bytes) c = static_cast<char>(c ^ 0x5a);
        break;
      case Fault::Slow:
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
      default:
        break;
    }
    a.raw = std::move(bytes);
    return a;
  }

 private:
  Make make_;
};

}  // namespace qlv::tests
