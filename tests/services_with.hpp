#pragma once
// The same services with some of the engine's replaced by a test's own fakes, and optional ones
// left out; every other member, the optional services too, is carried over by name. All of it
// is made from the one list of services (QLV_SERVICES, platform/services.hpp), so a test swaps
// a service every build has (a reference in Services) as it swaps an optional one: the record
// is made with it, never changed after.

#include <cstddef>
#include <vector>

#include "platform/services.hpp"

namespace qlv::tests {

// One per service, by its member's name. Null: keep the one the services have.
struct ServiceSwaps {
#define QLV_SWAP(Type, member) Type* member = nullptr;
  QLV_SERVICES(QLV_SWAP, QLV_SWAP)
#undef QLV_SWAP
};

// One per optional service, by its member's name. True: the system goes without it, whatever
// the host offers.
struct ServicesLeftOut {
#define QLV_ALWAYS_THERE(Type, member)
#define QLV_LEAVE_OUT(Type, member) bool member = false;
  QLV_SERVICES(QLV_ALWAYS_THERE, QLV_LEAVE_OUT)
#undef QLV_ALWAYS_THERE
#undef QLV_LEAVE_OUT
};

// Every member of Services is one reference or one pointer of the list: when this fails,
// Services gained a member that is not in QLV_SERVICES.
#define QLV_COUNT(Type, member) +1
inline constexpr std::size_t kServiceCount = 0 QLV_SERVICES(QLV_COUNT, QLV_COUNT);
#undef QLV_COUNT
static_assert(sizeof(Services) == kServiceCount * sizeof(void*),
              "every member of Services comes from QLV_SERVICES");

inline Services ServicesWith(const Services& s, const ServiceSwaps& swaps,
                             const ServicesLeftOut& left_out = {}) {
#define QLV_KEEP(Type, member) .member = swaps.member ? *swaps.member : s.member,
#define QLV_KEEP_OPTIONAL(Type, member) \
  .member = left_out.member ? nullptr : swaps.member ? swaps.member : s.member,
  return Services{QLV_SERVICES(QLV_KEEP, QLV_KEEP_OPTIONAL)};
#undef QLV_KEEP
#undef QLV_KEEP_OPTIONAL
}

// Where each member refers to, in the order they are declared (null for an absent service).
inline std::vector<const void*> ServiceAddresses(const Services& s) {
#define QLV_ADDRESS(Type, member) &s.member,
#define QLV_OPTIONAL_ADDRESS(Type, member) s.member,
  return {QLV_SERVICES(QLV_ADDRESS, QLV_OPTIONAL_ADDRESS)};
#undef QLV_ADDRESS
#undef QLV_OPTIONAL_ADDRESS
}

}  // namespace qlv::tests
