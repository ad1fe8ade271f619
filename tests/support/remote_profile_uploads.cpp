/*
 * Adds the upload side to the kept profiles: a PUT that names the version it replaces and is
 * stored only if that version is still the current one. The handler checks session, query and body
 * in turn, then compares with RemoteProfileService and puts the new archive there. Tests read back
 * what was asked through the recorded numbers. The handler uses both this object and `profiles`,
 * so both must outlive it.
 */
#include "tests/support/remote_profile_uploads.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "tests/support/local_service.hpp"
#include "tests/support/remote_profile_service.hpp"

namespace qlv::tests {
namespace {

constexpr const char* kPath = "me/remote-profile/archive";

// The whole decimal number of the query's "replaces", else nothing.
std::optional<long long> Replaces(std::string_view query) {
  constexpr std::string_view kKey = "replaces=";
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    if (pair.starts_with(kKey)) {
      const std::string_view digits = pair.substr(kKey.size());
      long long v = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      // The number must fill the whole value: "4" passes, while "4x", "-1", an empty value and one
      // too large for long long give nothing.
      if (ec != std::errc() || end != digits.data() + digits.size() || v < 0) return std::nullopt;
      return v;
    }
    // Needed to end the loop: npos + 1 wraps to 0, which would remove nothing and read the same
    // pair again.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

}  // namespace

RemoteProfileUploads::RemoteProfileUploads(LocalService& service, RemoteProfileService& profiles)
    : profiles_(profiles) {
  service.route("PUT", kPath, [this](const LocalService::Request& r) {
    // Counts refused uploads too.
    ++uploads_;
    if (!r.username) return LocalService::Fail(401, "SESSION_INVALID", "Sign in again.");
    const std::optional<long long> replaces = Replaces(r.query);
    if (!replaces) return LocalService::Fail(400, "BAD_REQUEST", "Say which version it replaces.");
    {
      std::lock_guard lock(mutex_);
      // Recorded before the body and the version are checked, so uploads refused for either still
      // show up here.
      replaced_.push_back(*replaces);
    }
    if (r.body.empty() || r.header("Content-Type") != "application/zip")
      return LocalService::Fail(400, "BAD_REQUEST", "Send the profile as a zip.");
    const std::optional<RemoteProfileService::Kept> kept = profiles_.profile_of(*r.username);
    // No kept profile counts as version 0, so a first upload must say it replaces 0. With version
    // 3 kept, replacing 2 gives a 409 that names 3, and replacing 3 stores version 4.
    const long long current = kept ? kept->version : 0;
    if (*replaces != current)
      return LocalService::Fail(409, "VERSION_CONFLICT",
                                "The profile was saved on another device since.",
                                nlohmann::json{{"version", current}});
    const long long version = profiles_.put(*r.username, r.body);
    const std::optional<RemoteProfileService::Kept> now = profiles_.profile_of(*r.username);
    LocalService::Answer answer =
        LocalService::Ok({{"version", version}, {"sha256", now ? now->sha256 : std::string()}});
    // Set after the archive is stored, so the account is already one version on whatever becomes
    // of the answer. Sending the same upload again then meets the version conflict.
    answer.hang_up = unanswered_;
    return answer;
  });
}

std::vector<long long> RemoteProfileUploads::replaced() const {
  std::lock_guard lock(mutex_);
  return replaced_;
}

}  // namespace qlv::tests
