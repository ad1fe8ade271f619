// The local test service's store file on any text, as the service reads it from its folder as
// it starts: a store that reads, written again, reads back the same and writes the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.hpp"
#include "tests/support/service_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto store = qlv::tests::ReadServiceStore(text);
  if (!store) return 0;
  for (const auto& [name, account] : store->accounts)
    if (!account.features.is_object()) FuzzCheckFailed("the account " + name + "'s features");
  const std::string written = qlv::tests::WriteServiceStore(*store);
  const auto again = qlv::tests::ReadServiceStore(written);
  if (!again) FuzzCheckFailed("a written store does not read:\n" + written);
  if (qlv::tests::WriteServiceStore(*again) != written)
    FuzzCheckFailed("a store read back writes differently:\n" + written);
  return 0;
}
