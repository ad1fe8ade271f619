#pragma once
// What the system keeps for its pieces: one object of each type a piece asks for (a registry, a
// cache), made on first use, and the registrations on the platform that must end with it.

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/subscription.hpp"

namespace qlv {

class Keeps {
 public:
  Keeps() = default;
  Keeps(const Keeps&) = delete;
  Keeps& operator=(const Keeps&) = delete;

  // One of each type, made on first use; it lives as long as the system, across reloads.
  template <typename T>
  T& part() const {
    std::shared_ptr<void>& slot = parts_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Holds a registration on the platform (a listener, a layer) while the system lives.
  void keep(Subscription registration) { registrations_.push_back(std::move(registration)); }

 private:
  mutable std::map<std::type_index, std::shared_ptr<void>> parts_;
  std::vector<Subscription> registrations_;  // last: ended first
};

}  // namespace qlv
