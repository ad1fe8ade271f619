#pragma once
// The kept sign-ins file's form: each local profile that keeps a sign-in, by the profile's id,
// with its session's token and the account's names,
// {"profiles": {id: {"token", "username", "display_name"}}}. Read and written here alone, as
// text, so that the online-service client and the fuzzer read it the same way; the client reads
// the file from the save folder and writes it atomically.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlv::host {

struct KeptSignIn {
  std::string id;  // the local profile's
  std::string token;
  std::string username, display_name;
  bool operator==(const KeptSignIn&) const = default;
};

// A session token as a bearer token is written: letters, digits and "-._~+/", then any "=",
// at most 4 KiB. Anything else (a line break, a space, a control byte) would be copied into the
// headers of every later request and into the kept sign-ins file: such a token is refused.
bool IsPlainToken(std::string_view token);

// The sign-ins a kept file holds, by id; one whose token is not plain is left out. Nothing when
// the text does not read as kept sign-ins (not JSON, nested too deep, no object of profiles).
std::optional<std::vector<KeptSignIn>> ReadKeptSignIns(std::string_view text);

// The file's text of those sign-ins.
std::string WriteKeptSignIns(const std::vector<KeptSignIn>& kept);

}  // namespace qlv::host
