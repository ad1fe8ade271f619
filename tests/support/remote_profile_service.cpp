/*
 * Keeps one profile archive for each account in memory and serves it over two GET routes, one for
 * its description and one for the zip. Both routes check the session, then read the shared map
 * under the mutex that the test-side methods also take. The handlers hold `this`, so the object
 * must outlive the service's use of them.
 */
#include "tests/support/remote_profile_service.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "host/files/file_system.hpp"
#include "tests/support/local_service.hpp"

namespace qlv::tests {

using nlohmann::json;
using Answer = LocalService::Answer;
using Request = LocalService::Request;

namespace {

// Gives the refusal to send, or nothing when the request may go on; after that `r.username` has a
// value and the handlers read it unchecked.
std::optional<Answer> NeedSession(const Request& r) {
  if (!r.token) return LocalService::Fail(401, "UNAUTHORIZED", "Sign in first.");
  if (!r.username)
    return LocalService::Fail(401, "SESSION_INVALID", "Your sign-in is no longer valid.");
  return std::nullopt;
}

}  // namespace

RemoteProfileService::RemoteProfileService(LocalService& service) {
  service.route("GET", "me/remote-profile", [this](const Request& r) {
    if (auto no = NeedSession(r)) return *no;
    std::lock_guard lock(mutex_);
    json data{{"version", 0}, {"signatures_required", signatures_required_}};
    // Version 0 means no profile even if an entry exists, as after `set` with 0; the answer then
    // has no digest.
    if (auto it = profiles_.find(*r.username); it != profiles_.end() && it->second.version > 0) {
      data["version"] = it->second.version;
      data["sha256"] = it->second.sha256;
    }
    return LocalService::Ok(data);
  });
  service.route("GET", "me/remote-profile/archive", [this](const Request& r) {
    if (auto no = NeedSession(r)) return *no;
    std::lock_guard lock(mutex_);
    auto it = profiles_.find(*r.username);
    if (it == profiles_.end() || it->second.version == 0)
      return LocalService::Fail(404, "NOT_FOUND", "No profile is kept for this account.");
    Answer answer;
    answer.raw = it->second.archive;
    answer.content_type = "application/zip";
    // The description and the zip come from separate requests, and a new archive may be put
    // between them. The version in the tag tells which one this zip is.
    answer.headers.emplace_back("ETag", "W/\"profile-" + std::to_string(it->second.version) + "\"");
    return answer;
  });
}

long long RemoteProfileService::put(const std::string& username, std::string archive) {
  std::lock_guard lock(mutex_);
  Kept& kept = profiles_[username];
  // The digest is taken before the archive is moved from on the next line.
  kept.sha256 = host::Sha256Hex(archive);
  kept.archive = std::move(archive);
  // A new entry starts at 0, so the first archive gets version 1; after `set` with 7 the next one
  // gets 8.
  return ++kept.version;
}

void RemoteProfileService::set(const std::string& username, std::string archive,
                               long long version) {
  std::lock_guard lock(mutex_);
  Kept& kept = profiles_[username];
  kept.sha256 = host::Sha256Hex(archive);
  kept.archive = std::move(archive);
  kept.version = version;
}

void RemoteProfileService::remove(const std::string& username) {
  std::lock_guard lock(mutex_);
  // Forgets the version as well, so a later `put` starts again at 1.
  profiles_.erase(username);
}

std::optional<RemoteProfileService::Kept> RemoteProfileService::profile_of(
    const std::string& username) const {
  std::lock_guard lock(mutex_);
  auto it = profiles_.find(username);
  if (it == profiles_.end()) return std::nullopt;
  // A copy made under the lock, so later changes do not reach the caller.
  return it->second;
}

void RemoteProfileService::set_signatures_required(bool required) {
  std::lock_guard lock(mutex_);
  signatures_required_ = required;
}

}  // namespace qlv::tests
