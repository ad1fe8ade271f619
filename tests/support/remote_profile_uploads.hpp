#pragma once
// The local test service's upload of a profile kept for an account: "PUT
// me/remote-profile/archive?replaces=<version>" with the raw zip as the body. An upload that
// names the version the service holds is taken as the account's profile, one version on, and
// answered with {version, sha256}; one that names another version gets 409 VERSION_CONFLICT (a
// copy saved meanwhile on another device: a test puts one in place with
// `RemoteProfileService::put`). A switch makes the uploads go unanswered: each is taken all the
// same, and the connection is closed with no answer, as a network that failed on the way back.
// docs/local-service.md lists the endpoints.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace qlv::tests {

class LocalService;
class RemoteProfileService;

class RemoteProfileUploads {
 public:
  // Adds the upload route to the service, storing into its kept profiles (the service makes one,
  // `LocalService::remote_uploads`).
  RemoteProfileUploads(LocalService& service, RemoteProfileService& profiles);
  RemoteProfileUploads(const RemoteProfileUploads&) = delete;
  RemoteProfileUploads& operator=(const RemoteProfileUploads&) = delete;

  // While set, uploads are taken but never answered.
  void set_unanswered(bool on) { unanswered_ = on; }
  // Upload requests that reached the service (taken or not).
  int uploads() const { return uploads_; }
  // The versions they named ("replaces"), oldest first.
  std::vector<long long> replaced() const;

 private:
  RemoteProfileService& profiles_;
  std::atomic<bool> unanswered_{false};
  std::atomic<int> uploads_{0};
  mutable std::mutex mutex_;
  std::vector<long long> replaced_;
};

}  // namespace qlv::tests
