// The kept sign-ins file's reader on any text, as the online-service client reads it from the
// save folder: every sign-in it keeps has a plain token, and written again the sign-ins read
// back the same and write the same again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/net/kept_sign_ins.hpp"
#include "tests/fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto kept = qlv::host::ReadKeptSignIns(text);
  if (!kept) return 0;
  for (const qlv::host::KeptSignIn& k : *kept)
    if (!qlv::host::IsPlainToken(k.token)) FuzzCheckFailed("a kept sign-in of a token not plain");
  const std::string written = qlv::host::WriteKeptSignIns(*kept);
  const auto again = qlv::host::ReadKeptSignIns(written);
  if (!again) FuzzCheckFailed("written kept sign-ins do not read:\n" + written);
  if (*again != *kept) FuzzCheckFailed("written kept sign-ins read back differently:\n" + written);
  if (qlv::host::WriteKeptSignIns(*again) != written)
    FuzzCheckFailed("kept sign-ins read back write differently:\n" + written);
  return 0;
}
